// Header.cpp: the SysHeader32 strip above a report-view list, showing the
// list's columns. It keeps no columns of its own: it reads its parent list's.
//
// Left to DefWindowProc: everything not in the switch (no dragging of column
// edges, no clicks: the list's headers do not sort).
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListViewState.h"

namespace bt::ctl {
namespace {

// The columns are looked up through the parent on each call, so the header holds no pointer that
// could outlive the list's state. Null means the parent is not a list view or has no state.
const std::vector<ListColumn>* columnsOf(HWND header)
{
    const ListViewState* s = listViewState(GetParent(header));
    return s ? &s->columns : nullptr;
}

// A column starts where the widths before it add up to: widths 50, 80 and 60 put index 2 at x 130
// to 190. On a bad index or a null out it returns false and writes nothing.
bool itemRect(HWND header, WPARAM index, RECT* out)
{
    const auto* columns = columnsOf(header);
    if (!columns || index >= columns->size() || !out) {
        return false;
    }
    RECT client;
    GetClientRect(header, &client);
    int x = 0;
    for (size_t i = 0; i < index; ++i) {
        x += (*columns)[i].width;
    }
    *out = RECT{x, 0, x + (*columns)[index].width, client.bottom};
    return true;
}

void onPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const ListViewState* s = listViewState(GetParent(hwnd));
    if (s) {
        HGDIOBJ old = SelectObject(dc, fontOrSystem(s->font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
        for (size_t i = 0; i < s->columns.size(); ++i) {
            RECT item;
            // The result needs no check, as i stays below the size of the same column vector that
            // itemRect reads.
            itemRect(hwnd, i, &item);
            // The separator lies inside the column: with item.right at 130 only x 129 is filled,
            // because FillRect leaves out the right edge.
            RECT edge{item.right - 1, item.top, item.right, item.bottom};
            FillRect(dc, &edge, shadow);
            RECT text{item.left + scaled(4), item.top, item.right - scaled(4), item.bottom};
            const UINT align = s->columns[i].format & LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
            DrawText(dc, s->columns[i].text.c_str(), static_cast<int>(s->columns[i].text.size()), &text,
                     align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, old);
    }
    RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
    FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNSHADOW));
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT headerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: onPaint(hwnd); return 0;
    // Reported as erased because onPaint fills the whole client area itself; a separate erase
    // would only add flicker.
    case WM_ERASEBKGND: return 1;
    // -1 tells a missing list apart from a list with 0 columns.
    case HDM_GETITEMCOUNT: { const auto* c = columnsOf(hwnd); return c ? static_cast<LRESULT>(c->size()) : -1; }
    case HDM_GETITEMRECT: return itemRect(hwnd, wParam, reinterpret_cast<RECT*>(lParam));
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl
