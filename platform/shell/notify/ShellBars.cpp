// ShellBars.cpp: the soft-key strip and title-bar icon windows, and where they go.
//
// Both windows handle WM_PAINT and the stylus; everything else falls to
// DefWindowProc.
#include "platform/shell/notify/ShellBars.h"

#include "platform/shell/notify/NotifyShell.h"

#include "platform/shell/Shell.h"
#include "platform/shell/ShellPaint.h"
#include "platform/shell/SoftKeyPaint.h"
#include "platform/windowing/Windowing.h"

#include <api/gdi.h>

#include <optional>
#include <vector>

namespace bt::shell::notify {

namespace {

// Implements two small topmost windows, a strip with two soft keys and an icon for one
// notification, and computes where they go. Neither stores notification data: the strip asks
// NotifyShell for the bubble that owns the keys at each paint, and an icon finds its bubble by
// serial. Their user data differs in meaning, being the pressed key for the strip and the serial
// for an icon. Completed taps go back to NotifyShell as chooseSoftKey or toggle.
constexpr const char16_t* kStripClass = u"BtNotifySoftKeys";
constexpr const char16_t* kIconClass = u"BtNotifyIcon";

// Does nothing if the class exists, so each create function can call it every time.
void registerClass(const char16_t* name, WNDPROC proc)
{
    WNDCLASSW wc{};
    if (GetClassInfo(nullptr, name, &wc)) {
        return;
    }
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// The window starts hidden, with no size, and is positioned by its owner. User data is set only
// after creation, so messages sent during creation see 0.
HWND createTopmost(const char16_t* className, LONG_PTR userData)
{
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, className, u"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, userData);
    return hwnd;
}

// The strip's pressed key, 1 + index; 0 when none.
int pressedKey(HWND hwnd) { return static_cast<int>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

// Returns 0 for the left key, 1 for the right and nothing elsewhere. It uses the same softKeyRect
// as publishKeys, so the published buttons match the areas that respond.
std::optional<std::size_t> keyAt(HWND hwnd, LPARAM lParam)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    for (std::size_t i = 0; i < 2; ++i) {
        const RECT key = shell::softKeyRect(client, static_cast<int>(i));
        if (PtInRect(&key, pt)) {
            return i;
        }
    }
    return std::nullopt;
}

// The bubble's keys as push buttons, F1 and F2 as their bindings.
void publishKeys(HWND hwnd, const RECT& client, const std::vector<shell::SoftKey>& keys)
{
    if (!host::accessibilityActive()) {
        return;
    }
    constexpr auto kUsable = host::stateBit(host::AccessibleState::Enabled) | host::stateBit(host::AccessibleState::Sensitive);
    std::vector<win::AccessiblePart> parts;
    for (size_t i = 0; i < keys.size() && i < 2; ++i) {
        parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::PushButton, .name = keys[i].text,
                                            .rect = shell::softKeyRect(client, static_cast<int>(i)), .states = kUsable,
                                            .action = u"press", .keyBinding = i == 0 ? u"F1" : u"F2"});
    }
    win::publishAccessibleParts(hwnd, std::move(parts));
}

void paintStrip(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    std::vector<shell::SoftKey> keys;
    // Without an owner the list stays empty and the strip is painted with no keys. With one, both
    // array entries are passed on, converted from this namespace's SoftKey to the painter's
    // shell::SoftKey.
    if (const Bubble* owner = NotifyShell::instance().softKeyOwner()) {
        for (const SoftKey& key : owner->record.softKeys) {
            keys.push_back(shell::SoftKey{key.title, static_cast<UINT>(key.command)});
        }
    }
    // Turns the stored 1 + index into a plain index, so -1 means no key is pressed.
    paintSoftKeys(hdc, client, keys, pressedKey(hwnd) - 1);
    publishKeys(hwnd, client, keys);  // before the present that EndPaint leads to
    EndPaint(hwnd, &ps);
}

LRESULT stripProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        paintStrip(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        const std::optional<std::size_t> key = keyAt(hwnd, lParam);
        // With capture, the release is delivered here even outside the strip, so the pressed state
        // gets cleared.
        SetCapture(hwnd);
        // The shift by one leaves 0 free for "none", which is also the value createSoftKeyStrip
        // starts with.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, key ? static_cast<LONG_PTR>(*key) + 1 : 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int pressed = pressedKey(hwnd);
        const std::optional<std::size_t> key = keyAt(hwnd, lParam);
        // Cleared before the choice is reported, so a repaint caused by it does not show the key
        // still pressed.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // Pressing the right key stores 2; releasing there gives index 1, and 1 + 1 matches.
        // Sliding to the left key gives 0 + 1, which does not, so nothing is chosen.
        if (key && pressed == static_cast<int>(*key) + 1) {
            NotifyShell::instance().chooseSoftKey(*key);
        }
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT iconProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto serial = static_cast<uint64_t>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        HBRUSH bar = CreateSolidBrush(kBarColour);
        FillRect(hdc, &client, bar);
        DeleteObject(bar);
        // The bubble may be gone or have no icon, in which case just the bar colour shows.
        // Otherwise the icon is scaled to fill the client area.
        if (const Bubble* bubble = NotifyShell::instance().find(serial); bubble != nullptr && bubble->icon) {
            DrawIconEx(hdc, 0, 0, bubble->icon, client.right, client.bottom, 0, nullptr, DI_NORMAL);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONUP:
        NotifyShell::instance().toggle(serial);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// softKeyRect gets a rectangle starting at (0,0), as in the strip's own client area, and the
// result is then moved to the screen. For a menu bar at {0,294,240,320} it works on {0,0,240,26}
// and shifts the key down by 294.
RECT stripKeyRect(const ScreenLayout& bars, std::size_t index)
{
    RECT key = shell::softKeyRect(RECT{0, 0, bars.menuBar.right - bars.menuBar.left,
                                       bars.menuBar.bottom - bars.menuBar.top}, static_cast<int>(index));
    OffsetRect(&key, bars.menuBar.left, bars.menuBar.top);
    return key;
}

RECT iconRect(const ScreenLayout& bars, std::size_t slot)
{
    return shell::titleIconSlot(bars, slot);
}

HWND createSoftKeyStrip()
{
    registerClass(kStripClass, stripProc);
    return createTopmost(kStripClass, 0);
}

HWND createTitleIcon(uint64_t serial)
{
    registerClass(kIconClass, iconProc);
    // The serial takes the place of a pointer, so an icon that outlives its bubble finds nothing
    // instead of reading freed memory.
    return createTopmost(kIconClass, static_cast<LONG_PTR>(serial));
}

}  // namespace bt::shell::notify
