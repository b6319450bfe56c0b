// PaintApi.cpp: update regions and the DCs the program paints through.
//
// BeginPaint hands out a DC clipped to the update region within the visible
// region, so a repaint touches (and the host presents) only what was invalid.
// The one non-client element, WS_BORDER's 1-pixel frame, is drawn here when
// the window was shown, moved or uncovered.
// FIXME: a DC held across a move of its window keeps its old clip and origin.
#include "WindowSystem.h"

#include "platform/graphics/WindowSurface.h"

#include <api/gdi.h>

using namespace bt::win;

namespace {

struct PaintPlan {
    bt::gfx::Region clip;
    POINT origin{};
    RECT bounds{};
    bool erase = false;
    bool frame = false;
    bt::gfx::Region frameClip;
    POINT frameOrigin{};
    SIZE frameSize{};
};

void drawFrame(const PaintPlan& plan)
{
    HDC dc = bt::gfx::createWindowDC(plan.frameClip, plan.frameOrigin.x, plan.frameOrigin.y);
    if (!dc) {
        return;
    }
    const RECT r{0, 0, plan.frameSize.cx, plan.frameSize.cy};
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    bt::gfx::releaseWindowDC(dc);
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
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

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    // FIXME: region handles are not decoded; any region invalidates the whole client area.
    (void)hRgn;
    return InvalidateRect(hWnd, nullptr, bErase);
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
    if (w->invalid.empty()) {
        w->eraseNeeded = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w) {
        return FALSE;
    }
    if (lpRect) {
        *lpRect = w->invalid.empty() ? RECT{} : toRect(w->invalid.bounds());
    }
    return w->invalid.empty() ? FALSE : TRUE;
}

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
                RedrawWindow(c, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
        }
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PaintPlan plan;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hwnd);
        if (!w) {
            return nullptr;
        }
        Region update = w->invalid;
        plan.bounds = update.empty() ? RECT{} : toRect(update.bounds());
        plan.erase = w->eraseNeeded;
        plan.frame = w->frameDirty && frameWidth(*w) > 0;
        w->invalid.clear();
        w->eraseNeeded = false;
        w->frameDirty = false;
        plan.origin = clientOriginOnScreen(*w);
        update.offset(plan.origin.x, plan.origin.y);
        plan.clip = visibleRegion(*w, Area::Client);
        plan.clip.intersect(update);
        if (plan.frame) {
            const RECT whole = windowRectOnScreen(*w);
            plan.frameClip = visibleRegion(*w, Area::Whole);
            const RECT c = clientRectOf(*w);
            plan.frameClip.subtract(PixelRect{plan.origin.x, plan.origin.y, plan.origin.x + c.right, plan.origin.y + c.bottom});
            plan.frameOrigin = POINT{whole.left, whole.top};
            plan.frameSize = SIZE{whole.right - whole.left, whole.bottom - whole.top};
        }
    }
    if (plan.frame && !plan.frameClip.empty()) {
        drawFrame(plan);
    }
    HDC dc = bt::gfx::createWindowDC(plan.clip, plan.origin.x, plan.origin.y);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->rcPaint = plan.bounds;
    lpPaint->fErase = FALSE;
    if (plan.erase && dc) {
        lpPaint->fErase = sendTo(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint || !lpPaint->hdc) {
        return FALSE;
    }
    return bt::gfx::releaseWindowDC(lpPaint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hWnd)
{
    if (!hWnd) {
        return bt::gfx::createScreenDC();
    }
    Region clip;
    POINT origin{};
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return nullptr;
        }
        clip = visibleRegion(*w, Area::Client);
        origin = clientOriginOnScreen(*w);
    }
    return bt::gfx::createWindowDC(clip, origin.x, origin.y);
}

int ReleaseDC(HWND, HDC hDC)
{
    return hDC ? bt::gfx::releaseWindowDC(hDC) : 0;
}
