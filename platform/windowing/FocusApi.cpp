// FocusApi.cpp: keyboard focus, activation, capture and the foreground.
//
// One device, one focus, one active top-level window, one capture. Each change
// tells the window losing it and the window gaining it, the other as wParam.
#include "platform/windowing/WindowSystem.h"

#include "platform/host/Device.h"

using namespace bt::win;

namespace {

// Climbs from the candidate through its parents, so root counts as part of its own tree. A handle
// that is not found gives false. The caller holds the mutex.
bool inTreeOf(WindowSystem& sys, HWND candidate, HWND root)
{
    for (Window* w = sys.find(candidate); w; w = w->parent) {
        if (w->handle == root) {
            return true;
        }
    }
    return false;
}

// A disabled window takes no input, so activating it activates, as a tap on it
// would, the popup it owns in front of it (its modal dialog), if there is one.
HWND activationTarget(HWND top)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.find(top);
    if (!w || !(w->style & WS_DISABLED)) {
        return top;
    }
    // The search stops at the disabled window itself, so only windows listed ahead of it qualify,
    // and the first that is owned, visible, enabled and allowed to activate wins. If none does,
    // the disabled window stays the target.
    for (Window* t : sys.topLevels()) {
        if (t == w) {
            break;
        }
        if (ownedBy(*t, *w) && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) && !t->destroying &&
            !(t->exStyle & WS_EX_NOACTIVATE)) {
            return t->handle;
        }
    }
    return top;
}

}  // namespace

namespace bt::win {

HWND otherProgramWindow()
{
    // Outside the handle space windows are numbered in.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0000));
}

}  // namespace bt::win

// Works in two locked steps with the activation between them, since activating sends messages and
// those must go out without the mutex. The return value is the window that had the focus before,
// or null on failure.
HWND SetFocus(HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    HWND top = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        if (hWnd) {
            Window* w = sys.findOrFail(hWnd);
            if (!w || w->destroying) {
                return nullptr;
            }
            if (sys.focus == hWnd) {
                return hWnd;
            }
            Window* t = topLevelOf(*w);
            // A top-level window marked WS_EX_NOACTIVATE can hold the focus inside it while
            // another window stays active.
            if (sys.active != t->handle && !(t->exStyle & WS_EX_NOACTIVATE)) {
                top = t->handle;
            }
        }
    }
    if (top) {
        SetActiveWindow(top);
    }
    HWND old = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        // The handlers run by the activation may have destroyed the window, so the handle is
        // looked up afresh instead of keeping a pointer from the first step.
        if (hWnd && !sys.find(hWnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        old = sys.focus;
        // This is reached when the activation already moved the focus here. For an inactive
        // top-level window, WM_ACTIVATE leads DefWindowProc to call SetFocus on it; the outer call
        // then finds old equal to hWnd and sends no second pair of messages.
        if (old == hWnd) {
            return old;
        }
        sys.focus = hWnd;
    }
    if (old) {
        sendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    if (hWnd) {
        sendTo(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus()
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    return sys.find(sys.focus) ? sys.focus : nullptr;
}

// A child handle stands for its top-level window, and null leaves no window active. The state is
// changed first and the messages follow without the mutex: the loser's WM_ACTIVATE, its
// WM_KILLFOCUS, then the winner's WM_ACTIVATE, then the shell.
HWND SetActiveWindow(HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    HWND old = nullptr;
    HWND lostFocus = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        if (hWnd) {
            Window* w = sys.findOrFail(hWnd);
            if (!w || w->destroying) {
                return nullptr;
            }
            hWnd = topLevelOf(*w)->handle;
        }
        old = sys.active;
        if (old == hWnd) {
            return old;
        }
        sys.active = hWnd;
        // Focus inside the window being deactivated is cleared before any message goes out, so the
        // new window's default WM_ACTIVATE handling does not find it there and can take the focus.
        if (old && sys.focus && inTreeOf(sys, sys.focus, old)) {
            lostFocus = sys.focus;
            sys.focus = nullptr;
        }
        // A previous window that no longer exists gets no message and is reported as null.
        if (!sys.find(old)) {
            old = nullptr;
        }
    }
    if (old) {
        sendTo(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    }
    if (lostFocus) {
        sendTo(lostFocus, WM_KILLFOCUS, 0, 0);
    }
    if (hWnd) {
        sendTo(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    notifyShell(ShellEvent::Activated, hWnd);
    return old;
}

HWND GetActiveWindow()
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    return sys.find(sys.active) ? sys.active : nullptr;
}

// Taking the capture again for the window that has it sends no WM_CAPTURECHANGED. Null is not
// accepted as a way to let go; ReleaseCapture does that.
HWND SetCapture(HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    HWND old = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        if (!sys.findOrFail(hWnd)) {
            return nullptr;
        }
        old = sys.capture;
        sys.capture = hWnd;
    }
    if (old && old != hWnd) {
        sendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return old;
}

// The capture is cleared before the message is sent, so a handler that asks GetCapture already
// sees null. Without a capture the call still succeeds.
BOOL ReleaseCapture()
{
    auto& sys = WindowSystem::instance();
    HWND old = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        old = sys.capture;
        sys.capture = nullptr;
    }
    if (old) {
        sendTo(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture()
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    return sys.find(sys.capture) ? sys.capture : nullptr;
}

HWND GetForegroundWindow()
{
    if (!bt::host::Device::instance().host().deviceInFront()) {
        return otherProgramWindow();
    }
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bt::host::Device::instance().host().raiseDevice();
    HWND top = hWnd;
    // Only WS_CHILD windows are climbed from, because GetParent gives the owner for a popup;
    // without the style test an owned dialog would bring its owner forward instead of itself.
    while (HWND parent = (GetWindowLong(top, GWL_STYLE) & WS_CHILD) ? GetParent(top) : nullptr) {
        top = parent;
    }
    // Its owned windows come along in front of it.
    BringWindowToTop(top);
    SetActiveWindow(activationTarget(top));
    return TRUE;
}

// Reads the table that the input router fills as events arrive, so it shows the state at
// injection, not at the message being handled. Only the high bit is reported, which makes a
// pressed key negative as a SHORT; the toggle bit stays zero.
SHORT GetKeyState(int nVirtKey)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    if (nVirtKey < 0 || nVirtKey > 255) {
        return 0;
    }
    return sys.keyDown[nVirtKey] ? static_cast<SHORT>(0x8000) : 0;
}

