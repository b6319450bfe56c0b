// ComboBox.cpp: the COMBOBOX control in its drop-down-list form — a field
// showing the chosen item and an arrow button; a tap, F4 or an arrow key drops
// the list.
//
// The height given at creation includes the dropped-down list: the window
// keeps the height of one item and remembers the rest for the list.
// Left to DefWindowProc: everything not in the switch (no edit field, so no
// CB_GETEDITSEL/CB_LIMITTEXT/CB_SETEDITSEL; no sorting, so CBS_SORT is ignored).
#include "platform/controls/ComboState.h"
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/windowing/Windowing.h"

namespace bt::ctl {

// Runs the closed field of a drop-down list: it stores the items and the choice, paints the field
// and answers the CB_ messages. comboProc fetches the ComboState kept in the window's slot 0 and
// passes it to one handler per message. Opening the list goes through trackDropList, which runs a
// modal loop on this same state and writes the choice back to it. That loop can outlive the
// window, so onNcDestroy and trackDropList agree through tracking and orphaned on which of them
// frees the state.
int comboItemHeight(const ComboState& s) { return fontHeight(s.font) + scaled(2); }

// The height of the field alone. The 2 pixels are the frame that onPaint draws when there is no
// WS_BORDER; a real border adds 2 more. With an item height of 14 the window is 16 high, or 18
// with WS_BORDER.
int comboClosedHeight(HWND combo, const ComboState& s)
{
    const int border = (GetWindowLong(combo, GWL_STYLE) & WS_BORDER) ? 1 : 0;
    return comboItemHeight(s) + 2 + 2 * border;
}

namespace {

// WPARAM is unsigned, so an index of -1 arrives as a huge value and this one comparison rejects it
// too.
bool validIndex(const ComboState& s, WPARAM index) { return index < s.items.size(); }

void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Asks for the full height on purpose: SetWindowPos sends WM_WINDOWPOSCHANGING, where
// onPosChanging stores that height again and swaps in the closed one. Asking for the closed height
// here would overwrite fullHeight and lose the room meant for the list.
void keepClosedHeight(HWND hwnd, ComboState& s)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, s.fullHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void onCreate(HWND hwnd, ComboState& s, const CREATESTRUCT& cs)
{
    s.fullHeight = cs.cy;
    keepClosedHeight(hwnd, s);
}

// A sizing request carries the height with the list included. With cy 100 and a closed height of
// 16, the window becomes 16 high and listRect later has 84 left for the list. Moves with
// SWP_NOSIZE leave fullHeight alone.
void onPosChanging(HWND hwnd, ComboState& s, WINDOWPOS& wp)
{
    if (!(wp.flags & SWP_NOSIZE)) {
        s.fullHeight = wp.cy;
        wp.cy = comboClosedHeight(hwnd, s);
    }
}

// The items for a reader, the chosen one selected; rect: the field's.
void publishItems(HWND hwnd, const ComboState& s, const RECT& field)
{
    // Copying the item texts is wasted work when no reader is listening.
    if (!host::accessibilityActive()) {
        return;
    }
    using host::AccessibleState;
    using host::stateBit;
    std::vector<win::AccessiblePart> parts;
    for (size_t i = 0; i < s.items.size(); ++i) {
        auto states = stateBit(AccessibleState::Selectable) | stateBit(AccessibleState::Enabled) |
                      stateBit(AccessibleState::Sensitive);
        if (static_cast<int>(i) == s.selected) {
            states |= stateBit(AccessibleState::Selected);
        }
        parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::ListItem, .name = s.items[i].text,
                                            .rect = field, .states = states});
    }
    win::publishAccessibleParts(hwnd, std::move(parts));
}

void onPaint(HWND hwnd, ComboState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT field = client;
    // With WS_BORDER the frame lies outside the client area; without it the frame takes one pixel
    // of the client on each side, so the field shrinks to stay clear of it.
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER)) {
        drawFrame(dc, client);
        InflateRect(&field, -1, -1);
    }
    const int arrowWidth = GetSystemMetrics(SM_CXVSCROLL);
    RECT button = field;
    // Clamped so that a control narrower than the arrow gives the button all its width and leaves
    // an empty field, not an inverted one.
    button.left = std::max(field.left, field.right - arrowWidth);
    field.right = button.left;

    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    FillRect(dc, &field, GetSysColorBrush(COLOR_WINDOW));
    if (s.focused) {
        RECT mark = field;
        InflateRect(&mark, -1, -1);
        FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    // With nothing chosen, selected is -1 and must not be used as an index; the field then stays
    // blank.
    if (s.selected >= 0) {
        RECT text = field;
        text.left += scaled(3);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, fontOrSystem(s.font));
        const std::u16string& label = s.items[static_cast<size_t>(s.selected)].text;
        DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }

    // The arrow button: a face, a separating line and a small black triangle.
    FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
    RECT line{button.left, button.top, button.left + 1, button.bottom};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Each row is two pixels narrower than the one above. A button 16 wide gives half = 4 and rows
    // of 8, 6, 4 and 2 pixels; the minimum of 2 keeps a triangle visible on a tiny button.
    const int half = std::max(2, (button.right - button.left) / 4);
    const int cx = (button.left + 1 + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2 - half / 2;
    for (int row = 0; row < half; ++row) {
        RECT bar{cx - half + row, cy + row, cx + half - row, cy + row + 1};
        FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    publishItems(hwnd, s, client);  // before the present that EndPaint leads to
    EndPaint(hwnd, &ps);
}

LRESULT onInsert(HWND hwnd, ComboState& s, WPARAM index, LPCWSTR text)
{
    // A negative index appends, which is how CB_ADDSTRING uses this; an index past the end appends
    // as well instead of failing.
    const size_t at = (static_cast<int>(index) < 0 || index > s.items.size()) ? s.items.size() : index;
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), ComboItem{text ? text : u"", 0});
    // Keeps the same item chosen when one is inserted at or before it: with selected 2, an insert
    // at 1 makes it 3, an insert at 3 changes nothing. A selected of -1 is below every position
    // and stays.
    if (s.selected >= static_cast<int>(at)) {
        ++s.selected;
    }
    repaint(hwnd);
    return static_cast<LRESULT>(at);
}

LRESULT onDelete(HWND hwnd, ComboState& s, WPARAM index)
{
    if (!validIndex(s, index)) {
        return CB_ERR;
    }
    s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(index));
    // Deleting the chosen item leaves no choice; deleting an earlier one shifts the index down, so
    // selected 3 becomes 2 after item 1 goes.
    if (s.selected == static_cast<int>(index)) {
        s.selected = -1;
    } else if (s.selected > static_cast<int>(index)) {
        --s.selected;
    }
    repaint(hwnd);
    return static_cast<LRESULT>(s.items.size());
}

void onReset(HWND hwnd, ComboState& s)
{
    s.items.clear();
    s.selected = -1;
    repaint(hwnd);
}

// An invalid index, -1 included, clears the choice and returns CB_ERR. The parent gets no
// CBN_SELCHANGE, which trackDropList sends only for a choice made in the list.
LRESULT onSetCurSel(HWND hwnd, ComboState& s, WPARAM index)
{
    s.selected = validIndex(s, index) ? static_cast<int>(index) : -1;
    repaint(hwnd);
    return s.selected >= 0 ? s.selected : CB_ERR;
}

LRESULT onGetText(const ComboState& s, WPARAM index, LPWSTR buffer)
{
    if (!validIndex(s, index) || buffer == nullptr) {
        return CB_ERR;
    }
    const std::u16string& text = s.items[index].text;
    // No size comes with the message, so the buffer must hold the length from CB_GETLBTEXTLEN plus
    // one for the terminator.
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

LRESULT onFind(const ComboState& s, WPARAM after, LPCWSTR prefix)
{
    if (prefix == nullptr) {
        return CB_ERR;
    }
    const std::u16string wanted(prefix);
    const size_t n = s.items.size();
    // The search begins after the given item and wraps round to end on it: with 4 items and after
    // = 1 the order is 2, 3, 0, 1. A negative or too large value starts at 0.
    const size_t start = (static_cast<int>(after) < 0 || after >= n) ? 0 : after + 1;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (start + k) % n;
        if (s.items[i].text.compare(0, wanted.size(), wanted) == 0) {
            return static_cast<LRESULT>(i);
        }
    }
    return CB_ERR;
}

// An arrow on the closed field drops the list and takes its step there: the
// highlight moves, and only Enter or a tap on an item chooses. (On the keypad
// there is no F4, and a choice made at the first arrow could not be stepped.)
void onKeyDown(HWND hwnd, ComboState& s, WPARAM vk)
{
    switch (vk) {
    case VK_F4:
        // trackDropList returns only once the list is closed, and may have freed s by then if the
        // window was destroyed meanwhile. Nothing may touch s after this call, here or in the
        // other handlers that make it.
        trackDropList(hwnd, s);
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        // An empty list has no item to step to, so arrows leave it closed, while F4 still drops
        // it.
        if (!s.items.empty()) {
            trackDropList(hwnd, s, vk);
        }
        return;
    default:
        return;
    }
}

// Alt with Up or Down passes no first key, so the list opens with the highlight still on the
// chosen item.
void onSysKeyDown(HWND hwnd, ComboState& s, WPARAM vk)
{
    if (vk == VK_DOWN || vk == VK_UP) {
        trackDropList(hwnd, s);
    }
}

void onLButtonDown(HWND hwnd, ComboState& s)
{
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // SetFocus runs onFocus, which notifies the parent, and the parent may destroy the control
        // there; s would then be gone.
        if (!IsWindow(hwnd)) {
            return;
        }
    }
    trackDropList(hwnd, s);
}

void onFocus(HWND hwnd, ComboState& s, bool focused)
{
    s.focused = focused;
    repaint(hwnd);
    // Comes last because the parent's handler may destroy the window and s with it.
    notifyCommand(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

LRESULT onShowDropDown(HWND hwnd, ComboState& s, bool show)
{
    // Nothing is posted while the list is down: the tracking loop would take the F4 as Enter and
    // choose the highlighted item.
    if (show && !s.tracking) {
        // Posted, so that the caller gets its answer before the modal tracking runs.
        PostMessage(hwnd, WM_KEYDOWN, VK_F4, 0);
    } else if (!show && s.list) {
        // comboListProc turns this into a cancelled outcome, so the loop ends without changing the
        // choice.
        PostMessage(s.list, WM_CANCELMODE, 0, 0);
    }
    return TRUE;
}

LRESULT onGetTextLength(const ComboState& s, WPARAM index)
{
    return validIndex(s, index) ? static_cast<LRESULT>(s.items[index].text.size()) : CB_ERR;
}

LRESULT onGetItemData(const ComboState& s, WPARAM index)
{
    return validIndex(s, index) ? s.items[index].data : CB_ERR;
}

LRESULT onSetItemData(ComboState& s, WPARAM index, LPARAM data)
{
    if (!validIndex(s, index)) {
        return CB_ERR;
    }
    s.items[index].data = data;
    return CB_OKAY;
}

void onSetFont(HWND hwnd, ComboState& s, HFONT font, bool redraw)
{
    s.font = font;
    // The item height follows the font, so the closed height is worked out again from the
    // remembered full height.
    keepClosedHeight(hwnd, s);
    if (redraw) {
        repaint(hwnd);
    }
}

void onDestroy(ComboState& s)
{
    // The list pointer is left set; trackDropList checks with IsWindow before destroying the list
    // itself, then clears it.
    if (s.list) {
        DestroyWindow(s.list);
    }
}

LRESULT onNcDestroy(HWND hwnd, ComboState* s)
{
    // Cleared first, so that a later message finds no state and goes to DefWindowProc.
    SetWindowLongPtr(hwnd, 0, 0);
    if (s->tracking) {
        // Freeing it now would leave trackDropList with a dangling reference; it sees the flag
        // when its loop ends and deletes the state itself.
        s->orphaned = true;  // the tracking loop still holds it
    } else {
        std::unique_ptr<ComboState> owned(s);
    }
    return 0;
}

}  // namespace

LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ComboState* s = stateOf<ComboState>(hwnd);
    if (s == nullptr && msg != WM_NCCREATE) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    // s was read before the state was attached and is still null here, so this case must not use
    // it.
    case WM_NCCREATE: attachState<ComboState>(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: onCreate(hwnd, *s, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_DESTROY: onDestroy(*s); return 0;
    case WM_NCDESTROY: return onNcDestroy(hwnd, s);
    case WM_WINDOWPOSCHANGING: onPosChanging(hwnd, *s, *reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_PAINT: onPaint(hwnd, *s); return 0;
    // Reports the background as erased, since onPaint covers the whole client area; erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: onSetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS: onFocus(hwnd, *s, true); return 0;
    case WM_KILLFOCUS: onFocus(hwnd, *s, false); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(hwnd, *s); return 0;
    case WM_KEYDOWN: onKeyDown(hwnd, *s, wParam); return 0;
    case WM_SYSKEYDOWN: onSysKeyDown(hwnd, *s, wParam); return 0;
    // Keeps a dialog from using the arrow keys to move the focus, so that they reach onKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case CB_ADDSTRING: return onInsert(hwnd, *s, static_cast<WPARAM>(-1), reinterpret_cast<LPCWSTR>(lParam));
    case CB_INSERTSTRING: return onInsert(hwnd, *s, wParam, reinterpret_cast<LPCWSTR>(lParam));
    case CB_DELETESTRING: return onDelete(hwnd, *s, wParam);
    case CB_RESETCONTENT: onReset(hwnd, *s); return CB_OKAY;
    case CB_GETCOUNT: return static_cast<LRESULT>(s->items.size());
    case CB_GETCURSEL: return s->selected;
    case CB_SETCURSEL: return onSetCurSel(hwnd, *s, wParam);
    case CB_GETLBTEXT: return onGetText(*s, wParam, reinterpret_cast<LPWSTR>(lParam));
    case CB_GETLBTEXTLEN: return onGetTextLength(*s, wParam);
    case CB_GETITEMDATA: return onGetItemData(*s, wParam);
    case CB_SETITEMDATA: return onSetItemData(*s, wParam, lParam);
    case CB_FINDSTRING: return onFind(*s, wParam, reinterpret_cast<LPCWSTR>(lParam));
    case CB_GETITEMHEIGHT: return comboItemHeight(*s);
    case CB_SHOWDROPDOWN: return onShowDropDown(hwnd, *s, wParam != 0);
    case CB_GETDROPPEDSTATE: return s->list != nullptr;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl
