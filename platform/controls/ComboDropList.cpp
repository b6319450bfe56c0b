// ComboDropList.cpp: the dropped-down list of a combo box — a topmost popup
// below the field (above it when it does not fit) — and its modal tracking.
//
// While the list is down the combo box's thread runs a loop of its own that
// pumps every message (sent ones from other threads too). The pointer is
// captured by the list: a tap on an item chooses it, a tap outside cancels.
// Keys go to the list whatever window has the focus: arrows move, Enter
// chooses, Escape cancels. The list window itself only paints; everything
// else it receives is left to DefWindowProc.
#include "platform/controls/ComboState.h"
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windowing/Windowing.h"

namespace bt::ctl {
namespace {

enum class Outcome { Pending, Chosen, Cancelled };

struct ListState {
    HWND combo = nullptr;
    ComboState* comboState = nullptr;
    Outcome outcome = Outcome::Pending;
    int thumbGrab = -1;  // the stylus offset inside a dragged thumb, -1 when none
};

int visibleRows(HWND list, const ComboState& s)
{
    RECT client;
    GetClientRect(list, &client);
    return std::max(1, client.bottom / comboItemHeight(s));
}

void scrollToHot(HWND list, ComboState& s)
{
    const int rows = visibleRows(list, s);
    if (s.hot < s.top) {
        s.top = std::max(0, s.hot);
    } else if (s.hot >= s.top + rows) {
        s.top = s.hot - rows + 1;
    }
}

ScrollModel scrollModel(HWND list, const ComboState& s)
{
    return ScrollModel{s.top, visibleRows(list, s), static_cast<int>(s.items.size())};
}

// A scroll bar at the right when the items do not all fit; empty otherwise.
RECT barRect(HWND list, const ComboState& s)
{
    RECT client;
    GetClientRect(list, &client);
    if (static_cast<int>(s.items.size()) <= visibleRows(list, s)) {
        return RECT{client.right, 0, client.right, 0};
    }
    return RECT{client.right - GetSystemMetrics(SM_CXVSCROLL), 0, client.right, client.bottom};
}

int itemAt(HWND list, const ComboState& s, POINT pt)
{
    RECT client;
    GetClientRect(list, &client);
    client.right = barRect(list, s).left;
    if (!PtInRect(&client, pt)) {
        return -1;
    }
    const int index = s.top + pt.y / comboItemHeight(s);
    return index < static_cast<int>(s.items.size()) ? index : -1;
}

// The items as the list shows them, the highlighted one focused.
void publishItems(HWND list, const ComboState& s, int itemHeight, int width)
{
    if (!host::accessibilityActive()) {
        return;
    }
    using host::AccessibleState;
    using host::stateBit;
    std::vector<win::AccessiblePart> parts;
    for (size_t i = 0; i < s.items.size(); ++i) {
        const int y = (static_cast<int>(i) - s.top) * itemHeight;
        auto states = stateBit(AccessibleState::Selectable) | stateBit(AccessibleState::Enabled) |
                      stateBit(AccessibleState::Sensitive);
        if (static_cast<int>(i) == s.hot) {
            states |= stateBit(AccessibleState::Selected) | stateBit(AccessibleState::Focused);
        }
        parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::ListItem, .name = s.items[i].text,
                                            .rect = RECT{0, y, width, y + itemHeight}, .states = states,
                                            .action = u"click"});
    }
    win::publishAccessibleParts(list, std::move(parts));
}

void paintDropList(HWND list, ListState& ls)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    RECT client;
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (ls.comboState) {
        const ComboState& s = *ls.comboState;
        const int h = comboItemHeight(s);
        const RECT bar = barRect(list, s);
        client.right = bar.left;
        HGDIOBJ old = SelectObject(dc, fontOrSystem(s.font));
        SetBkMode(dc, TRANSPARENT);
        for (int i = s.top, y = 0; i < static_cast<int>(s.items.size()) && y < client.bottom; ++i, y += h) {
            RECT row{0, y, client.right, y + h};
            const bool hot = i == s.hot;
            if (hot) {
                FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
            SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            row.left += scaled(3);
            const std::u16string& text = s.items[static_cast<size_t>(i)].text;
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &row,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, old);
        if (bar.right > bar.left) {
            paintScrollBar(dc, bar, scrollModel(list, s));
        }
        publishItems(list, s, h, client.right);
    }
    EndPaint(list, &ps);
}

// The list's rectangle on the screen: the field's width, the remembered height
// less the field's, below the field or else above it.
RECT listRect(HWND combo, const ComboState& s)
{
    RECT field;
    GetWindowRect(combo, &field);
    const int rowH = comboItemHeight(s);
    const int count = std::max<int>(1, static_cast<int>(s.items.size()));
    int height = std::max(rowH + 2, s.fullHeight - (field.bottom - field.top));
    height = std::min(height, count * rowH + 2);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    RECT r{field.left, field.bottom, field.right, field.bottom + height};
    if (r.bottom > screenH && field.top - height >= 0) {
        r = RECT{field.left, field.top - height, field.right, field.top};
    }
    return r;
}

void moveHot(HWND list, ComboState& s, int to)
{
    const int count = static_cast<int>(s.items.size());
    if (count == 0) {
        return;
    }
    s.hot = std::clamp(to, 0, count - 1);
    scrollToHot(list, s);
    InvalidateRect(list, nullptr, TRUE);
}

// Keys reach the list through the loop, whichever window has the focus.
void trackKey(HWND list, ListState& ls, WPARAM vk)
{
    ComboState& s = *ls.comboState;
    switch (vk) {
    case VK_UP: moveHot(list, s, s.hot < 0 ? 0 : s.hot - 1); break;
    case VK_DOWN: moveHot(list, s, s.hot + 1); break;
    case VK_HOME: moveHot(list, s, 0); break;
    case VK_END: moveHot(list, s, static_cast<int>(s.items.size()) - 1); break;
    case VK_PRIOR: moveHot(list, s, s.hot - visibleRows(list, s)); break;
    case VK_NEXT: moveHot(list, s, s.hot + visibleRows(list, s)); break;
    case VK_RETURN:
    case VK_F4: ls.outcome = Outcome::Chosen; break;
    case VK_ESCAPE: ls.outcome = Outcome::Cancelled; break;
    default: break;
    }
}

void scrollListTo(HWND list, ComboState& s, int top)
{
    if (top != s.top) {
        s.top = top;
        InvalidateRect(list, nullptr, TRUE);
    }
}

// A press on the scroll bar scrolls or grabs the thumb; true when the pointer
// event belonged to the bar.
bool trackScrollBar(HWND list, ListState& ls, UINT msg, POINT pt)
{
    ComboState& s = *ls.comboState;
    const RECT bar = barRect(list, s);
    const ScrollModel model = scrollModel(list, s);
    if (ls.thumbGrab >= 0) {
        if (msg == WM_MOUSEMOVE) {
            scrollListTo(list, s, scrollDragTarget(bar, model, pt.y, ls.thumbGrab));
        } else if (msg == WM_LBUTTONUP) {
            ls.thumbGrab = -1;
        }
        return true;
    }
    if (!PtInRect(&bar, pt)) {
        return false;
    }
    if (msg == WM_LBUTTONDOWN) {
        const ScrollPart part = scrollPartAt(bar, model, pt.y);
        if (part == ScrollPart::Thumb) {
            ls.thumbGrab = pt.y - scrollThumb(bar, model).top;
        } else {
            scrollListTo(list, s, scrollTarget(part, model));
        }
    }
    return true;
}

void trackPointer(HWND list, ListState& ls, UINT msg, LPARAM lParam)
{
    ComboState& s = *ls.comboState;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (trackScrollBar(list, ls, msg, pt)) {
        return;
    }
    const int index = itemAt(list, s, pt);
    if (msg == WM_LBUTTONDOWN && index < 0) {
        ls.outcome = Outcome::Cancelled;
        return;
    }
    if (index >= 0 && index != s.hot && (msg != WM_MOUSEMOVE || (GetKeyState(VK_LBUTTON) & 0x8000))) {
        s.hot = index;
        InvalidateRect(list, nullptr, TRUE);
    }
    if (msg == WM_LBUTTONUP && index >= 0) {
        ls.outcome = Outcome::Chosen;
    }
}

bool isKey(UINT msg) { return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR || msg == WM_KEYUP; }

void runTracking(HWND list, ListState& ls)
{
    while (ls.outcome == Outcome::Pending && !ls.comboState->orphaned) {
        MSG msg;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            ls.outcome = Outcome::Cancelled;
            break;
        }
        if (got < 0) {
            continue;
        }
        if (isKey(msg.message)) {
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                trackKey(list, ls, msg.wParam);
            }
            continue;
        }
        if (msg.hwnd == list && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            trackPointer(list, ls, msg.message, msg.lParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (GetCapture() != list) {
            ls.outcome = Outcome::Cancelled;
        }
    }
}

}  // namespace

bool trackDropList(HWND combo, ComboState& s, WPARAM firstKey)
{
    if (s.tracking || !IsWindowEnabled(combo)) {
        return true;
    }
    notifyCommand(combo, CBN_DROPDOWN);
    if (!IsWindow(combo)) {
        return false;
    }
    s.tracking = true;
    s.hot = s.selected;
    s.top = 0;
    ListState ls{combo, &s};
    const RECT r = listRect(combo, s);
    s.list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kComboListClass, nullptr,
                            WS_POPUP | WS_BORDER, r.left, r.top, r.right - r.left, r.bottom - r.top, combo,
                            nullptr, nullptr, &ls);
    if (s.list) {
        // Placed again after showing: the shell may place top-level windows as they appear.
        SetWindowPos(s.list, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        SetWindowPos(s.list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
        scrollToHot(s.list, s);
        if (firstKey != 0) {
            trackKey(s.list, ls, firstKey);
        }
        SetCapture(s.list);
        InvalidateRect(combo, nullptr, TRUE);
        runTracking(s.list, ls);
        if (GetCapture() == s.list) {
            ReleaseCapture();
        }
        if (IsWindow(s.list)) {
            SetWindowLongPtr(s.list, 0, 0);
            DestroyWindow(s.list);
        }
    } else {
        ls.outcome = Outcome::Cancelled;
    }
    s.list = nullptr;
    s.tracking = false;
    if (s.orphaned) {
        std::unique_ptr<ComboState> owned(&s);
        return false;
    }

    const bool chosen = ls.outcome == Outcome::Chosen && s.hot >= 0;
    const bool changed = chosen && s.hot != s.selected;
    if (chosen) {
        s.selected = s.hot;
    }
    InvalidateRect(combo, nullptr, TRUE);
    // The parent may destroy the combo box from inside any of these.
    notifyCommand(combo, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(combo)) {
        return false;
    }
    notifyCommand(combo, CBN_CLOSEUP);
    if (!IsWindow(combo)) {
        return false;
    }
    if (changed) {
        notifyCommand(combo, CBN_SELCHANGE);
    }
    return IsWindow(combo);
}

LRESULT comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* ls = reinterpret_cast<ListState*>(GetWindowLongPtr(hwnd, 0));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtr(hwnd, 0,
                         reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
        return TRUE;
    case WM_PAINT:
        if (ls) {
            paintDropList(hwnd, *ls);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_CANCELMODE:
        if (ls) {
            ls->outcome = Outcome::Cancelled;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MOUSEACTIVATE: return 3;  // MA_NOACTIVATE: the field keeps the focus
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl
