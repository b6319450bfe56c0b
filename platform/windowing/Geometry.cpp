// Geometry.cpp: where windows are on the screen, and which one is under a point.
#include "platform/windowing/WindowSystem.h"

#include <algorithm>
#include <cassert>

namespace bt::win {

namespace {

// Turns parent-relative window rectangles into screen coordinates and finds the window under a
// point. windowOriginOnScreen and clientOriginOnScreen call each other up the parent chain until a
// window without a parent ends it. hitTest picks a top-level window by these screen rectangles,
// and deepestAt descends from there. The window tree is read without locking here, so the caller
// holds the windowing mutex.
int borderOf(const Window& w)
{
    return frameWidth(w);
}

// A child's rect counts from its parent's client area: left 10 in a parent whose client area
// starts at x 100 gives 110.
POINT windowOriginOnScreen(const Window& w)
{
    POINT p{w.rect.left, w.rect.top};
    if (w.parent) {
        const POINT base = clientOriginOnScreen(*w.parent);
        p.x += base.x;
        p.y += base.y;
    }
    return p;
}

// The caller has already found the point inside w, so w is the answer when no child takes it.
// Where siblings overlap, the earlier in the list wins.
Window* deepestAt(Window& w, POINT screen)
{
    for (Window* child : w.children) {
        if (!(child->style & WS_VISIBLE) || child->destroying) {
            continue;
        }
        const RECT r = windowRectOnScreen(*child);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            // A disabled child takes the tap away from its parent without getting it.
            if (child->style & WS_DISABLED) {
                return nullptr;
            }
            return deepestAt(*child, screen);
        }
    }
    return &w;
}

}  // namespace

RECT clientRectOf(const Window& w)
{
    assert(windowingLockHeld());
    const int b = borderOf(w);
    // The border comes off both sides; a window 1 wide with a border of 1 would give -1, hence the
    // floor at 0.
    const LONG cx = std::max<LONG>(0, w.rect.right - w.rect.left - 2 * b);
    const LONG cy = std::max<LONG>(0, w.rect.bottom - w.rect.top - 2 * b);
    return RECT{0, 0, cx, cy};
}

POINT clientOriginOnScreen(const Window& w)
{
    assert(windowingLockHeld());
    POINT p = windowOriginOnScreen(w);
    p.x += borderOf(w);
    p.y += borderOf(w);
    return p;
}

RECT windowRectOnScreen(const Window& w)
{
    assert(windowingLockHeld());
    const POINT p = windowOriginOnScreen(w);
    return RECT{p.x, p.y, p.x + (w.rect.right - w.rect.left), p.y + (w.rect.bottom - w.rect.top)};
}

// One hidden or dead ancestor is enough to hide w.
bool visibleChain(const Window& w)
{
    assert(windowingLockHeld());
    for (const Window* p = &w; p; p = p->parent) {
        if (!(p->style & WS_VISIBLE) || p->dead) {
            return false;
        }
    }
    return true;
}

Window* topLevelOf(Window& w)
{
    assert(windowingLockHeld());
    Window* p = &w;
    while (p->parent) {
        p = p->parent;
    }
    return p;
}

Window* hitTest(POINT screen)
{
    assert(windowingLockHeld());
    for (Window* top : WindowSystem::instance().topLevels()) {
        if (!(top->style & WS_VISIBLE) || top->destroying) {
            continue;
        }
        const RECT r = windowRectOnScreen(*top);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            // The first window hit ends the search even when disabled, so a tap does not reach
            // what lies behind it.
            return (top->style & WS_DISABLED) ? nullptr : deepestAt(*top, screen);
        }
    }
    return nullptr;
}

PixelRect toPixelRect(const RECT& r)
{
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

RECT toRect(const PixelRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

}  // namespace bt::win
