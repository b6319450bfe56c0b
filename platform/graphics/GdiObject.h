// GdiObject.h: the drawing objects behind GDI handles.
//
// Each object lives in the HandleTable under one handle and is shared with
// the device contexts it is selected into, so deleting a selected object
// only drops the handle: the DC keeps drawing with it until it lets go.
#pragma once

#include "platform/graphics/Canvas.h"

#include <api/gdi.h>

#include <memory>
#include <mutex>
#include <vector>

namespace bt::gfx {

class FontInstance;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Icon, Dc };

struct GdiObject {
    explicit GdiObject(ObjectKind kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
    void* handle = nullptr;  // set by the table
    bool stock = false;
};

struct PenObject : GdiObject {
    PenObject(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), style(style), width(width), color(color) {}
    const int style;
    const int width;
    const COLORREF color;
};

struct BrushObject : GdiObject {
    BrushObject(bool isNull, COLORREF color) : GdiObject(ObjectKind::Brush), isNull(isNull), color(color) {}
    const bool isNull;
    const COLORREF color;
};

struct FontObject : GdiObject {
    explicit FontObject(const LOGFONTW& logfont) : GdiObject(ObjectKind::Font), logfont(logfont) {}
    // The installed face and size this font draws with, resolved on first use.
    std::shared_ptr<FontInstance> instance();

    const LOGFONTW logfont;

private:
    std::once_flag m_resolved;
    std::shared_ptr<FontInstance> m_instance;
};

// Pixels are kept as 0x00RRGGBB whatever the bit depth the bitmap reports;
// a DIB section's memory is the pixel vector itself, in its own row order.
struct BitmapObject : GdiObject {
    BitmapObject(int width, int height, int bitsPixel, bool bottomUp);
    // Top-down, taking pixels that are already 0x00RRGGBB (width * height of them).
    BitmapObject(int width, int height, int bitsPixel, std::vector<uint32_t> topDownPixels);

    PixelView view();
    uint32_t* rowPointer(int y) { return view().row(y); }

    const int width;
    const int height;
    const int bitsPixel;
    const bool bottomUp;
    bool dibSection = false;  // the program writes pixels directly
    std::vector<uint32_t> pixels;
};

// Straight-alpha 0xAARRGGBB: the AND mask becomes alpha 0.
struct IconObject : GdiObject {
    IconObject(int width, int height) : GdiObject(ObjectKind::Icon), width(width), height(height),
        argb(static_cast<std::size_t>(width) * height) {}
    // Taking pixels that are already 0xAARRGGBB (width * height of them).
    IconObject(int width, int height, std::vector<uint32_t> pixels) : GdiObject(ObjectKind::Icon), width(width),
        height(height), argb(std::move(pixels)) {}
    const int width;
    const int height;
    std::vector<uint32_t> argb;
};

inline uint32_t pixelFromColorRef(COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline COLORREF colorRefFromPixel(uint32_t p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

}  // namespace bt::gfx
