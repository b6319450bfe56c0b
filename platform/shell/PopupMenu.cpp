// PopupMenu.cpp: the popup window, its layout and painting, and its modal loop.
//
// The popup takes the capture, so every tap reaches it: one outside cancels,
// lifting over an enabled item chooses it. Keys go to the loop whichever
// window has the focus.
#include "platform/shell/PopupMenu.h"

#include "platform/shell/MenuTable.h"
#include "platform/shell/ScreenLayout.h"
#include "platform/shell/ShellClasses.h"
#include "platform/shell/ShellPaint.h"
#include "platform/shell/TrackingMenu.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>
#include <vector>

namespace bt::shell {

namespace {

// Shows a menu as a modal popup and returns the id of the item picked, or 0. trackPopup copies the
// items, measures them into rows, creates the window and runs its own message loop. Taps and keys
// go from that loop straight to onPointer and onKey, while painting and loss of the capture come
// in through popupProc. Both paths work on one Popup on trackPopup's stack, reached through the
// window's user data or t_popup, so both pointers are cleared before it returns. A choice or a
// cancel goes through finish, whose done flag stops the loop.
struct Popup {
    ScreenLayout layout;
    MenuSnapshot menu;
    std::vector<RECT> rows;  // client coordinates, one per item
    SIZE size{};
    int hot = -1;
    bool done = false;
    UINT chosen = 0;
    HWND hwnd = nullptr;
};

// Set from just before the capture is taken until the loop returns. While it is set, trackPopup
// refuses a second popup on this thread.
thread_local Popup* t_popup = nullptr;

// These sizes are logical (96-dpi) pixels, scaled by the layout at each use.
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kTextInset = 20;  // room for a check mark at the left
constexpr int kRightInset = 12;
constexpr int kMinWidth = 80;
constexpr int kFontHeight = 16;

// A row with a submenu can be highlighted, but neither a tap nor Enter picks it.
bool choosable(const MenuItemData& item) { return !item.separator() && !item.inert() && !item.submenu; }

// Stacks the rows inside a frame one logical pixel wide. At 96 dpi an item, a separator and an
// item give rows 1-23, 23-30 and 30-52 and a height of 53; a widest text of 100 gives rows 132
// wide and a window of 134.
void layOut(Popup& p)
{
    const ScreenLayout& l = p.layout;
    const HDC dc = GetDC(nullptr);
    int width = l.scaleX(kMinWidth);
    {
        // The inner block puts the old font back before the DC is released.
        ScopedFont font(dc, shellFont(l, kFontHeight, FW_NORMAL));
        for (const MenuItemData& item : p.menu.items) {
            SIZE extent{};
            GetTextExtentPoint32(dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
            width = std::max(width, extent.cx + l.scaleX(kTextInset + kRightInset));
        }
    }
    ReleaseDC(nullptr, dc);
    const int frame = l.scaleX(1);
    int y = frame;
    for (const MenuItemData& item : p.menu.items) {
        const int h = l.scaleY(item.separator() ? kSeparatorHeight : kItemHeight);
        p.rows.push_back(RECT{frame, y, frame + width, y + h});
        y += h;
    }
    p.size = SIZE{width + 2 * frame, y + frame};
}

// Left and top alignment are the zero flags, so with no flag set the point is the popup's top left
// corner.
POINT placeOnScreen(const Popup& p, UINT flags, POINT at)
{
    POINT origin = at;
    if (flags & TPM_RIGHTALIGN) {
        origin.x -= p.size.cx;
    } else if (flags & TPM_CENTERALIGN) {
        origin.x -= p.size.cx / 2;
    }
    if (flags & TPM_BOTTOMALIGN) {
        origin.y -= p.size.cy;
    } else if (flags & TPM_VCENTERALIGN) {
        origin.y -= p.size.cy / 2;
    }
    const RECT& s = p.layout.screen;
    // The inner max keeps the upper bound from falling below the lower one, which clamp requires;
    // a popup wider than the screen then starts at the left edge. On a screen 240 wide, a popup of
    // 134 asked for at 200 moves to 106.
    origin.x = std::clamp<LONG>(origin.x, s.left, std::max(s.left, s.right - p.size.cx));
    origin.y = std::clamp<LONG>(origin.y, s.top, std::max(s.top, s.bottom - p.size.cy));
    return origin;
}

// Gives -1 on the frame. PtInRect leaves out the right and bottom edges, so a point where two rows
// meet belongs to the lower one.
int rowAt(const Popup& p, POINT pt)
{
    for (size_t i = 0; i < p.rows.size(); ++i) {
        if (PtInRect(&p.rows[i], pt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// "E&xit" reads "Exit"; "&&" is one ampersand.
std::u16string withoutPrefix(const std::u16string& text)
{
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the ampersand and takes the next character whatever it is; a lone ampersand at the
        // end of the text stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

// The items as menu items (the highlighted one focused), separators as such.
void publishItems(const Popup& p)
{
    if (!host::accessibilityActive()) {
        return;
    }
    using host::AccessibleState;
    using host::stateBit;
    std::vector<win::AccessiblePart> parts;
    for (size_t i = 0; i < p.menu.items.size(); ++i) {
        const MenuItemData& item = p.menu.items[i];
        if (item.separator()) {
            parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::Separator, .rect = p.rows[i]});
            continue;
        }
        win::AccessiblePart part{.role = host::AccessibleRole::MenuItem, .name = withoutPrefix(item.text),
                                 .rect = p.rows[i], .states = stateBit(AccessibleState::Selectable),
                                 .action = u"click"};
        if (!item.inert()) {
            part.states |= stateBit(AccessibleState::Enabled) | stateBit(AccessibleState::Sensitive);
        }
        if (item.flags & MF_CHECKED) {
            part.states |= stateBit(AccessibleState::Checked);
        }
        if (static_cast<int>(i) == p.hot) {
            part.states |= stateBit(AccessibleState::Selected) | stateBit(AccessibleState::Focused);
        }
        parts.push_back(std::move(part));
    }
    win::publishAccessibleParts(p.hwnd, std::move(parts));
}

void paint(Popup& p, HDC dc)
{
    const ScreenLayout& l = p.layout;
    RECT all{0, 0, p.size.cx, p.size.cy};
    fillRect(dc, all, kPopupTextColour);  // the frame
    InflateRect(&all, -l.scaleX(1), -l.scaleX(1));
    fillRect(dc, all, kPopupColour);
    ScopedFont font(dc, shellFont(l, kFontHeight, FW_NORMAL));
    for (size_t i = 0; i < p.menu.items.size(); ++i) {
        const MenuItemData& item = p.menu.items[i];
        RECT row = p.rows[i];
        if (item.separator()) {
            const int mid = (row.top + row.bottom) / 2;
            fillRect(dc, RECT{row.left + l.scaleX(2), mid, row.right - l.scaleX(2), mid + l.scaleY(1)},
                     kPopupLineColour);
            continue;
        }
        // The highlight can rest on a greyed item, which is then drawn without the bar.
        const bool hot = static_cast<int>(i) == p.hot && !item.inert();
        if (hot) {
            fillRect(dc, row, kPopupHotColour);
        }
        const COLORREF colour = item.inert() ? kPopupGreyColour : hot ? kBarTextColour : kPopupTextColour;
        if (item.flags & MF_CHECKED) {
            // Centres the mark in the text inset: at 96 dpi a square from 7 to 13 pixels into the
            // row.
            const int cx = row.left + l.scaleX(kTextInset) / 2;
            const int cy = (row.top + row.bottom) / 2;
            const int r = l.scaleX(3);
            fillRect(dc, RECT{cx - r, cy - r, cx + r, cy + r}, colour);
        }
        RECT text{row.left + l.scaleX(kTextInset), row.top, row.right - l.scaleX(kRightInset), row.bottom};
        drawLabel(dc, item.text, text, colour, DT_LEFT | DT_VCENTER);
        if (item.submenu) {
            RECT arrow{row.right - l.scaleX(kRightInset), row.top, row.right, row.bottom};
            drawLabel(dc, u">", arrow, colour, DT_CENTER | DT_VCENTER);
        }
    }
    // Published with each paint, so the repaint that setHot asks for also updates the focused
    // item.
    publishItems(p);
}

void setHot(Popup& p, int hot)
{
    if (hot != p.hot) {
        p.hot = hot;
        InvalidateRect(p.hwnd, nullptr, FALSE);
    }
}

// Only records the result; the loop notices it once the current message is done with or GetMessage
// returns.
void finish(Popup& p, UINT chosen)
{
    p.chosen = chosen;
    p.done = true;
}

void onPointer(Popup& p, const MSG& msg)
{
    const POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    const RECT client{0, 0, p.size.cx, p.size.cy};
    // The point is relative to the message's own window, so one for another window counts as
    // outside whatever its numbers.
    const bool inside = msg.hwnd == p.hwnd && PtInRect(&client, pt);
    const int row = inside ? rowAt(p, pt) : -1;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
        if (!inside) {
            finish(p, 0);
        } else {
            setHot(p, row);
        }
        break;
    case WM_MOUSEMOVE:
        // Dragging off the popup with the button down clears the highlight; a move outside without
        // the button leaves it.
        if (msg.wParam & MK_LBUTTON || inside) {
            setHot(p, row);
        }
        break;
    case WM_LBUTTONUP:
        // Lifting anywhere else, outside included, leaves the popup open.
        if (row >= 0 && choosable(p.menu.items[static_cast<size_t>(row)])) {
            finish(p, p.menu.items[static_cast<size_t>(row)].id);
        }
        break;
    default:
        break;
    }
}

void step(Popup& p, int direction)
{
    const int n = static_cast<int>(p.menu.items.size());
    int at = p.hot;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: with three items, up from 0 gives 2
        // and down from 2 gives 0. With no highlight, down starts at the first item and up at the
        // last.
        at = at < 0 ? (direction > 0 ? 0 : n - 1) : (at + direction + n) % n;
        if (!p.menu.items[static_cast<size_t>(at)].separator()) {
            setHot(p, at);
            return;
        }
    }
}

void onKey(Popup& p, UINT vk)
{
    switch (vk) {
    case VK_UP:
        step(p, -1);
        break;
    case VK_DOWN:
        step(p, 1);
        break;
    case VK_RETURN:
        if (p.hot >= 0 && choosable(p.menu.items[static_cast<size_t>(p.hot)])) {
            finish(p, p.menu.items[static_cast<size_t>(p.hot)].id);
        }
        break;
    case VK_ESCAPE:
        finish(p, 0);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* p = reinterpret_cast<Popup*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    switch (msg) {
    case WM_ERASEBKGND:
        // paint covers the whole client area, so erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        if (p) {
            paint(*p, dc);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Without the capture, taps outside would no longer reach the loop, so losing it to
        // another window cancels.
        if (p && reinterpret_cast<HWND>(lParam) != hwnd) {
            finish(*p, 0);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool isPointer(UINT msg) { return msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP; }

void runLoop(Popup& p)
{
    while (!p.done) {
        MSG msg;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // Posts the quit again so that the caller's own message loop ends too; the result
            // stays 0.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Sent messages run inside GetMessage and may have ended the popup, so the message just
        // fetched must not act on it.
        if (p.done) {
            break;
        }
        if (isPointer(msg.message)) {
            onPointer(p, msg);
        } else if (msg.message == WM_KEYDOWN) {
            // Key messages handled or dropped here are not dispatched, so the window with the
            // focus does not see them.
            onKey(p, static_cast<UINT>(msg.wParam));
        } else if (msg.message != WM_KEYUP && msg.message != WM_CHAR) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace

UINT trackPopup(HMENU menu, UINT flags, POINT at, HWND owner, UINT index, OpenedBy openedBy)
{
    if (!registerShellClass(kPopupClass, popupProc) || t_popup) {
        return 0;
    }
    TrackingMenuScope tracking(menu);
    if (!(flags & TPM_NONOTIFY)) {
        // Sent before the snapshot, so changes the owner makes to the menu in its handler are
        // shown; later ones are not.
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
    }
    std::optional<MenuSnapshot> snapshot = MenuTable::instance().snapshot(menu);
    if (!snapshot || snapshot->items.empty()) {
        return 0;
    }
    Popup p;
    p.layout = currentLayout();
    p.menu = std::move(*snapshot);
    layOut(p);
    const POINT origin = placeOnScreen(p, flags, at);
    p.hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, u"", WS_POPUP, origin.x, origin.y,
                            p.size.cx, p.size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!p.hwnd) {
        return 0;
    }
    SetWindowLongPtr(p.hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&p));
    // Done before the window is shown, so the first paint already has the highlight.
    if (openedBy == OpenedBy::Key) {
        step(p, 1);
    }
    ShowWindow(p.hwnd, SW_SHOWNA);
    UpdateWindow(p.hwnd);
    t_popup = &p;
    SetCapture(p.hwnd);
    runLoop(p);
    t_popup = nullptr;
    // Cleared before the capture is released: the WM_CAPTURECHANGED that follows would otherwise
    // reach finish and overwrite the chosen id with 0.
    SetWindowLongPtr(p.hwnd, GWL_USERDATA, 0);
    // Another window may hold the capture by now, and it must keep it.
    if (GetCapture() == p.hwnd) {
        ReleaseCapture();
    }
    DestroyWindow(p.hwnd);
    return p.chosen;
}

bool cancelPopupOnThisThread()
{
    if (!t_popup) {
        return false;
    }
    finish(*t_popup, 0);
    // finish only sets a flag, so an empty message wakes a loop waiting in GetMessage.
    PostMessage(t_popup->hwnd, WM_NULL, 0, 0);
    return true;
}

}  // namespace bt::shell

