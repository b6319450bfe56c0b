// Region.cpp: region arithmetic on lists of disjoint rectangles.
//
// Regions here stay small (a window's visible part, a few clip rectangles),
// so plain rectangle splitting beats a banded representation.
#include "platform/graphics/Region.h"

#include <algorithm>

namespace bt::gfx {

namespace {

// Keeps a region as a list of rectangles that never overlap. Adding and subtracting both cut
// rectangles into the pieces that lie outside another, while intersecting keeps the overlaps of
// pairs. Operations that shrink the region build a new list and move it in, so the old one is
// never changed while it is being read.
PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Appends the parts of `rect` outside `cut` (at most four) to `out`.
void appendDifference(const PixelRect& rect, const PixelRect& cut, RectList& out)
{
    const PixelRect inside = intersection(rect, cut);
    // Rectangles that do not meet give an inverted intersection, which empty() has to report as
    // empty; `rect` then survives whole.
    if (inside.empty()) {
        out.push_back(rect);
        return;
    }
    // The strips above and below take the full width, and those at the sides only the rows
    // between, so the pieces cannot overlap. Cutting 3,3-6,6 out of 0,0-10,10 leaves 0,0-10,3,
    // then 0,6-10,10, 0,3-3,6 and 6,3-10,6.
    if (rect.top < inside.top) {
        out.push_back({rect.left, rect.top, rect.right, inside.top});
    }
    if (inside.bottom < rect.bottom) {
        out.push_back({rect.left, inside.bottom, rect.right, rect.bottom});
    }
    if (rect.left < inside.left) {
        out.push_back({rect.left, inside.top, inside.left, inside.bottom});
    }
    if (inside.right < rect.right) {
        out.push_back({inside.right, inside.top, rect.right, inside.bottom});
    }
}

}  // namespace

Region::Region(const PixelRect& rect)
{
    if (!rect.empty()) {
        m_rects.push_back(rect);
    }
}

PixelRect Region::bounds() const
{
    if (m_rects.empty()) {
        return {};
    }
    PixelRect box = m_rects.front();
    for (const PixelRect& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

bool Region::contains(int x, int y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [x, y](const PixelRect& r) {
        // Right and bottom edges are exclusive, so a point on an edge shared by two rectangles
        // belongs to just one.
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

void Region::unite(const PixelRect& rect)
{
    if (rect.empty()) {
        return;
    }
    // Add only the parts not already covered, so the list stays disjoint.
    RectList pieces;
    pieces.push_back(rect);
    // Each pass cuts one existing rectangle out of what remains of the new one. Nothing left means
    // that it was already covered.
    for (const PixelRect& existing : m_rects) {
        RectList next;
        for (const PixelRect& piece : pieces) {
            appendDifference(piece, existing, next);
        }
        pieces = std::move(next);
        if (pieces.empty()) {
            return;
        }
    }
    m_rects.append(pieces);
}

void Region::unite(const Region& other)
{
    for (const PixelRect& r : other.m_rects) {
        unite(r);
    }
}

void Region::subtract(const PixelRect& rect)
{
    if (rect.empty()) {
        return;
    }
    RectList next;
    for (const PixelRect& r : m_rects) {
        appendDifference(r, rect, next);
    }
    m_rects = std::move(next);
}

void Region::intersect(const PixelRect& rect)
{
    RectList next;
    for (const PixelRect& r : m_rects) {
        const PixelRect piece = intersection(r, rect);
        if (!piece.empty()) {
            next.push_back(piece);
        }
    }
    m_rects = std::move(next);
}

void Region::intersect(const Region& other)
{
    RectList next;
    for (const PixelRect& a : m_rects) {
        // Both lists are disjoint, so the overlaps of their pairs are disjoint too and need no
        // further splitting.
        for (const PixelRect& b : other.m_rects) {
            const PixelRect piece = intersection(a, b);
            if (!piece.empty()) {
                next.push_back(piece);
            }
        }
    }
    m_rects = std::move(next);
}

void Region::offset(int dx, int dy)
{
    // Moving all rectangles by the same amount keeps them disjoint, so they can be changed in
    // place.
    for (PixelRect& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

}  // namespace bt::gfx
