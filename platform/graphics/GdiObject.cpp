// GdiObject.cpp: bitmap storage and font resolution.
#include "platform/graphics/GdiObject.h"

#include "platform/graphics/FontLibrary.h"

namespace bt::gfx {

// Resolves a font once, on first use, with concurrent callers waiting for the same result, and
// gives bitmaps their pixel storage and a top-down view of it.
std::shared_ptr<FontInstance> FontObject::instance()
{
    std::call_once(m_resolved, [this] { m_instance = FontLibrary::instance().resolve(logfont); });
    return m_instance;
}

BitmapObject::BitmapObject(int width, int height, int bitsPixel, bool bottomUp)
    : GdiObject(ObjectKind::Bitmap), width(width), height(height), bitsPixel(bitsPixel), bottomUp(bottomUp),
      pixels(static_cast<std::size_t>(width) * height, 0)
{
}

BitmapObject::BitmapObject(int width, int height, int bitsPixel, std::vector<uint32_t> topDownPixels)
    : GdiObject(ObjectKind::Bitmap), width(width), height(height), bitsPixel(bitsPixel), bottomUp(false),
      pixels(std::move(topDownPixels))
{
}

PixelView BitmapObject::view()
{
    if (pixels.empty()) {
        return {};
    }
    if (bottomUp) {
        // Starts at the last stored row and steps backwards: with width 4 and height 3, row 0 is
        // at pixel 8 and the stride is -4.
        return {pixels.data() + static_cast<std::ptrdiff_t>(height - 1) * width, width, height, -width};
    }
    return {pixels.data(), width, height, width};
}

}  // namespace bt::gfx
