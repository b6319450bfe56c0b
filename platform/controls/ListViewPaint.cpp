// ListViewPaint.cpp: a report-view list's geometry — header, rows, cells and
// the vertical scroll bar — and its painting.
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListViewState.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windowing/Windowing.h"

namespace bt::ctl {

// Turns list state into pixel rectangles and back, then paints from the same numbers, so hit tests
// and drawing agree. Nothing is cached: header height, row height and client size are read again
// on each call, and the scroll position is the row index in top. Hit tests and cellRect only read
// the state; clampTop and ensureVisible are what move top here. paintList asks for the bar's
// rectangle first, because its left edge bounds the rows.
int rowHeight(const ListViewState& s) { return fontHeight(s.font) + scaled(4); }

int headerHeight(const ListViewState& s)
{
    if (!s.header) {
        return 0;
    }
    RECT r;
    GetClientRect(s.header, &r);
    return r.bottom;
}

namespace {

int rowsThatFit(HWND list, const ListViewState& s)
{
    // The division drops a row cut off at the bottom. The floor of 0 covers a client area shorter
    // than the header.
    RECT client;
    GetClientRect(list, &client);
    return std::max(0, (static_cast<int>(client.bottom) - headerHeight(s)) / rowHeight(s));
}

}  // namespace

bool hasScrollBar(HWND list, const ListViewState& s)
{
    // Compares with the raw fit, not visibleRowCount: one row in a list with no room for it still
    // gets a bar, which a count raised to 1 would hide.
    return static_cast<int>(s.rows.size()) > rowsThatFit(list, s);
}

// At least 1, so a page step still moves and ensureVisible's arithmetic puts the wanted row at the
// top when none fits whole.
int visibleRowCount(HWND list, const ListViewState& s) { return std::max(1, rowsThatFit(list, s)); }

RECT scrollBarRect(HWND list, const ListViewState& s)
{
    RECT client;
    GetClientRect(list, &client);
    if (!hasScrollBar(list, s)) {
        // An empty rectangle on the right edge, so bar.left is the limit for rows with or without
        // a bar.
        return RECT{client.right, 0, client.right, 0};
    }
    return RECT{client.right - GetSystemMetrics(SM_CXVSCROLL), headerHeight(s), client.right, client.bottom};
}

ScrollModel scrollModel(HWND list, const ListViewState& s)
{
    return ScrollModel{s.top, visibleRowCount(list, s), static_cast<int>(s.rows.size())};
}

RECT cellRect(const ListViewState& s, int row, int column)
{
    const int h = rowHeight(s);
    // Rows above top get a y above the header's lower edge; keeping them off the screen is up to
    // the caller.
    const int y = headerHeight(s) + (row - s.top) * h;
    int x = 0;
    if (column < 0) {
        for (const ListColumn& c : s.columns) {
            x += c.width;
        }
        return RECT{0, y, x, y + h};
    }
    for (int i = 0; i < column && i < static_cast<int>(s.columns.size()); ++i) {
        x += s.columns[static_cast<size_t>(i)].width;
    }
    // A column past the last yields zero width at the right end: with widths 50 and 80, column 1
    // spans 50 to 130 and column 2 spans 130 to 130.
    const int w = column < static_cast<int>(s.columns.size()) ? s.columns[static_cast<size_t>(column)].width : 0;
    return RECT{x, y, x + w, y + h};
}

int rowAt(HWND list, const ListViewState& s, POINT pt)
{
    RECT client;
    GetClientRect(list, &client);
    const int top = headerHeight(s);
    // Must come before the division, which rounds towards zero: a point 3 pixels above the rows
    // would otherwise count as the top row. The scroll bar's strip is not excluded here.
    if (pt.y < top || pt.y >= client.bottom || pt.x < 0 || pt.x >= client.right) {
        return -1;
    }
    const int row = s.top + (pt.y - top) / rowHeight(s);
    return row < static_cast<int>(s.rows.size()) ? row : -1;
}

int columnAt(const ListViewState& s, int x)
{
    int left = 0;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        // Left edge in, right edge out, so neighbours never both match and a column of width 0 is
        // never hit.
        if (x >= left && x < left + s.columns[i].width) {
            return static_cast<int>(i);
        }
        left += s.columns[i].width;
    }
    return -1;
}

void clampTop(HWND list, ListViewState& s)
{
    // Ten rows with four in view allow a top of 0 to 6; a list that fits whole is pinned to 0.
    const int maxTop = std::max(0, static_cast<int>(s.rows.size()) - visibleRowCount(list, s));
    s.top = std::clamp(s.top, 0, maxTop);
}

void ensureVisible(HWND list, ListViewState& s, int row)
{
    const int shown = visibleRowCount(list, s);
    if (row < s.top) {
        s.top = row;
    } else if (row >= s.top + shown) {
        // Scrolls just far enough to make the row the last whole one: with 4 shown, row 6 gives
        // top 3, showing 3 to 6.
        s.top = row - shown + 1;
    }
    clampTop(list, s);
}

namespace {

void paintRow(HDC dc, const ListViewState& s, int index, int rightEdge)
{
    const ListRow& row = s.rows[static_cast<size_t>(index)];
    const bool selected = (row.state & LVIS_SELECTED) != 0;
    if (selected) {
        // Without full-row select only the first column is highlighted; with it, the band ends at
        // the last column, not at the window's edge.
        RECT band = cellRect(s, index, (s.exStyle & LVS_EX_FULLROWSELECT) ? -1 : 0);
        band.right = std::min<LONG>(band.right, rightEdge);
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    for (size_t c = 0; c < s.columns.size(); ++c) {
        const bool lit = selected && ((s.exStyle & LVS_EX_FULLROWSELECT) || c == 0);
        SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        if (c >= row.cells.size()) {
            continue;
        }
        RECT cell = cellRect(s, index, static_cast<int>(c));
        // Cutting the cell at the bar keeps right-aligned text visible beside it.
        cell.right = std::min<LONG>(cell.right, rightEdge);
        RECT text{cell.left + scaled(4), cell.top, cell.right - scaled(4), cell.bottom};
        const UINT align = (s.columns[c].format & LVCFMT_RIGHT) ? DT_RIGHT : DT_LEFT;
        DrawText(dc, row.cells[c].c_str(), static_cast<int>(row.cells[c].size()), &text,
                 align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The header's columns, then each row with its cells: a table for a reader.
void publishTable(HWND list, const ListViewState& s)
{
    if (!host::accessibilityActive()) {
        return;
    }
    using host::AccessibleState;
    using host::stateBit;
    std::vector<win::AccessiblePart> parts;
    int x = 0;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::TableColumnHeader, .name = s.columns[c].text,
                                            .rect = RECT{x, 0, x + s.columns[c].width, headerHeight(s)},
                                            .row = -1, .column = static_cast<int>(c)});
        x += s.columns[c].width;
    }
    for (size_t r = 0; r < s.rows.size(); ++r) {
        const ListRow& row = s.rows[r];
        const int index = static_cast<int>(r);
        auto states = stateBit(AccessibleState::Selectable) | stateBit(AccessibleState::Enabled) |
                      stateBit(AccessibleState::Sensitive) | stateBit(AccessibleState::Focusable);
        if (row.state & LVIS_SELECTED) {
            states |= stateBit(AccessibleState::Selected);
        }
        if ((row.state & LVIS_FOCUSED) && s.focused && !s.edit) {
            states |= stateBit(AccessibleState::Focused);
        }
        parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::TableRow,
                                            .name = row.cells.empty() ? std::u16string() : row.cells.front(),
                                            .rect = cellRect(s, index, -1), .states = states, .action = u"select",
                                            .row = index});
        for (size_t c = 0; c < s.columns.size(); ++c) {
            parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::TableCell,
                                                .name = c < row.cells.size() ? row.cells[c] : std::u16string(),
                                                .rect = cellRect(s, index, static_cast<int>(c)),
                                                .states = states & ~stateBit(AccessibleState::Focused),
                                                .row = index, .column = static_cast<int>(c), .depth = 1});
        }
    }
    win::publishAccessibleParts(list, std::move(parts));
}

}  // namespace

void paintList(HWND list, ListViewState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    RECT client;
    GetClientRect(list, &client);
    const RECT bar = scrollBarRect(list, s);
    RECT body{0, headerHeight(s), bar.left, client.bottom};
    FillRect(dc, &body, GetSysColorBrush(COLOR_WINDOW));
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, body.left, body.top, body.right, body.bottom);
    HGDIOBJ old = SelectObject(dc, fontOrSystem(s.font));
    SetBkMode(dc, TRANSPARENT);
    const int last = std::min(static_cast<int>(s.rows.size()), s.top + visibleRowCount(list, s) + 1);
    for (int i = s.top; i < last; ++i) {
        paintRow(dc, s, i, bar.left);
    }
    SelectObject(dc, old);
    RestoreDC(dc, saved);
    if (bar.right > bar.left) {
        paintScrollBar(dc, bar, scrollModel(list, s));
    }
    publishTable(list, s);  // before the present that EndPaint leads to
    EndPaint(list, &ps);
}

}  // namespace bt::ctl
