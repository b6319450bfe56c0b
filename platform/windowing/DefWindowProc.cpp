// DefWindowProc.cpp: what a window does with a message its procedure passes on.
//
// Implemented: WM_NCCREATE, WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH (the text is
// kept here), WM_PAINT (validates), WM_ERASEBKGND (the class brush),
// WM_WINDOWPOSCHANGED (WM_MOVE, WM_SIZE), WM_ACTIVATE (focus to the window),
// WM_CLOSE (destroys), WM_CANCELMODE (drops capture), WM_CTLCOLOR* (system
// colours), WM_NCHITTEST. Everything else, WM_SETFONT/WM_GETFONT included
// (controls keep their own font), returns 0.
#include "platform/windowing/WindowSystem.h"

#include <api/gdi.h>

#include <cstring>

using namespace bt::win;

namespace {

// The text is replaced under the mutex, but the shell hears of it only after the lock is gone, so
// whether the window is top-level is noted while w can still be used. Null text is stored as an
// empty string and still counts as success.
LRESULT setText(HWND hwnd, LPCWSTR text)
{
    bool topLevel = false;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(hwnd);
        if (!w) {
            return FALSE;
        }
        w->text = text ? std::u16string(text) : std::u16string();
        topLevel = !w->parent;
    }
    if (topLevel) {
        notifyShell(ShellEvent::TitleChanged, hwnd);
    }
    return TRUE;
}

// The capacity counts characters and includes the terminator; the result leaves it out. With
// "Hello" and a capacity of 4, three characters are copied, the terminator goes to index 3 and 3
// is returned.
LRESULT getText(HWND hwnd, WPARAM capacity, LPWSTR buffer)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.find(hwnd);
    if (!w || !buffer || capacity == 0) {
        return 0;
    }
    // A capacity of zero has already returned, so the subtraction cannot wrap round.
    const size_t n = std::min<size_t>(capacity - 1, w->text.size());
    std::memcpy(buffer, w->text.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// The terminator is not counted, so a caller sizing a buffer for WM_GETTEXT has to add one.
LRESULT textLength(HWND hwnd)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.find(hwnd);
    return w ? static_cast<LRESULT>(w->text.size()) : 0;
}

// Brush and client rectangle are copied out under the mutex, so the drawing itself runs without
// it. The result is 1 only if the background was filled; a class without a brush gives 0, which
// tells the caller that nothing was erased.
LRESULT eraseBackground(HWND hwnd, HDC dc)
{
    HBRUSH brush = nullptr;
    RECT client{};
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(hwnd);
        if (!w) {
            return 0;
        }
        brush = w->cls->info.hbrBackground;
        client = clientRectOf(*w);
    }
    if (!brush) {
        return 0;
    }
    FillRect(dc, &client, brush);
    return 1;
}

// Only the flags are read from wp; size and position come from the window as it is now. WM_MOVE
// reports the client origin, not the window corner: with rect.left 10 and a frame of 2 it sends x
// = 12.
void positionChanged(HWND hwnd, const WINDOWPOS* wp)
{
    if (!wp) {
        return;
    }
    RECT client{};
    POINT origin{};
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(hwnd);
        if (!w) {
            return;
        }
        client = clientRectOf(*w);
        const int b = frameWidth(*w);
        origin = POINT{w->rect.left + b, w->rect.top + b};
    }
    if (!(wp->flags & SWP_NOSIZE)) {
        sendTo(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    if (!(wp->flags & SWP_NOMOVE)) {
        // Negative positions travel as their low 16 bits: -5 becomes 0xFFFB, which reads as -5
        // again when taken as a signed 16-bit value.
        sendTo(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
}

// Focus that already lies in the window or a descendant is left alone, so activating a dialog does
// not pull the focus away from the control that has it.
void activated(HWND hwnd, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        return;
    }
    HWND focus = GetFocus();
    if (focus == hwnd || (focus && IsChild(hwnd, focus))) {
        return;
    }
    SetFocus(hwnd);
}

// Text and background colour are set in the DC, and the brush returned is of the same colour as
// that background, so text cells blend with the area the control fills.
LRESULT controlColour(UINT msg, HDC dc)
{
    const bool isStatic = msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORBTN;
    SetTextColor(dc, GetSysColor(isStatic ? COLOR_STATICTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(isStatic ? COLOR_STATIC : COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(isStatic ? COLOR_STATIC : COLOR_WINDOW));
}

}  // namespace

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: return setText(hWnd, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return getText(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: return textLength(hWnd);
    case WM_PAINT: {
        // Nothing is drawn between the two calls; the pair is there because an update region left
        // invalid would bring WM_PAINT back again and again.
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps)) {
            EndPaint(hWnd, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND: return eraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_WINDOWPOSCHANGED: positionChanged(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_ACTIVATE: activated(hWnd, wParam); return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_CANCELMODE:
        // A capture held by another window is not this window's to drop.
        if (GetCapture() == hWnd) {
            ReleaseCapture();
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return controlColour(Msg, reinterpret_cast<HDC>(wParam));
    case WM_NCHITTEST: return HTCLIENT;
    default: return 0;
    }
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}
