// Canvas.h: the pixel primitives every drawing call ends in.
//
// A Canvas is a view of 32-bit 0x00RRGGBB pixels (the framebuffer or a
// bitmap) plus the clip region in the view's own pixels. Each primitive
// clips, writes and grows the dirty bounds; callers hold whatever lock the
// pixels need. Device-context state (origins, objects, colours) lives above.
#pragma once

#include "platform/graphics/Region.h"

#include <cstddef>
#include <cstdint>

namespace bt::gfx {

// Rows may run downwards (stride > 0) or upwards in memory (bottom-up DIBs).
struct PixelView {
    uint32_t* base = nullptr;  // row 0
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // in pixels

    uint32_t* row(int y) const { return base + stride * y; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

enum class RasterOp { Copy, Invert, XorColor };

class Canvas {
public:
    // `clip` is intersected with the view's bounds.
    Canvas(const PixelView& view, const Region& clip);

    const PixelView& view() const { return m_view; }
    const Region& clip() const { return m_clip; }
    const PixelRect& dirty() const { return m_dirty; }

    void fillRect(const PixelRect& rect, uint32_t rgb, RasterOp op = RasterOp::Copy);
    void setPixel(int x, int y, uint32_t rgb);
    // Bresenham from (x0, y0) towards (x1, y1), the end point excluded. A pen
    // wider than one pixel stamps a width x width square centred on each point;
    // a dash pattern switches the pen off on every fourth run of three pixels.
    void line(int x0, int y0, int x1, int y1, uint32_t rgb, int width, bool dashed);
    // Copies src (its pixels from sx, sy) to dx, dy; src may be this view.
    void blit(const PixelView& src, int sx, int sy, int dx, int dy, int w, int h);
    // Nearest-neighbour scaling of the src rectangle onto the dst rectangle.
    void stretch(const PixelView& src, const PixelRect& srcRect, const PixelRect& dstRect);
    // Blends rgb over the canvas with 8-bit coverage (glyphs).
    void drawCoverage(const uint8_t* coverage, int pitch, int w, int h, int x, int y, uint32_t rgb);
    // Blends 0xAARRGGBB pixels (straight alpha) scaled to dst (icons).
    void drawArgb(const uint32_t* argb, int srcW, int srcH, const PixelRect& dst);

    // Unclipped read inside the view; false outside it.
    bool pixel(int x, int y, uint32_t& rgb) const;

private:
    void touch(const PixelRect& rect);

    PixelView m_view;
    Region m_clip;
    PixelRect m_dirty;
};

uint32_t blendPixel(uint32_t dst, uint32_t src, unsigned alpha);

}  // namespace bt::gfx
