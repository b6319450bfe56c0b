// PaintApi.cpp: update regions and the DCs the program paints through.
//
// BeginPaint hands out a DC clipped to the update region within the visible
// region, so a repaint touches (and the host presents) only what was invalid.
// The one non-client element, WS_BORDER's 1-pixel frame, is drawn here when
// the window was shown, moved or uncovered.
#include "platform/windowing/WindowSystem.h"

#include "platform/graphics/WindowSurface.h"

#include <api/gdi.h>

using namespace bt::win;

namespace {

// The DC is first taken off the window system's books under the mutex; the graphics side then
// releases it with the mutex let go.
int releaseLiveDc(HDC dc)
{
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        closeWindowDc(dc);
    }
    return bt::gfx::releaseWindowDC(dc);
}

void drawFrame(HDC dc, SIZE size)
{
    const RECT r{0, 0, size.cx, size.cy};
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    // A null window marks every top-level window whole, frames and visible children included, and
    // ignores the rectangle.
    if (!hWnd) {
        for (Window* top : sys.topLevels()) {
            invalidateWhole(*top);
        }
        return TRUE;
    }
    Window* w = sys.findOrFail(hWnd);
    if (!w) {
        return FALSE;
    }
    const RECT r = lpRect ? *lpRect : clientRectOf(*w);
    invalidateClient(*w, Region(toPixelRect(r)), bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w) {
        return FALSE;
    }
    if (lpRect) {
        w->invalid.subtract(toPixelRect(*lpRect));
    } else {
        w->invalid.clear();
        w->frameDirty = false;
    }
    // The erase request is dropped only once nothing is left invalid. Validating a rectangle
    // leaves frameDirty alone, so a window with a dirty frame still gets a WM_PAINT.
    if (w->invalid.empty()) {
        w->eraseNeeded = false;
    }
    return TRUE;
}

// Sends WM_PAINT directly instead of waiting for the queue to run dry. The need is worked out
// under the mutex and the message sent after it is released, because the procedure will call
// BeginPaint, which locks it.
BOOL UpdateWindow(HWND hWnd)
{
    bool needs = false;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        needs = visibleChain(*w) && windowNeedsPaint(*w);
    }
    if (needs) {
        sendTo(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (flags & RDW_INVALIDATE) {
        InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) ? TRUE : FALSE);
    }
    if (flags & RDW_VALIDATE) {
        ValidateRect(hWnd, lprcUpdate);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hWnd);
        if (flags & RDW_ALLCHILDREN) {
            for (HWND c = GetWindow(hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                // Children are only brought up to date here, not invalidated again; the flags
                // passed on carry the walk down to their own children.
                RedrawWindow(c, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
        }
    }
    return TRUE;
}

// Takes the window's pending damage in one locked step, then draws the frame and asks for the
// erase unlocked. An invalidation made while those run is therefore kept for a later WM_PAINT.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HDC dc = nullptr;
    HDC frameDc = nullptr;
    SIZE frameSize{};
    RECT bounds{};
    bool erase = false;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hwnd);
        if (!w) {
            return nullptr;
        }
        Region update = std::move(w->invalid);
        // A moved-from region has no promised content, so it is emptied explicitly; otherwise the
        // window might go on asking for paint.
        w->invalid.clear();
        // The bounds are read before the region is moved into the client DC below. They stay empty
        // when only the frame was dirty.
        bounds = update.empty() ? RECT{} : toRect(update.bounds());
        erase = w->eraseNeeded;
        if (w->frameDirty && frameWidth(*w) > 0) {
            const RECT whole = windowRectOnScreen(*w);
            // The frame surrounds the whole window, not the client area: a window from (10,20) to
            // (110,70) gives 100 by 50.
            frameSize = SIZE{whole.right - whole.left, whole.bottom - whole.top};
            frameDc = openWindowDc(*w, DcPart::Frame);
        }
        w->eraseNeeded = false;
        w->frameDirty = false;
        dc = openWindowDc(*w, DcPart::Client, std::move(update));
    }
    if (frameDc) {
        drawFrame(frameDc, frameSize);
        releaseLiveDc(frameDc);
    }
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->rcPaint = bounds;
    lpPaint->fErase = FALSE;
    if (erase && dc) {
        // A nonzero answer means the procedure erased the background, so fErase tells the program
        // to erase only when the answer was zero.
        lpPaint->fErase = sendTo(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint || !lpPaint->hdc) {
        return FALSE;
    }
    if (bt::host::accessibilityActive()) {
        askAccessibleValue(hWnd);
    }
    return releaseLiveDc(lpPaint->hdc) ? TRUE : FALSE;
}

// Unlike BeginPaint, this leaves the invalid region and erase flag untouched, so a pending
// WM_PAINT still comes. A null window gives a DC for the screen.
HDC GetDC(HWND hWnd)
{
    if (!hWnd) {
        return bt::gfx::createScreenDC();
    }
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    const Window* w = sys.findOrFail(hWnd);
    return w ? openWindowDc(*w, DcPart::Client) : nullptr;
}

int ReleaseDC(HWND, HDC hDC)
{
    return hDC ? releaseLiveDc(hDC) : 0;
}
