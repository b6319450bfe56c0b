// WindowData.cpp: window text and window longs. Text goes through
// WM_SETTEXT/WM_GETTEXT so that controls can keep their own.
#include "platform/windowing/WindowSystem.h"

#include <cstring>

using namespace bt::win;

// The text is not stored here. The window's own procedure receives it through WM_SETTEXT, and the
// procedure's answer becomes the result. IsWindow has already let the mutex go when the message is
// sent.
BOOL SetWindowText(HWND hWnd, LPCWSTR lpString)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return sendTo(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A missing buffer or a size of zero or less must be caught before the write below, which
    // needs room for one character.
    if (!lpString || nMaxCount <= 0) {
        return 0;
    }
    // Terminating the buffer first leaves the caller an empty string if the window procedure
    // writes nothing.
    lpString[0] = 0;
    return static_cast<int>(sendTo(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

// Asks the window itself, so a control that keeps its own text reports the length of that text.
int GetWindowTextLength(HWND hWnd)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(sendTo(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// Negative indices name fields of the window record, and the others are byte offsets into its
// extra bytes. A result of 0 can be a stored value as well as a failure.
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w) {
        return 0;
    }
    switch (nIndex) {
    // Going through LONG sign-extends the value: a style with its top bit set, such as WS_POPUP,
    // comes back negative where LONG_PTR has 64 bits.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_ID: return w->id;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_USERDATA: return w->userData;
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : handleOf(w->owner));
    default: break;
    }
    // The sign is tested before the cast, because the sum could wrap: for -1 and 8-byte pointers
    // it would be 7 and look valid. With 12 extra bytes, offset 4 still yields a pointer (4 + 8 =
    // 12), offset 8 only a LONG, and offset 9 fails.
    if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > w->extra.size()) {
        // Offsets that fit a LONG but not a pointer still serve GetWindowLong.
        if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG) <= w->extra.size()) {
            LONG v;
            // Copied bytewise because the offset need not be aligned for a LONG.
            std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
    return v;
}

// Returns the value that was replaced, under the same lock as the write. GWL_HINSTANCE and
// GWL_HWNDPARENT have no case here, so they end in ERROR_INVALID_PARAMETER.
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w) {
        return 0;
    }
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWL_STYLE: {
        old = static_cast<LONG>(w->style);
        // Visibility changes only through ShowWindow/SetWindowPos.
        const DWORD visible = w->style & WS_VISIBLE;
        w->style = (static_cast<DWORD>(dwNewLong) & ~WS_VISIBLE) | visible;
        refreshLiveDcs();  // the frame and WS_CLIPCHILDREN shape what its DCs may draw on
        return old;
    }
    case GWL_EXSTYLE: old = static_cast<LONG>(w->exStyle); w->exStyle = static_cast<DWORD>(dwNewLong); return old;
    case GWL_ID: old = w->id; w->id = dwNewLong; return old;
    case GWL_WNDPROC:
        // A null procedure is refused and the current one stays in place.
        if (!dwNewLong) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return old;
    case GWL_USERDATA: old = w->userData; w->userData = dwNewLong; return old;
    default: break;
    }
    if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + nIndex, sizeof old);
        std::memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
        return old;
    }
    // Near the end of the extra bytes only a LONG fits, so the new value is cut to its low 32 bits
    // rather than written past the end.
    if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(LONG) <= w->extra.size()) {
        LONG prev;
        const LONG next = static_cast<LONG>(dwNewLong);
        std::memcpy(&prev, w->extra.data() + nIndex, sizeof prev);
        std::memcpy(w->extra.data() + nIndex, &next, sizeof next);
        return prev;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// Narrows the pointer-sized read. On a little-endian machine its low half is exactly the LONG
// stored at that offset.
LONG GetWindowLong(HWND hWnd, int nIndex)
{
    return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex));
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    // A LONG-sized slot of the extra bytes must not have its neighbours overwritten.
    if (nIndex >= 0) {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return 0;
        }
        // With 8 extra bytes, offsets 0 and 4 are two independent LONG slots, while offset 5 fails
        // because 5 + 4 exceeds 8.
        if (static_cast<size_t>(nIndex) + sizeof(LONG) > w->extra.size()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        LONG prev;
        std::memcpy(&prev, w->extra.data() + nIndex, sizeof prev);
        std::memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
        return prev;
    }
    // Only negative indices get here. They name whole fields, so the sign-extended value cannot
    // spill into a neighbouring slot.
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
}
