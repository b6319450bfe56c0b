// Region.h: a set of pixels as disjoint rectangles, in one coordinate space.
//
// Windowing computes visible and invalid regions with it; graphics clips to it.
#pragma once

#include "platform/graphics/RectList.h"
#include "platform/host/Framebuffer.h"

namespace bt::gfx {

using host::PixelRect;

class Region {
public:
    Region() = default;
    explicit Region(const PixelRect& rect);

    bool empty() const { return m_rects.empty(); }
    const RectList& rects() const { return m_rects; }  // disjoint
    PixelRect bounds() const;
    bool contains(int x, int y) const;

    void unite(const PixelRect& rect);
    void unite(const Region& other);
    void subtract(const PixelRect& rect);
    void intersect(const PixelRect& rect);
    void intersect(const Region& other);
    void offset(int dx, int dy);
    void clear() { m_rects.clear(); }

private:
    RectList m_rects;
};

}  // namespace bt::gfx
