// WindowPlacement.cpp: position, size, z-order and visibility, and the
// coordinate conversions. What a move or hide uncovers is invalidated in the
// windows beneath; a window that moves, resizes, shows or changes its z-order
// repaints whole.
#include "platform/windowing/WindowSystem.h"

#include <algorithm>

using namespace bt::win;

namespace {

// Owned windows stay in front of their owners: those found behind their owner
// move to just in front of it, in their order. Returns the ones that moved.
std::vector<Window*> keepOwnedInFront(std::vector<Window*>& tops)
{
    // The list runs from front to back, so a larger index means further behind.
    std::vector<Window*> moved;
    for (size_t i = 0; i < tops.size();) {
        Window& owner = *tops[i];
        std::vector<Window*> behind;
        // Only windows after the owner are examined; those before it are already in front.
        for (size_t j = i + 1; j < tops.size(); ++j) {
            if (ownedBy(*tops[j], owner)) {
                behind.push_back(tops[j]);
            }
        }
        // The index advances only once nothing owned is left behind the window at i. Given A, then
        // B owned by A, then C owned by B, the list ends as C, B, A.
        if (behind.empty()) {
            ++i;
            continue;
        }
        std::erase_if(tops, [&](Window* t) { return std::ranges::find(behind, t) != behind.end(); });
        // Everything erased stood after i, so the owner is still at i, and inserting there puts
        // the moved windows directly before it.
        tops.insert(tops.begin() + static_cast<std::ptrdiff_t>(i), behind.begin(), behind.end());
        moved.insert(moved.end(), behind.begin(), behind.end());
        // Look again from here: the moved windows may own one another.
    }
    return moved;
}

// Takes the window out of its sibling list and puts it back exactly once on each path, front of
// the list being the top. The caller must hold the mutex, since the list and the style bits change
// here.
void placeInZOrder(WindowSystem& sys, Window& w, HWND after)
{
    auto& siblings = sys.siblingsOf(w);
    // Removed before any position is computed, so later iterators refer to the list without it. A
    // window named as its own reference is then not found and takes the default place at the end.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &w), siblings.end());
    const bool topLevel = !w.parent;
    // Only these two values change the topmost bit, and only for top-level windows. The bit must
    // be settled before the band is computed below.
    if (topLevel && after == HWND_TOPMOST) {
        w.exStyle |= WS_EX_TOPMOST;
    } else if (topLevel && after == HWND_NOTOPMOST) {
        w.exStyle &= ~WS_EX_TOPMOST;
    }
    // The frontmost position this window may take. With two topmost windows ahead of a normal one,
    // a normal window gets index 2, while a topmost window or a child gets index 0.
    auto firstAllowed = siblings.begin();
    if (topLevel && !(w.exStyle & WS_EX_TOPMOST)) {
        while (firstAllowed != siblings.end() && ((*firstAllowed)->exStyle & WS_EX_TOPMOST)) {
            ++firstAllowed;
        }
    }
    if (after == HWND_BOTTOM) {
        siblings.push_back(&w);
        return;
    }
    if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        Window* ref = sys.find(after);
        auto it = std::find(siblings.begin(), siblings.end(), ref);
        if (it != siblings.end()) {
            // Goes just behind the reference, but not into the topmost band: behind the first of
            // two topmost windows would be index 1, and the limit raises that to 2 for a normal
            // window.
            siblings.insert(std::max(firstAllowed, it + 1), &w);
            return;
        }
    }
    // Serves HWND_TOP and the two topmost values, and also a reference that is not among the
    // siblings.
    siblings.insert(firstAllowed, &w);
}

// Repaints what lay under the window's former place. The rectangle must have been taken in screen
// coordinates before the window was changed.
void exposeOld(Window& w, const RECT& oldScreen)
{
    if (w.parent) {
        // The parent is invalidated in its own client coordinates: with its client origin at x =
        // 100, a left edge at 130 on the screen becomes 30.
        const POINT o = clientOriginOnScreen(*w.parent);
        invalidateClient(*w.parent,
                         Region(PixelRect{oldScreen.left - o.x, oldScreen.top - o.y, oldScreen.right - o.x,
                                          oldScreen.bottom - o.y}),
                         true, Reach::Uncovered);
    } else {
        exposeScreen(toPixelRect(oldScreen), &w);
    }
}

}  // namespace

// Works in stages: complete the request under the mutex, let the window amend it through
// WM_WINDOWPOSCHANGING, apply it under the mutex, then send the notifications with the mutex
// released.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    auto& sys = WindowSystem::instance();
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, std::max(0, cx), std::max(0, cy), uFlags};
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        // Unused coordinates are replaced by the current ones, so the message handler sees real
        // numbers and the later stage can take the rectangle from wp alone.
        if (wp.flags & SWP_NOMOVE) { wp.x = w->rect.left; wp.y = w->rect.top; }
        if (wp.flags & SWP_NOSIZE) { wp.cx = w->rect.right - w->rect.left; wp.cy = w->rect.bottom - w->rect.top; }
    }
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        sendTo(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    }
    bool shown = false, hidden = false, topLevel = false, wasActive = false;
    {
        std::lock_guard lock(sys.mutex());
        // Looked up afresh, because the handler may have destroyed the window while the mutex was
        // free. That still counts as success.
        Window* w = sys.find(hWnd);
        if (!w) {
            return TRUE;
        }
        topLevel = !w->parent;
        // Visibility and screen rectangle are captured before the record changes; afterwards the
        // uncovered area could no longer be worked out.
        const bool wasVisible = visibleChain(*w);
        const RECT oldScreen = windowRectOnScreen(*w);
        // The size is clamped again because the handler can write to wp: x = 10 with cx = -5 gives
        // an empty width with both edges at 10.
        const RECT next{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
        const bool moved = next.left != w->rect.left || next.top != w->rect.top;
        const bool sized = (next.right - next.left) != (w->rect.right - w->rect.left) ||
                           (next.bottom - next.top) != (w->rect.bottom - w->rect.top);
        w->rect = next;
        std::vector<Window*> broughtAlong;
        if (!(wp.flags & SWP_NOZORDER)) {
            placeInZOrder(sys, *w, wp.hwndInsertAfter);
            if (topLevel) {
                broughtAlong = keepOwnedInFront(sys.topLevels());
            }
        }
        // Showing wins if both flags are set. A window already in the requested state sets neither
        // shown nor hidden, so no shell notice or activation follows.
        if ((wp.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
            w->style |= WS_VISIBLE;
            shown = true;
        } else if ((wp.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
            w->style &= ~WS_VISIBLE;
            hidden = true;
            wasActive = sys.active == hWnd;
        }
        // A z-order request counts as a change even if the window ends up where it was.
        const bool changed = moved || sized || shown || hidden || !(wp.flags & SWP_NOZORDER);
        if (changed && !(wp.flags & SWP_NOREDRAW)) {
            // The old place is exposed if the window was visible, and the window repaints if it is
            // visible now. A hide therefore does only the first, a show only the second, and a
            // move of a visible window both.
            if (wasVisible) {
                exposeOld(*w, oldScreen);
            }
            if (visibleChain(*w)) {
                invalidateWhole(*w);
            }
        }
        // Owned windows pulled forward with their owner changed z-order too, so they repaint as
        // well.
        for (Window* along : broughtAlong) {
            if ((along->style & WS_VISIBLE) && !(wp.flags & SWP_NOREDRAW)) {
                invalidateWhole(*along);
            }
        }
        if (changed) {
            refreshLiveDcs();
        }
        // Tells WM_WINDOWPOSCHANGED what really happened: a move to the same position is reported
        // with SWP_NOMOVE.
        wp.flags |= (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    }
    sendTo(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (topLevel && shown) {
        notifyShell(ShellEvent::Shown, hWnd);
        const bool activate = !(uFlags & SWP_NOACTIVATE) && !(GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
        if (activate) {
            SetActiveWindow(hWnd);
        }
    }
    if (topLevel && hidden) {
        notifyShell(ShellEvent::Hidden, hWnd);
        if (wasActive) {
            HWND next = nullptr;
            {
                std::lock_guard lock(sys.mutex());
                // The new active window is the frontmost one that is visible, enabled and allowed
                // to be active. If there is none, next stays null.
                for (Window* top : sys.topLevels()) {
                    if (top->handle != hWnd && (top->style & WS_VISIBLE) && !top->destroying &&
                        !(top->exStyle & WS_EX_NOACTIVATE) && !(top->style & WS_DISABLED)) {
                        next = top->handle;
                        break;
                    }
                }
            }
            SetActiveWindow(next);
        }
    }
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // The null insert-after handle has no effect because SWP_NOZORDER skips the z-order step.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// The result is the earlier state of the window's own WS_VISIBLE bit, not a sign of success.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    auto& sys = WindowSystem::instance();
    bool wasVisible = false;
    bool topLevel = false;
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
        topLevel = !w->parent;
    }
    const bool show = nCmdShow != SW_HIDE;
    const bool noActivate = nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE ||
                            nCmdShow == SW_SHOWMINNOACTIVE || nCmdShow == SW_MINIMIZE;
    // The shell's place is applied while the window is still hidden, so it first appears at its
    // final position.
    if (show && !wasVisible && topLevel) {
        if (const std::optional<RECT> placed = placeTopLevel(hWnd)) {
            SetWindowPos(hWnd, nullptr, placed->left, placed->top, placed->right - placed->left,
                         placed->bottom - placed->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (show != wasVisible) {
        // Sent before SetWindowPos flips WS_VISIBLE, so the handler still finds the old state.
        sendTo(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
                         (noActivate ? SWP_NOACTIVATE : 0));
    } else if (show && topLevel && !noActivate && !(GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
        // A window already visible needs no message or repaint, only activation.
        SetActiveWindow(hWnd);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hWnd)
{
    // With HWND_TOP a window that is not topmost stops just behind the topmost ones.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w || !lpRect) {
        return FALSE;
    }
    *lpRect = clientRectOf(*w);
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w || !lpRect) {
        return FALSE;
    }
    *lpRect = windowRectOnScreen(*w);
    return TRUE;
}

// A null window stands for the screen, whose origin is (0, 0). Both windows are resolved before
// any point is touched, so a failure leaves the points as they were.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    POINT from{0, 0}, to{0, 0};
    if (hWndFrom) {
        Window* w = sys.findOrFail(hWndFrom);
        if (!w) {
            return 0;
        }
        from = clientOriginOnScreen(*w);
    }
    if (hWndTo) {
        Window* w = sys.findOrFail(hWndTo);
        if (!w) {
            return 0;
        }
        to = clientOriginOnScreen(*w);
    }
    // With client origins at (100, 50) and (30, 20) the offset is (70, 30), so the point (5, 5)
    // becomes (75, 35).
    const LONG dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // An offset of zero also returns 0, so the last error is cleared to let callers tell it from a
    // failure.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    // Checked here because the result of MapWindowPoints cannot separate a failure from a zero
    // offset. A null point takes precedence when choosing the error.
    if (!lpPoint || !IsWindow(hWnd)) {
        SetLastError(lpPoint ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MapWindowPoints(hWnd, nullptr, lpPoint, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint || !IsWindow(hWnd)) {
        SetLastError(lpPoint ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The same mapping as ClientToScreen with the two windows swapped, so the offset changes sign.
    MapWindowPoints(nullptr, hWnd, lpPoint, 1);
    return TRUE;
}
