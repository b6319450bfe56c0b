// ListViewState.h: the state of a report-view list, shared by its message
// handling (ListView.cpp), painting and geometry (ListViewPaint.cpp), label
// editing (ListViewEdit.cpp) and its header (Header.cpp).
#pragma once

#include "platform/controls/ScrollBar.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace bt::ctl {

struct ListColumn {
    std::u16string text;
    int width = 0;
    int format = LVCFMT_LEFT;
};

struct ListRow {
    std::vector<std::u16string> cells;  // one per column at most; missing cells are empty
    LPARAM data = 0;
    UINT state = 0;  // LVIS_SELECTED | LVIS_FOCUSED
};

struct ListViewState {
    // Content
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    DWORD exStyle = 0;
    // Look and scrolling
    HFONT font = nullptr;
    HWND header = nullptr;
    int top = 0;  // first visible row
    bool focused = false;
    // Stylus on the scroll bar: the grab offset inside the thumb, -1 when none.
    int thumbGrab = -1;
    // The label edit in progress
    HWND edit = nullptr;
    int editItem = -1;
    bool destroying = false;
};

// Geometry, in the list's client coordinates.
int rowHeight(const ListViewState& s);
int headerHeight(const ListViewState& s);
int visibleRowCount(HWND list, const ListViewState& s);
bool hasScrollBar(HWND list, const ListViewState& s);
RECT scrollBarRect(HWND list, const ListViewState& s);
ScrollModel scrollModel(HWND list, const ListViewState& s);
RECT cellRect(const ListViewState& s, int row, int column);  // column -1: the whole row
int rowAt(HWND list, const ListViewState& s, POINT pt);      // -1 when no row is there
int columnAt(const ListViewState& s, int x);
void clampTop(HWND list, ListViewState& s);
void ensureVisible(HWND list, ListViewState& s, int row);

void paintList(HWND list, ListViewState& s);

// Label editing.
HWND beginLabelEdit(HWND list, ListViewState& s, int row);
enum class EditEnd { Confirm, Cancel, Discard };
void endLabelEdit(HWND list, ListViewState& s, EditEnd how);

ListViewState* listViewState(HWND list);

}  // namespace bt::ctl
