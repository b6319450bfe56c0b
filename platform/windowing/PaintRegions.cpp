// PaintRegions.cpp: visible and invalid regions. A window's visible region is
// what of it shows on the screen: inside every ancestor's client area, minus
// the siblings above it at each level and the top-level windows above its own,
// minus its visible children when it clips them.
#include "platform/windowing/WindowSystem.h"

#include <cassert>

namespace bt::win {

namespace {

// The list runs from topmost to bottommost, so only entries before w can cover it and the walk
// ends there. Each one removes its full rectangle, frame included.
void subtractAbove(Region& region, const std::vector<Window*>& siblings, const Window& w)
{
    for (const Window* s : siblings) {
        if (s == &w) {
            return;
        }
        if ((s->style & WS_VISIBLE) && !s->destroying) {
            region.subtract(toPixelRect(windowRectOnScreen(*s)));
        }
    }
}

// The region is in client coordinates. A part outside the client area is dropped, and if nothing
// remains neither the erase flag nor the thread's wake-up is touched.
void addToInvalid(Window& w, const Region& clientRegion, bool erase)
{
    Region clipped = clientRegion;
    clipped.intersect(toPixelRect(clientRectOf(w)));
    if (clipped.empty()) {
        return;
    }
    // Must be read before the region grows: the thread is woken only when the window goes from
    // clean to dirty, not for each further rectangle.
    const bool wasClean = !windowNeedsPaint(w);
    w.invalid.unite(clipped);
    w.eraseNeeded = w.eraseNeeded || erase;
    if (wasClean) {
        WindowSystem::instance().wakeThread(w.threadId, QS_PAINT);
    }
}

}  // namespace

// The result is in screen coordinates, and empty if the window or an ancestor is hidden.
Region visibleRegion(const Window& w, Area area)
{
    assert(windowingLockHeld());
    if (!visibleChain(w)) {
        return Region();
    }
    Region region;
    if (area == Area::Client) {
        const POINT o = clientOriginOnScreen(w);
        const RECT c = clientRectOf(w);
        region = Region(PixelRect{o.x, o.y, o.x + c.right, o.y + c.bottom});
    } else {
        region = Region(toPixelRect(windowRectOnScreen(w)));
    }
    const Window* level = &w;
    // Each step clips to the parent's client area, then removes the siblings above the current
    // level. A client area from (10,20) to (110,70) in a parent showing (0,0) to (80,60) keeps
    // (10,20) to (80,60). The loop ends with level at the top-level window, which is then compared
    // with its own peers.
    while (level->parent) {
        const Window& parent = *level->parent;
        const POINT o = clientOriginOnScreen(parent);
        const RECT c = clientRectOf(parent);
        region.intersect(PixelRect{o.x, o.y, o.x + c.right, o.y + c.bottom});
        subtractAbove(region, parent.children, *level);
        level = &parent;
    }
    subtractAbove(region, WindowSystem::instance().topLevels(), *level);
    if (w.style & WS_CLIPCHILDREN) {
        for (const Window* child : w.children) {
            if ((child->style & WS_VISIBLE) && !child->destroying) {
                region.subtract(toPixelRect(windowRectOnScreen(*child)));
            }
        }
    }
    return region;
}

// Reach::Uncovered goes into the children even when the window clips them, because their own
// pixels were hidden too. Hidden children are skipped with everything below them.
void invalidateClient(Window& w, const Region& clientRegion, bool erase, Reach reach)
{
    assert(windowingLockHeld());
    addToInvalid(w, clientRegion, erase);
    // Children share the parent's pixels unless it clips them, so they repaint too.
    if ((w.style & WS_CLIPCHILDREN) && reach == Reach::Normal) {
        return;
    }
    for (Window* child : w.children) {
        if (!(child->style & WS_VISIBLE)) {
            continue;
        }
        Region inChild = clientRegion;
        const POINT parentOrigin = clientOriginOnScreen(w);
        const POINT childOrigin = clientOriginOnScreen(*child);
        // Moves the region from the parent's client coordinates to the child's. With origins
        // (100,50) and (110,70) the shift is (-10,-20), so the point (15,25) becomes (5,5).
        inChild.offset(parentOrigin.x - childOrigin.x, parentOrigin.y - childOrigin.y);
        const int b = frameWidth(*child);
        Region probe = inChild;
        // Tests against the child's whole window, since damage may touch only its border. A 40 by
        // 30 child with a 1-pixel frame spans (-1,-1) to (39,29) in its own client coordinates.
        probe.intersect(PixelRect{-b, -b, child->rect.right - child->rect.left - b,
                                  child->rect.bottom - child->rect.top - b});
        if (probe.empty()) {
            continue;
        }
        if (b) {
            child->frameDirty = true;
        }
        invalidateClient(*child, inChild, erase, reach);
    }
}

// Descends into visible children whether or not the window clips them, and always asks for an
// erase.
void invalidateWhole(Window& w)
{
    assert(windowingLockHeld());
    if (frameWidth(w) > 0) {
        w.frameDirty = true;
    }
    addToInvalid(w, Region(toPixelRect(clientRectOf(w))), true);
    for (Window* child : w.children) {
        if (child->style & WS_VISIBLE) {
            invalidateWhole(*child);
        }
    }
    // The frame flag set above already makes the window count as dirty, so addToInvalid does not
    // wake the thread; this call does.
    if (w.frameDirty) {
        WindowSystem::instance().wakeThread(w.threadId, QS_PAINT);
    }
}

// Marks each visible top-level window the rectangle touches, even where another window still
// covers it; the visible region limits the drawing later.
void exposeScreen(const PixelRect& screenRect, const Window* except)
{
    assert(windowingLockHeld());
    if (screenRect.empty()) {
        return;
    }
    for (Window* top : WindowSystem::instance().topLevels()) {
        if (top == except || !(top->style & WS_VISIBLE) || top->destroying) {
            continue;
        }
        Region r(screenRect);
        const POINT o = clientOriginOnScreen(*top);
        const RECT whole = windowRectOnScreen(*top);
        Region probe = r;
        probe.intersect(toPixelRect(whole));
        if (probe.empty()) {
            continue;
        }
        if (frameWidth(*top) > 0) {
            top->frameDirty = true;
        }
        // From screen to client coordinates: with the client origin at (150,120), a rectangle from
        // (100,100) to (200,200) becomes (-50,-20) to (50,80), and the part outside the client
        // area is clipped off when it is added.
        r.offset(-o.x, -o.y);
        invalidateClient(*top, r, true, Reach::Uncovered);
    }
}

// A dirty frame is enough on its own: BeginPaint then draws the border and reports an empty
// rcPaint.
bool windowNeedsPaint(const Window& w)
{
    assert(windowingLockHeld());
    return !w.invalid.empty() || w.frameDirty;
}

}  // namespace bt::win
