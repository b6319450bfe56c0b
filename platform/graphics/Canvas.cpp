// Canvas.cpp: clipped fills, lines, blits and blends on 32-bit pixels.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace bt::gfx {

namespace {

// Disjoint inputs give an inverted rectangle: 0..10 against 20..30 yields left 20, right 10.
// Callers must test empty() before using it.
PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The addresses rows y .. y+h-1, columns x .. x+w-1 of a view span (rows may run upwards).
std::pair<std::uintptr_t, std::uintptr_t> memoryOf(const PixelView& v, int x, int y, int w, int h)
{
    const auto first = reinterpret_cast<std::uintptr_t>(v.row(y) + x);
    const auto last = reinterpret_cast<std::uintptr_t>(v.row(y + h - 1) + x);
    // With upward rows the last row has the lowest address, hence min and max; the end is
    // exclusive.
    return {std::min(first, last), std::max(first, last) + static_cast<std::uintptr_t>(w) * sizeof(uint32_t)};
}

bool overlap(const std::pair<std::uintptr_t, std::uintptr_t>& a, const std::pair<std::uintptr_t, std::uintptr_t>& b)
{
    return a.first < b.second && b.first < a.second;
}

}  // namespace

// The ends are exact: alpha 255 or more gives src, 0 leaves dst untouched. In between, the top
// byte comes out zero.
uint32_t blendPixel(uint32_t dst, uint32_t src, unsigned alpha)
{
    if (alpha >= 255) {
        return src & 0xFFFFFFu;
    }
    if (alpha == 0) {
        return dst;
    }
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned d = (dst >> shift) & 0xFF;
        const unsigned s = (src >> shift) & 0xFF;
        // Adding 127 rounds to nearest: s 255 over d 0 at alpha 128 is 32767 / 255 = 128. The
        // result cannot exceed 255, so no channel spills into the next.
        const unsigned v = (s * alpha + d * (255 - alpha) + 127) / 255;
        out |= v << shift;
    }
    return out;
}

Canvas::Canvas(const PixelView& view, const Region& clip) : m_view(view), m_clip(clip)
{
    // The clipped primitives do no bounds checks of their own and rely on this.
    m_clip.intersect(PixelRect{0, 0, view.width, view.height});
}

// Keeps one bounding box: 0..10 and 90..100 become 0..100. Empty bounds are replaced, not merged,
// or their coordinates would stretch the box.
void Canvas::touch(const PixelRect& rect)
{
    if (rect.empty()) {
        return;
    }
    if (m_dirty.empty()) {
        m_dirty = rect;
        return;
    }
    m_dirty.left = std::min(m_dirty.left, rect.left);
    m_dirty.top = std::min(m_dirty.top, rect.top);
    m_dirty.right = std::max(m_dirty.right, rect.right);
    m_dirty.bottom = std::max(m_dirty.bottom, rect.bottom);
}

void Canvas::fillRect(const PixelRect& rect, uint32_t rgb, RasterOp op)
{
    if (rect.empty()) {
        return;
    }
    for (const PixelRect& c : m_clip.rects()) {
        const PixelRect r = intersection(rect, c);
        if (r.empty()) {
            continue;
        }
        if (op == RasterOp::Copy) {
            // One row filled, the others copied from it: libc's copy is wide, a fill loop is not.
            uint32_t* first = m_view.row(r.top) + r.left;
            const auto width = static_cast<std::size_t>(r.right - r.left);
            std::fill_n(first, width, rgb);
            for (int y = r.top + 1; y < r.bottom; ++y) {
                std::memcpy(m_view.row(y) + r.left, first, width * sizeof(uint32_t));
            }
        } else {
            // Inverting is XOR with white.
            const uint32_t mask = op == RasterOp::Invert ? 0xFFFFFFu : rgb;
            for (int y = r.top; y < r.bottom; ++y) {
                uint32_t* p = m_view.row(y);
                std::for_each(p + r.left, p + r.right, [mask](uint32_t& q) { q = (q ^ mask) & 0xFFFFFFu; });
            }
        }
        touch(r);
    }
}

void Canvas::setPixel(int x, int y, uint32_t rgb)
{
    if (m_clip.contains(x, y)) {
        m_view.row(y)[x] = rgb;
        touch({x, y, x + 1, y + 1});
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, uint32_t rgb, int width, bool dashed)
{
    const int dx = std::abs(x1 - x0);
    // Kept negative, so that err holds both axes' error in one sum. From (0,0) to (3,1), err
    // starts at 2 and the points drawn are (0,0), (1,0) and (2,1).
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const int w = std::max(width, 1);
    // Width 3 covers x-1 to x+1; an even width leans up and left, so 4 covers x-2 to x+1.
    const int back = w / 2;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    for (int step = 0; x != x1 || y != y1; ++step) {
        // Steps 0 to 8 draw, 9 to 11 are skipped, and 12 starts the next dash.
        if (!dashed || (step / 3) % 4 != 3) {
            if (w == 1) {
                setPixel(x, y, rgb);
            } else {
                fillRect({x - back, y - back, x - back + w, y - back + w}, rgb);
            }
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Canvas::blit(const PixelView& src, int sx, int sy, int dx, int dy, int w, int h)
{
    // Keep the copy inside the source; what lies outside it is left alone.
    if (sx < 0) {
        // Source and target shift together: sx -5, dx 10, w 20 become sx 0, dx 15, w 15.
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, src.width - sx);
    h = std::min(h, src.height - sy);
    if (w <= 0 || h <= 0) {
        return;
    }
    // DIB sections may carry alpha bytes; the screen format has none.
    const auto opaque = [](uint32_t p) { return p & 0xFFFFFFu; };
    const PixelRect target{dx, dy, dx + w, dy + h};
    // Within one buffer the rows may overlap: copy out first. A bitmap onto
    // another (the usual case) goes straight across, with no buffer the size of the bitmap.
    std::vector<uint32_t> copy;
    // The height test comes first so that memoryOf is not asked for row -1. Comparing with the
    // whole view may report an overlap that clipping rules out, which costs only a copy.
    if (m_view.height <= 0 || overlap(memoryOf(src, sx, sy, w, h), memoryOf(m_view, 0, 0, m_view.width, m_view.height))) {
        copy.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const uint32_t* from = src.row(sy + y) + sx;
            std::transform(from, from + w, copy.begin() + static_cast<std::ptrdiff_t>(y) * w, opaque);
        }
    }
    for (const PixelRect& c : m_clip.rects()) {
        const PixelRect r = intersection(target, c);
        if (r.empty()) {
            continue;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* to = m_view.row(y) + r.left;
            // w and h are positive here, so an empty buffer can only mean the direct path.
            if (copy.empty()) {
                const uint32_t* from = src.row(sy + y - dy) + sx + (r.left - dx);
                std::transform(from, from + (r.right - r.left), to, opaque);
            } else {
                const uint32_t* from = copy.data() + static_cast<std::ptrdiff_t>(y - dy) * w + (r.left - dx);
                std::copy_n(from, r.right - r.left, to);
            }
        }
        touch(r);
    }
}

// Target pixels whose sample falls outside src turn black, unlike in blit, which leaves them
// alone. An empty or inverted rectangle draws nothing, so there is no mirroring.
void Canvas::stretch(const PixelView& src, const PixelRect& srcRect, const PixelRect& dstRect)
{
    const int dw = dstRect.right - dstRect.left;
    const int dh = dstRect.bottom - dstRect.top;
    const int sw = srcRect.right - srcRect.left;
    const int sh = srcRect.bottom - srcRect.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    // All sampling ends before blit writes, so src may be this canvas's own view.
    std::vector<uint32_t> copy(static_cast<std::size_t>(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        // Rounds down: 2 source rows over 4 target rows give 0, 0, 1, 1. The product is taken in
        // long long because it can exceed an int.
        const int syy = srcRect.top + static_cast<int>(static_cast<long long>(y) * sh / dh);
        for (int x = 0; x < dw; ++x) {
            const int sxx = srcRect.left + static_cast<int>(static_cast<long long>(x) * sw / dw);
            uint32_t v = 0;
            if (src.contains(sxx, syy)) {
                v = src.row(syy)[sxx];
            }
            copy[static_cast<std::size_t>(y) * dw + x] = v;
        }
    }
    const PixelView scaled{copy.data(), dw, dh, dw};
    blit(scaled, 0, 0, dstRect.left, dstRect.top, dw, dh);
}

// Coverage holds one byte per pixel, with rows pitch bytes apart; 0 keeps the canvas pixel and 255
// replaces it with rgb.
void Canvas::drawCoverage(const uint8_t* coverage, int pitch, int w, int h, int x, int y, uint32_t rgb)
{
    const PixelRect target{x, y, x + w, y + h};
    for (const PixelRect& c : m_clip.rects()) {
        const PixelRect r = intersection(target, c);
        if (r.empty()) {
            continue;
        }
        for (int yy = r.top; yy < r.bottom; ++yy) {
            // Offsets count from the unclipped x and y, so a partly clipped glyph keeps its shape
            // in place.
            const uint8_t* cov = coverage + static_cast<std::ptrdiff_t>(yy - y) * pitch;
            uint32_t* p = m_view.row(yy);
            for (int xx = r.left; xx < r.right; ++xx) {
                p[xx] = blendPixel(p[xx], rgb, cov[xx - x]);
            }
        }
        touch(r);
    }
}

// Source rows are packed with no padding, srcW pixels each. Blending reads the canvas, so a pixel
// in two clip rectangles would be blended twice.
void Canvas::drawArgb(const uint32_t* argb, int srcW, int srcH, const PixelRect& dst)
{
    const int dw = dst.right - dst.left;
    const int dh = dst.bottom - dst.top;
    if (dw <= 0 || dh <= 0 || srcW <= 0 || srcH <= 0) {
        return;
    }
    for (const PixelRect& c : m_clip.rects()) {
        const PixelRect r = intersection(dst, c);
        if (r.empty()) {
            continue;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            // Measured from dst, not from the clipped part, so a partial redraw picks the same
            // source pixels as a full one.
            const int sy = static_cast<int>(static_cast<long long>(y - dst.top) * srcH / dh);
            uint32_t* p = m_view.row(y);
            for (int x = r.left; x < r.right; ++x) {
                const int sx = static_cast<int>(static_cast<long long>(x - dst.left) * srcW / dw);
                const uint32_t s = argb[static_cast<std::size_t>(sy) * srcW + sx];
                p[x] = blendPixel(p[x], s, s >> 24);
            }
        }
        touch(r);
    }
}

// Leaves rgb unchanged when it returns false.
bool Canvas::pixel(int x, int y, uint32_t& rgb) const
{
    if (!m_view.contains(x, y)) {
        return false;
    }
    rgb = m_view.row(y)[x] & 0xFFFFFFu;
    return true;
}

}  // namespace bt::gfx
