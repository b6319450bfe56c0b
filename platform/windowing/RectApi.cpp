// RectApi.cpp: rectangle arithmetic. Right and bottom edges are exclusive; a
// rectangle with no width or no height is empty.
#include <api/user.h>

#include <algorithm>

namespace {

bool empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc) {
        return FALSE;
    }
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

// Each edge moves outward, so the width grows by twice dx. Negative values shrink it and may cross
// the edges: 0 to 10 with dx -6 becomes 6 to 4, which counts as empty.
BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) {
        return FALSE;
    }
    lprc->left -= dx;
    lprc->top -= dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    // Inflating by zero changes nothing and serves as the null check; when it fails, the
    // dereferences after it are not evaluated.
    return InflateRect(lprc, 0, 0) && SetRect(lprc, lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy);
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b)
{
    if (!lprcDst || !a || !b) {
        return FALSE;
    }
    // Built in a local first, so lprcDst may be the same rectangle as a or b. Spans 0 to 10 and 10
    // to 20 only touch, giving 10 to 10, which is empty and zeroes the result.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (empty(r)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc)
{
    // A null pointer counts as an empty rectangle.
    return !lprc || empty(*lprc);
}

BOOL PtInRect(const RECT* lprc, POINT pt)
{
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}
