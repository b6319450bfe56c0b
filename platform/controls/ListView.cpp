// ListView.cpp: the SysListView32 control in report view — columns under a
// header, rows of text cells with item data, one selected row shown always in
// the highlight colours, vertical scrolling, and notifications to the parent.
//
// Left to DefWindowProc: everything not in the switch; the other views (icon,
// small icon, list), images, sorting and multiple selection are not provided.
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListViewState.h"
#include "platform/controls/ScrollBar.h"

#include "platform/text/CaseFolding.h"

namespace bt::ctl {

// The class name is checked before stateOf, so a window of another class gives null instead of
// being read as a ListViewState. Code that has just notified the parent also calls this and
// compares the result with its own state, to learn whether the list is still there.
ListViewState* listViewState(HWND list)
{
    WCHAR name[32] = {};
    if (!list || GetClassName(list, name, 32) == 0) {
        return nullptr;
    }
    if (!text::equalIgnoringCase(name, WC_LISTVIEW)) {
        return nullptr;
    }
    return stateOf<ListViewState>(list);
}

namespace {

// WPARAM is unsigned, so a row of -1 cast to it becomes a huge number and fails this one
// comparison. Callers rely on that and make no separate test for negative rows.
bool validRow(const ListViewState& s, WPARAM row) { return row < s.rows.size(); }

void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// LVS_NOCOLUMNHEADER gives the header a height of 0 instead of removing it, so s.header stays
// usable either way. The explicit invalidation is needed when the font changes but the size does
// not.
void layoutHeader(HWND hwnd, ListViewState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const bool shown = !(GetWindowLong(hwnd, GWL_STYLE) & LVS_NOCOLUMNHEADER);
    SetWindowPos(s.header, nullptr, 0, 0, client.right, shown ? fontHeight(s.font) + scaled(6) : 0,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(s.header, nullptr, TRUE);
}

void onCreate(HWND hwnd, ListViewState& s)
{
    // Created with no size; layoutHeader gives it its real one straight after, as that depends on
    // the font and the list's style.
    s.header = CreateWindowEx(0, WC_HEADER, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                              nullptr);
    layoutHeader(hwnd, s);
}

// Tells the parent that a row's state changed; false when the list went away meanwhile.
bool notifyStateChange(HWND hwnd, int row, UINT oldState, UINT newState, LPARAM data)
{
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = data;
    notifyParent(hwnd, LVN_ITEMCHANGED, &nm.hdr);
    return IsWindow(hwnd);
}

// Applies state bits to one row, keeping a single selection and a single
// focused row. False when the list went away during the notifications.
bool setRowState(HWND hwnd, ListViewState& s, int row, UINT state, UINT mask)
{
    // Holds only those of the two bits that are being switched on. Clearing a bit gives 0 here, so
    // the loop is skipped and other rows keep their state.
    const UINT exclusive = mask & state & (LVIS_SELECTED | LVIS_FOCUSED);
    // The row count is read again on each pass, because the parent may add or delete rows while it
    // handles a notification. With row -1 no index is exempt, so the bits are taken from whichever
    // row has them.
    for (int i = 0; exclusive && i < static_cast<int>(s.rows.size()); ++i) {
        ListRow& other = s.rows[static_cast<size_t>(i)];
        if (i != row && (other.state & exclusive)) {
            const UINT old = other.state;
            other.state &= ~exclusive;
            repaint(hwnd);
            // The new state is already stored at this point, so a parent that queries the row from
            // its handler sees the same value as in the notification.
            if (!notifyStateChange(hwnd, i, old, other.state, other.data)) {
                return false;
            }
        }
    }
    // Tested after the loop for two reasons: row -1 is used to clear the others without setting a
    // target, and a notification may have shortened the list.
    if (!validRow(s, static_cast<WPARAM>(row))) {
        return true;
    }
    ListRow& target = s.rows[static_cast<size_t>(row)];
    const UINT old = target.state;
    // Bits outside the mask survive. A row that is selected and focused has state 3; mask 2 with
    // state 0 gives (3 & ~2) | 0 = 1, so it stays focused. If the result equals the old state, no
    // notification is sent.
    target.state = (target.state & ~mask) | (state & mask);
    if (target.state != old) {
        repaint(hwnd);
        return notifyStateChange(hwnd, row, old, target.state, target.data);
    }
    return true;
}

LRESULT onSetItemState(HWND hwnd, ListViewState& s, WPARAM row, const LVITEM* item)
{
    if (!item) {
        return FALSE;
    }
    // Row -1 addresses each row in turn. Since setRowState keeps a single selection, selecting
    // this way moves the selection down the list and leaves it on the last row.
    if (static_cast<int>(row) == -1) {
        for (size_t i = 0; i < s.rows.size(); ++i) {
            // The focus bit is removed from the state but not from the mask, so this path can
            // clear focus but never set it. A false result means the list is gone, and s must not
            // be read for another pass.
            if (!setRowState(hwnd, s, static_cast<int>(i), item->state & ~static_cast<UINT>(LVIS_FOCUSED), item->stateMask)) {
                return TRUE;
            }
        }
        return TRUE;
    }
    if (!validRow(s, row)) {
        return FALSE;
    }
    setRowState(hwnd, s, static_cast<int>(row), item->state, item->stateMask);
    return TRUE;
}

// A row may hold fewer cells than the list has columns and grows on demand: setting column 3 on a
// row with one cell resizes it to 4, leaving cells 1 and 2 empty. A negative column is ignored and
// null text is stored as an empty string.
void setCell(ListRow& row, int column, LPCWSTR text)
{
    if (column < 0) {
        return;
    }
    if (row.cells.size() <= static_cast<size_t>(column)) {
        row.cells.resize(static_cast<size_t>(column) + 1);
    }
    row.cells[static_cast<size_t>(column)] = text ? text : u"";
}

LRESULT onInsertColumn(HWND hwnd, ListViewState& s, WPARAM index, const LVCOLUMN* col)
{
    if (!col) {
        return -1;
    }
    ListColumn c;
    if ((col->mask & LVCF_TEXT) && col->pszText) {
        c.text = col->pszText;
    }
    if (col->mask & LVCF_WIDTH) {
        // Negative widths become 0, so a column never ends to the left of where it starts.
        c.width = std::max(0, col->cx);
    }
    if (col->mask & LVCF_FMT) {
        c.format = col->fmt;
    }
    // An index past the end appends, and the position really used is returned to the caller.
    const size_t at = std::min<size_t>(index, s.columns.size());
    s.columns.insert(s.columns.begin() + static_cast<std::ptrdiff_t>(at), c);
    // Cells move along with their columns. Inserting at 1 turns cells A, B, C into A, empty, B, C;
    // a row with only one cell is left alone, because cellText reads missing cells as empty.
    for (ListRow& row : s.rows) {
        if (row.cells.size() > at) {
            row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(at), std::u16string());
        }
    }
    repaint(hwnd);
    InvalidateRect(s.header, nullptr, TRUE);
    return static_cast<LRESULT>(at);
}

LRESULT onSetColumnWidth(HWND hwnd, ListViewState& s, WPARAM column, int width)
{
    if (column >= s.columns.size()) {
        return FALSE;
    }
    s.columns[column].width = std::max(0, width);
    repaint(hwnd);
    InvalidateRect(s.header, nullptr, TRUE);
    return TRUE;
}

LRESULT onInsertItem(HWND hwnd, ListViewState& s, const LVITEM* item)
{
    // A row is created through its first cell only; text for other columns has to follow through
    // the set messages once the row exists.
    if (!item || item->iSubItem != 0) {
        return -1;
    }
    ListRow row;
    if (item->mask & LVIF_TEXT) {
        setCell(row, 0, item->pszText);
    }
    if (item->mask & LVIF_PARAM) {
        row.data = item->lParam;
    }
    // With 3 rows, iItem 1 inserts at 1, while -1 and 10 both append at 3.
    const size_t at = item->iItem < 0 ? s.rows.size() : std::min<size_t>(static_cast<size_t>(item->iItem), s.rows.size());
    s.rows.insert(s.rows.begin() + static_cast<std::ptrdiff_t>(at), row);
    // The index of the row being edited follows its row. With an edit on row 4, an insertion at 2
    // or at 4 itself makes it 5; otherwise the confirmed text would land in the wrong row.
    if (s.edit && s.editItem >= static_cast<int>(at)) {
        ++s.editItem;
    }
    // The state is applied through setRowState once the row is in the list, so the single
    // selection holds and the parent is notified as for a later change.
    if ((item->mask & LVIF_STATE) && item->stateMask) {
        setRowState(hwnd, s, static_cast<int>(at), item->state, item->stateMask);
    }
    repaint(hwnd);
    return static_cast<LRESULT>(at);
}

LRESULT onSetItem(HWND hwnd, ListViewState& s, const LVITEM* item)
{
    if (!item || !validRow(s, static_cast<WPARAM>(item->iItem))) {
        return FALSE;
    }
    ListRow& row = s.rows[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        setCell(row, item->iSubItem, item->pszText);
    }
    if (item->mask & LVIF_PARAM) {
        row.data = item->lParam;
    }
    repaint(hwnd);
    // State comes last because its notification lets the parent change the rows, after which the
    // reference row may dangle. Nothing uses it beyond this point.
    if (item->mask & LVIF_STATE) {
        setRowState(hwnd, s, item->iItem, item->state, item->stateMask);
    }
    return TRUE;
}

LRESULT copyText(const std::u16string& text, LVITEM* item)
{
    if (!item->pszText || item->cchTextMax <= 0) {
        return 0;
    }
    // One place is kept for the terminator: "Hello" with cchTextMax 4 copies "Hel" plus a zero and
    // returns 3. The guard above keeps cchTextMax - 1 from going negative.
    const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::copy_n(text.begin(), n, item->pszText);
    item->pszText[n] = 0;
    return static_cast<LRESULT>(n);
}

const std::u16string& cellText(const ListRow& row, int column)
{
    // Static, so the returned reference stays valid after the call when the row has no such cell.
    static const std::u16string empty;
    return (column >= 0 && static_cast<size_t>(column) < row.cells.size()) ? row.cells[static_cast<size_t>(column)] : empty;
}

LRESULT onGetItemText(const ListViewState& s, WPARAM row, LVITEM* item)
{
    if (!item || !validRow(s, row)) {
        return 0;
    }
    return copyText(cellText(s.rows[row], item->iSubItem), item);
}

LRESULT onGetItem(const ListViewState& s, LVITEM* item)
{
    if (!item || !validRow(s, static_cast<WPARAM>(item->iItem))) {
        return FALSE;
    }
    const ListRow& row = s.rows[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        copyText(cellText(row, item->iSubItem), item);
    }
    if (item->mask & LVIF_PARAM) {
        item->lParam = row.data;
    }
    if (item->mask & LVIF_STATE) {
        // Only the bits asked for in stateMask are reported; a mask of 0 yields 0.
        item->state = row.state & item->stateMask;
    }
    return TRUE;
}

LRESULT onDeleteItem(HWND hwnd, ListViewState& s, WPARAM row)
{
    if (!validRow(s, row)) {
        return FALSE;
    }
    // The edit is settled before the erase, while editItem still matches the row numbers. Deleting
    // the edited row discards the edit without notifying the parent; deleting row 2 during an edit
    // of row 5 makes editItem 4.
    if (s.edit && s.editItem == static_cast<int>(row)) {
        endLabelEdit(hwnd, s, EditEnd::Discard);
    } else if (s.edit && s.editItem > static_cast<int>(row)) {
        --s.editItem;
    }
    s.rows.erase(s.rows.begin() + static_cast<std::ptrdiff_t>(row));
    // The shorter list may leave top beyond its last valid position, so it is clamped after the
    // erase.
    clampTop(hwnd, s);
    repaint(hwnd);
    return TRUE;
}

LRESULT onDeleteAll(HWND hwnd, ListViewState& s)
{
    if (s.edit) {
        endLabelEdit(hwnd, s, EditEnd::Discard);
    }
    s.rows.clear();
    s.top = 0;
    repaint(hwnd);
    return TRUE;
}

// The search begins after start, so -1 begins at row 0. A row must carry all the wanted bits; with
// neither flag given, wanted is 0 and the next row matches whatever its state.
LRESULT onGetNextItem(const ListViewState& s, WPARAM start, UINT flags)
{
    const UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    for (int i = static_cast<int>(start) + 1; i < static_cast<int>(s.rows.size()); ++i) {
        if ((s.rows[static_cast<size_t>(i)].state & wanted) == wanted) {
            return i;
        }
    }
    return -1;
}

LRESULT onGetSubItemRect(ListViewState& s, WPARAM row, RECT* r)
{
    if (!r || !validRow(s, row)) {
        return FALSE;
    }
    // The rectangle is input as well as output: top carries the column and left the area code.
    // Both must be read before the result overwrites them.
    const int column = r->top;
    const int area = r->left;
    if (column < 0 || column >= static_cast<int>(s.columns.size())) {
        return FALSE;
    }
    // The first column's bounds are the whole row's, its label only the cell.
    *r = cellRect(s, static_cast<int>(row), (column == 0 && area == LVIR_BOUNDS) ? -1 : column);
    return TRUE;
}

LRESULT onGetItemRect(ListViewState& s, WPARAM row, RECT* r)
{
    if (!r || !validRow(s, row)) {
        return FALSE;
    }
    const int area = r->left;
    *r = cellRect(s, static_cast<int>(row), area == LVIR_LABEL ? 0 : -1);
    return TRUE;
}

LRESULT onSetExtendedStyle(HWND hwnd, ListViewState& s, DWORD mask, DWORD style)
{
    const DWORD old = s.exStyle;
    // A mask of 0 replaces the whole style. Old 0x21 with mask 0x20 and style 0 gives 0x01, while
    // mask 0 and style 0x20 gives 0x20.
    const DWORD m = mask ? mask : 0xFFFFFFFF;
    s.exStyle = (s.exStyle & ~m) | (style & m);
    repaint(hwnd);
    return static_cast<LRESULT>(old);
}

void scrollTo(HWND hwnd, ListViewState& s, int top)
{
    const int before = s.top;
    s.top = top;
    clampTop(hwnd, s);
    // Compared after clamping, so scrolling further at either end causes no repaint and leaves an
    // open edit alone. When top does move, the edit is confirmed, because its window would
    // otherwise stay put over a different row.
    if (s.top != before) {
        if (s.edit) {
            endLabelEdit(hwnd, s, EditEnd::Confirm);
        }
        repaint(hwnd);
    }
}

// True means the press belonged to the scroll bar, and the caller must not treat it as a tap on a
// row as well.
bool onScrollBarPress(HWND hwnd, ListViewState& s, POINT pt)
{
    const RECT bar = scrollBarRect(hwnd, s);
    if (!PtInRect(&bar, pt)) {
        return false;
    }
    const ScrollModel model = scrollModel(hwnd, s);
    const ScrollPart part = scrollPartAt(bar, model, pt.y);
    if (part == ScrollPart::Thumb) {
        // Stores where in the thumb it was seized: a press at y 57 on a thumb starting at 50 gives
        // 7, which lets the drag keep that point under the pointer. A value of 0 or more also
        // marks a drag in progress, and capture keeps the moves coming when the pointer leaves the
        // window.
        s.thumbGrab = pt.y - scrollThumb(bar, model).top;
        SetCapture(hwnd);
    } else {
        scrollTo(hwnd, s, scrollTarget(part, model));
    }
    return true;
}

void onMouseMove(HWND hwnd, ListViewState& s, LPARAM lParam)
{
    if (s.thumbGrab >= 0) {
        scrollTo(hwnd, s, scrollDragTarget(scrollBarRect(hwnd, s), scrollModel(hwnd, s), GET_Y_LPARAM(lParam), s.thumbGrab));
    }
}

void onLButtonUp(HWND hwnd, ListViewState& s)
{
    if (s.thumbGrab >= 0) {
        s.thumbGrab = -1;
        // Capture may have passed to another window during the drag, and that one must not lose it
        // here.
        if (GetCapture() == hwnd) {
            ReleaseCapture();
        }
    }
}

// A row tapped: the click notification, then selection, or an edit when the
// name of the row that was already selected is tapped.
void onLButtonDown(HWND hwnd, ListViewState& s, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Read before SetFocus, which would make it true each time. The label edit counts as the
    // list's own focus. It keeps the tap that merely brings focus to the list from opening an
    // edit.
    const bool hadFocus = GetFocus() == hwnd || (s.edit && GetFocus() == s.edit);
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);  // ends an edit in progress, confirming it
        // Moving the focus notifies the parent, which may destroy the list in its handler; s must
        // not be touched then.
        if (!IsWindow(hwnd)) {
            return;
        }
    }
    if (onScrollBarPress(hwnd, s, pt)) {
        return;
    }
    const int row = rowAt(hwnd, s, pt);
    const int column = columnAt(s, pt.x);
    // Recorded before NM_CLICK, since the parent may change the selection or the rows while
    // handling it.
    const bool wasSelected = row >= 0 && (s.rows[static_cast<size_t>(row)].state & LVIS_SELECTED);

    NMITEMACTIVATE nm{};
    nm.iItem = row;
    nm.iSubItem = column;
    nm.ptAction = pt;
    notifyParent(hwnd, NM_CLICK, &nm.hdr);
    if (!IsWindow(hwnd) || listViewState(hwnd) != &s) {
        return;
    }
    if (row < 0) {
        setRowState(hwnd, s, -1, LVIS_SELECTED, LVIS_SELECTED);  // deselects every row
        return;
    }
    if (wasSelected && hadFocus && column == 0 && (GetWindowLong(hwnd, GWL_STYLE) & LVS_EDITLABELS)) {
        beginLabelEdit(hwnd, s, row);
        return;
    }
    setRowState(hwnd, s, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void onKeyDown(HWND hwnd, ListViewState& s, WPARAM vk)
{
    const int count = static_cast<int>(s.rows.size());
    // Without rows the clamp below would get an upper bound of -1 under a lower bound of 0, which
    // std::clamp does not allow.
    if (count == 0) {
        return;
    }
    int current = static_cast<int>(onGetNextItem(s, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    // A row can be selected without being focused, so the selected row serves as the starting
    // point when none has the focus. If neither exists, current stays -1.
    if (current < 0) {
        current = static_cast<int>(onGetNextItem(s, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    int next = current;
    switch (vk) {
    case VK_UP: next = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: next = current + 1; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case VK_PRIOR: next = current - visibleRowCount(hwnd, s); break;
    case VK_NEXT: next = current + visibleRowCount(hwnd, s); break;
    default: return;
    }
    // With 100 rows and 10 visible, Page Down from row 95 gives 105, clamped to 99. From -1, the
    // Down key gives 0.
    next = std::clamp(next, 0, count - 1);
    ensureVisible(hwnd, s, next);
    repaint(hwnd);
    // Comes last because its notifications may destroy the list, after which s must not be read.
    setRowState(hwnd, s, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void onFocus(HWND hwnd, ListViewState& s, bool focused, UINT code)
{
    // The flag is stored before the parent is told, and s is not used after the notification,
    // which may end the list.
    s.focused = focused;
    repaint(hwnd);
    NMHDR hdr{};
    notifyParent(hwnd, code, &hdr);
}

void onSize(HWND hwnd, ListViewState& s)
{
    layoutHeader(hwnd, s);
    clampTop(hwnd, s);
    repaint(hwnd);
}

LRESULT onSetItemText(HWND hwnd, ListViewState& s, WPARAM row, const LVITEM* item)
{
    if (!item || !validRow(s, row)) {
        return FALSE;
    }
    setCell(s.rows[row], item->iSubItem, item->pszText);
    repaint(hwnd);
    return TRUE;
}

LRESULT onGetItemState(const ListViewState& s, WPARAM row, UINT mask)
{
    return validRow(s, row) ? static_cast<LRESULT>(s.rows[row].state & mask) : 0;
}

LRESULT onGetColumnWidth(const ListViewState& s, WPARAM column)
{
    return column < s.columns.size() ? s.columns[column].width : 0;
}

LRESULT onEnsureVisible(HWND hwnd, ListViewState& s, WPARAM row)
{
    if (!validRow(s, row)) {
        return FALSE;
    }
    ensureVisible(hwnd, s, static_cast<int>(row));
    repaint(hwnd);
    return TRUE;
}

// -1 ends the edit in progress, confirming it.
LRESULT onEditLabel(HWND hwnd, ListViewState& s, int row)
{
    if (row == -1) {
        endLabelEdit(hwnd, s, EditEnd::Confirm);
        return 0;
    }
    return reinterpret_cast<LRESULT>(beginLabelEdit(hwnd, s, row));
}

void onSetFont(HWND hwnd, ListViewState& s, HFONT font, bool redraw)
{
    s.font = font;
    // The header's height is derived from the font, so it is laid out again even when no redraw
    // was requested.
    layoutHeader(hwnd, s);
    if (redraw) {
        repaint(hwnd);
    }
}

void onDestroy(ListViewState& s)
{
    // Set while the child windows still exist. From here beginLabelEdit refuses to start, and with
    // s.edit cleared labelEditProc passes messages straight to the plain edit procedure, so a late
    // loss of focus confirms nothing.
    s.destroying = true;
    s.edit = nullptr;  // goes with the list, unannounced
    s.editItem = -1;
}

}  // namespace

LRESULT listViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ListViewState* s = stateOf<ListViewState>(hwnd);
    // Messages can arrive before WM_NCCREATE has attached the state and after WM_NCDESTROY has
    // freed it. Past this test only WM_NCCREATE runs with s null, so the other cases may
    // dereference it; a new case relies on this too.
    if (s == nullptr && msg != WM_NCCREATE) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCCREATE: attachState<ListViewState>(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: onCreate(hwnd, *s); return 0;
    case WM_DESTROY: onDestroy(*s); return 0;
    case WM_NCDESTROY: freeState<ListViewState>(hwnd); return 0;
    case WM_SIZE: onSize(hwnd, *s); return 0;
    case WM_PAINT: paintList(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: onSetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS: onFocus(hwnd, *s, true, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: onFocus(hwnd, *s, false, NM_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(hwnd, *s, lParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(hwnd, *s, lParam); return 0;
    case WM_LBUTTONUP: onLButtonUp(hwnd, *s); return 0;
    case WM_KEYDOWN: onKeyDown(hwnd, *s, wParam); return 0;
    // Inside a dialog, the arrow keys then reach onKeyDown instead of moving the focus between
    // controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(s->rows.size());
    case LVM_INSERTCOLUMNW: return onInsertColumn(hwnd, *s, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    // The width is the signed low word: 0xFFFF reads as -1, which onSetColumnWidth raises to 0.
    case LVM_SETCOLUMNWIDTH: return onSetColumnWidth(hwnd, *s, wParam, static_cast<short>(LOWORD(lParam)));
    case LVM_GETCOLUMNWIDTH: return onGetColumnWidth(*s, wParam);
    case LVM_INSERTITEMW: return onInsertItem(hwnd, *s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEMW: return onSetItem(hwnd, *s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEMTEXTW: return onSetItemText(hwnd, *s, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXTW: return onGetItemText(*s, wParam, reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEMW: return onGetItem(*s, reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEMSTATE: return onGetItemState(*s, wParam, static_cast<UINT>(lParam));
    case LVM_SETITEMSTATE: return onSetItemState(hwnd, *s, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM: return onDeleteItem(hwnd, *s, wParam);
    case LVM_DELETEALLITEMS: return onDeleteAll(hwnd, *s);
    case LVM_GETNEXTITEM: return onGetNextItem(*s, wParam, LOWORD(lParam));
    case LVM_GETSUBITEMRECT: return onGetSubItemRect(*s, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETITEMRECT: return onGetItemRect(*s, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_ENSUREVISIBLE: return onEnsureVisible(hwnd, *s, wParam);
    case LVM_GETTOPINDEX: return s->top;
    case LVM_GETCOUNTPERPAGE: return visibleRowCount(hwnd, *s);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return onSetExtendedStyle(hwnd, *s, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(s->exStyle);
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s->header);
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s->edit);
    case LVM_EDITLABELW: return onEditLabel(hwnd, *s, static_cast<int>(wParam));
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl
