// MenuBar.cpp: a bar's keys, its window procedure and the list of live bars.
//
// Messages the bar answers: WM_PAINT, pointer presses on its keys,
// TB_SETBUTTONINFO (relabel), and the shell's private sync and press
// messages; everything else goes to DefWindowProc.
#include "platform/shell/MenuBar.h"

#include "platform/shell/MenuTable.h"
#include "platform/shell/PopupMenu.h"
#include "platform/shell/ScreenLayout.h"
#include "platform/shell/ShellClasses.h"
#include "platform/shell/SoftKeyPaint.h"
#include "platform/windowing/Windowing.h"

#include <api/toolbar.h>

#include <algorithm>
#include <mutex>

namespace bt::shell {

namespace {

// The handheld's TBBUTTONINFO size.
constexpr UINT kButtonInfoSize = 32;

// The state behind one bar window. The window owns it: createMenuBar() stores the pointer in
// GWL_USERDATA, and barProc deletes it, together with the menu, on WM_NCDESTROY.
struct Bar {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    BarVisibility visibility = BarVisibility::Follow;
    std::vector<SoftKey> keys;
    int pressed = -1;       // key held down by the stylus
    // The pressed key is drawn down only while this is true; sliding off lifts it without ending
    // the press.
    bool pressedInside = false;
    int open = -1;          // key whose popup is open
};

// Finds bars by parent without touching their Bar state. The mutex guards only this list, so
// handles copied out of it may outlive their windows.
struct BarList {
    std::mutex mutex;
    std::vector<std::pair<HWND, HWND>> bars;  // bar, parent
};

// Never freed, so bars that go during static destruction still find the list and its mutex.
BarList& barList()
{
    static BarList* list = new BarList();
    return *list;
}

// Null until createMenuBar() has attached the state and again once WM_NCDESTROY has cleared it.
Bar* barOf(HWND hwnd) { return reinterpret_cast<Bar*>(GetWindowLongPtr(hwnd, GWL_USERDATA)); }

HWND topLevelOf(HWND hwnd)
{
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// Takes the first two items that are not separators; a null or unknown menu gives no keys. The
// position stays the index in the whole menu: separator, A, B yields keys with positions 1 and 2.
// Inert items still occupy a key, but a disabled one.
std::vector<SoftKey> keysOf(HMENU menu)
{
    std::vector<SoftKey> keys;
    const std::optional<MenuSnapshot> snapshot = menu ? MenuTable::instance().snapshot(menu) : std::nullopt;
    if (!snapshot) {
        return keys;
    }
    for (size_t i = 0; i < snapshot->items.size() && keys.size() < 2; ++i) {
        const MenuItemData& item = snapshot->items[i];
        if (item.separator()) {
            continue;
        }
        keys.push_back(SoftKey{item.text, item.id, item.submenu, static_cast<UINT>(i), !item.inert()});
    }
    return keys;
}

RECT keyRectOf(const Bar& bar, int key)
{
    RECT client;
    GetClientRect(bar.hwnd, &client);
    return softKeyRect(client, key);
}

// Accepts -1 for no key, which onPointer() relies on when a lift follows no press.
void invalidateKey(const Bar& bar, int key)
{
    if (key >= 0) {
        const RECT r = keyRectOf(bar, key);
        InvalidateRect(bar.hwnd, &r, FALSE);
    }
}

int keyAt(const Bar& bar, POINT pt)
{
    for (int i = 0; i < static_cast<int>(bar.keys.size()); ++i) {
        const RECT r = keyRectOf(bar, i);
        if (PtInRect(&r, pt)) {
            return i;
        }
    }
    return -1;
}

void activate(Bar& bar, int index, OpenedBy openedBy)
{
    // The index may come straight from a kMsgPressKey message, so it is checked here. An open
    // popup blocks every further activation until its loop returns.
    if (index < 0 || index >= static_cast<int>(bar.keys.size()) || !bar.keys[static_cast<size_t>(index)].enabled ||
        bar.open >= 0) {
        return;
    }
    // A copy, because the popup's loop dispatches messages that may relabel the key or delete the
    // whole bar.
    const SoftKey key = bar.keys[static_cast<size_t>(index)];
    if (!key.popup) {
        PostMessage(bar.parent, WM_COMMAND, MAKEWPARAM(key.id, 0), 0);
        return;
    }
    RECT r;
    GetWindowRect(bar.hwnd, &r);
    const bool right = index == 1;
    // The popup grows upwards from the bar's top edge, flush with the outer corner. For a bar
    // spanning x 0 to 240 the first key anchors at 0 and the second at 240, right-aligned.
    const POINT at{right ? r.right : r.left, r.top};
    const UINT flags = (right ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_BOTTOMALIGN;
    const HWND self = bar.hwnd;
    // Set before the popup's loop starts, so that paints during it show the key down and new
    // presses are refused.
    bar.open = index;
    invalidateKey(bar, index);
    const UINT chosen = trackPopup(key.popup, flags, at, bar.parent, key.position, openedBy);
    // The popup's loop may have seen the bar go with its parent.
    if (Bar* still = IsWindow(self) ? barOf(self) : nullptr) {
        still->open = -1;
        invalidateKey(*still, index);
        if (chosen != 0) {
            PostMessage(still->parent, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        }
    }
}

// Brings position and visibility in line with the current layout and the active window. The bar
// shows only while its parent's top-level window is both active and visible.
void sync(Bar& bar)
{
    const RECT r = currentLayout().menuBar;
    SetWindowPos(bar.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const bool show = bar.visibility == BarVisibility::Follow && topLevelOf(bar.parent) == GetActiveWindow() &&
                      IsWindowVisible(topLevelOf(bar.parent));
    const bool shown = IsWindowVisible(bar.hwnd) != FALSE;
    if (show != shown) {
        // Shown without activation: were the bar to become the active window, the test above would
        // fail and the next sync would hide it.
        ShowWindow(bar.hwnd, show ? SW_SHOWNA : SW_HIDE);
    }
}

// The keys as push buttons, F1 and F2 as their bindings.
void publishKeys(const Bar& bar, const RECT& client)
{
    if (!host::accessibilityActive()) {
        return;
    }
    std::vector<win::AccessiblePart> parts;
    for (size_t i = 0; i < bar.keys.size(); ++i) {
        const SoftKey& key = bar.keys[i];
        win::AccessiblePart part{.role = host::AccessibleRole::PushButton, .name = key.text,
                                 .rect = softKeyRect(client, static_cast<int>(i)), .action = u"press",
                                 .keyBinding = i == 0 ? u"F1" : u"F2"};
        if (key.enabled) {
            part.states = host::stateBit(host::AccessibleState::Enabled) | host::stateBit(host::AccessibleState::Sensitive);
        }
        if (key.popup) {
            part.states |= host::stateBit(host::AccessibleState::HasPopup);
        }
        parts.push_back(std::move(part));
    }
    win::publishAccessibleParts(bar.hwnd, std::move(parts));
}


// Finds a key by command id and applies only the text. Popup keys are passed over even if their id
// matches. The result is TRUE for a found key even when the mask asks for no text change.
LRESULT setButtonInfo(Bar& bar, UINT id, const TBBUTTONINFO* info)
{
    if (!info || info->cbSize != kButtonInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int i = 0; i < static_cast<int>(bar.keys.size()); ++i) {
        SoftKey& key = bar.keys[static_cast<size_t>(i)];
        if (key.popup || key.id != id) {
            continue;
        }
        if (info->dwMask & TBIF_TEXT) {
            key.text = info->pszText ? std::u16string(info->pszText) : std::u16string();
            invalidateKey(bar, i);
            // A bar covered by a bubble's keys paints nothing, yet its key is relabelled.
            RECT client;
            GetClientRect(bar.hwnd, &client);
            publishKeys(bar, client);
        }
        return TRUE;
    }
    return FALSE;
}

// Follows one press from down to lift. Capture keeps the moves coming when the stylus leaves the
// bar, and the key fires only if the lift lands on the key that was pressed.
void onPointer(Bar& bar, UINT msg, POINT pt)
{
    const int at = keyAt(bar, pt);
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (at >= 0 && bar.keys[static_cast<size_t>(at)].enabled) {
            bar.pressed = at;
            bar.pressedInside = true;
            SetCapture(bar.hwnd);
            invalidateKey(bar, at);
        }
        break;
    case WM_MOUSEMOVE:
        // Repaints only when the stylus crosses the pressed key's edge, not on every move.
        if (bar.pressed >= 0 && (at == bar.pressed) != bar.pressedInside) {
            bar.pressedInside = at == bar.pressed;
            invalidateKey(bar, bar.pressed);
        }
        break;
    case WM_LBUTTONUP: {
        const int pressed = bar.pressed;
        const bool fire = pressed >= 0 && at == pressed;
        // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once,
        // and its handler would otherwise take this for a cancelled press.
        bar.pressed = -1;
        bar.pressedInside = false;
        if (GetCapture() == bar.hwnd) {
            ReleaseCapture();
        }
        invalidateKey(bar, pressed);
        if (fire) {
            // Comes last because the popup's loop can destroy the bar; nothing may touch it
            // afterwards.
            activate(bar, pressed, OpenedBy::Tap);
        }
        break;
    }
    default:
        break;
    }
}

void forget(HWND hwnd)
{
    auto& list = barList();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.bars, [hwnd](const auto& entry) { return entry.first == hwnd; });
}

LRESULT CALLBACK barProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Bar* bar = barOf(hwnd);
    if (!bar) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // An open popup's key takes precedence over a pressed one; -1 draws neither as down.
        paintSoftKeys(dc, client, bar->keys, bar->open >= 0 ? bar->open : bar->pressedInside ? bar->pressed : -1);
        publishKeys(*bar, client);  // before the present that EndPaint leads to
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        onPointer(*bar, msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the press, so a later lift cannot fire the
        // key.
        if (bar->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
            invalidateKey(*bar, bar->pressed);
            bar->pressed = -1;
            bar->pressedInside = false;
        }
        return 0;
    case TB_SETBUTTONINFO:
        return setButtonInfo(*bar, static_cast<UINT>(wParam), reinterpret_cast<const TBBUTTONINFO*>(lParam));
    case kMsgSync:
        sync(*bar);
        return 0;
    case kMsgPressKey:
        activate(*bar, static_cast<int>(wParam), OpenedBy::Key);
        return 0;
    case WM_NCDESTROY: {
        // The list entry and the window's pointer go before the memory does, so lookups miss the
        // bar, later messages fall through to DefWindowProc, and activate() can tell that its bar
        // has gone.
        forget(hwnd);
        SetWindowLongPtr(hwnd, GWL_USERDATA, 0);
        if (bar->menu) {
            DestroyMenu(bar->menu);
        }
        delete bar;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HWND barOfParent(HWND parent)
{
    auto& list = barList();
    std::lock_guard lock(list.mutex);
    for (const auto& [bar, owner] : list.bars) {
        if (owner == parent) {
            return bar;
        }
    }
    return nullptr;
}

}  // namespace

// On success the bar owns the menu and destroys it with itself; on a null return the menu stays
// with the caller. A parent's previous bar goes first, taking its own menu along, so the same menu
// handle must not be passed again.
HWND createMenuBar(HWND parent, HMENU menu, BarVisibility visibility)
{
    if (!registerShellClass(kMenuBarClass, barProc)) {
        return nullptr;
    }
    if (const HWND old = barOfParent(parent)) {
        // Runs with the list unlocked, since the window's WM_NCDESTROY handling calls forget(),
        // which takes that lock.
        DestroyWindow(old);
    }
    const RECT r = currentLayout().menuBar;
    const HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuBarClass, u"", WS_POPUP, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    if (!hwnd) {
        return nullptr;
    }
    auto* bar = new Bar();
    bar->hwnd = hwnd;
    bar->parent = parent;
    bar->menu = menu;
    bar->visibility = visibility;
    bar->keys = keysOf(menu);
    // Attached only once the fields are filled in; messages sent during CreateWindowEx found no
    // state and went to DefWindowProc.
    SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(bar));
    {
        auto& list = barList();
        std::lock_guard lock(list.mutex);
        list.bars.emplace_back(hwnd, parent);
    }
    sync(*bar);
    return hwnd;
}

// Goes by the parent's top-level window alone, so a bar that is currently hidden can be returned
// too.
HWND activeMenuBar()
{
    const HWND active = GetActiveWindow();
    if (!active) {
        return nullptr;
    }
    auto& list = barList();
    std::lock_guard lock(list.mutex);
    for (const auto& [bar, parent] : list.bars) {
        if (topLevelOf(parent) == active) {
            return bar;
        }
    }
    return nullptr;
}

void syncMenuBars()
{
    // The handles are copied so that nothing is posted under the lock. Posting lets each bar sync
    // on its own thread, and a bar destroyed meanwhile merely makes its post fail.
    std::vector<HWND> bars;
    {
        auto& list = barList();
        std::lock_guard lock(list.mutex);
        for (const auto& entry : list.bars) {
            bars.push_back(entry.first);
        }
    }
    for (const HWND bar : bars) {
        PostMessage(bar, kMsgSync, 0, 0);
    }
}

}  // namespace bt::shell
