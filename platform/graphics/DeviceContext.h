// DeviceContext.h: the state of one device context over its pixels.
//
// A DC maps logical coordinates to its target's pixels (window origin,
// viewport and window origins), clips to the visible region it was made
// with and to what the program adds, holds the selected pen, brush, font and
// (memory DCs) bitmap, the colours, the background mode and the current
// position, and a stack of saved states. Drawing happens inside a Paint,
// which locks the framebuffer when the DC targets the screen and collects
// what changed, so the DC can present it when it is released.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObject.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace bt::gfx {

enum class DcKind { Window, Screen, Memory };

template <typename T>
struct Selected {
    void* handle = nullptr;
    std::shared_ptr<T> object;
};

struct DcState {
    POINT viewportOrg{0, 0};
    std::optional<Region> userClip;  // target pixels; none = unrestricted
    Selected<PenObject> pen;
    Selected<BrushObject> brush;
    Selected<FontObject> font;
    Selected<BitmapObject> bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT position{0, 0};
};

class DeviceContext : public GdiObject {
public:
    DeviceContext(DcKind kind, const Region& visible, int originX, int originY);

    const DcKind dcKind;
    std::mutex mutex;  // held by every call that uses this DC
    DcState state;
    std::vector<DcState> saved;

    // Window and screen DCs: where the DC may draw and its logical (0, 0), in screen pixels.
    Region visible;
    int originX = 0;
    int originY = 0;
    PixelRect changed;  // screen pixels drawn since the last present

    int toDeviceX(int x) const { return x + state.viewportOrg.x + originX; }
    int toDeviceY(int y) const { return y + state.viewportOrg.y + originY; }
    PixelRect toDevice(int left, int top, int right, int bottom) const;
    int toLogicalX(int x) const { return x - state.viewportOrg.x - originX; }
    int toLogicalY(int y) const { return y - state.viewportOrg.y - originY; }

    // The clip in target pixels, before the target's own bounds.
    Region clip() const;
    // Takes the accumulated change for presenting; empty for memory DCs.
    PixelRect takeChanged();
};

// Draws into a DC's target for one call. Call with dc.mutex held.
class Paint {
public:
    explicit Paint(DeviceContext& dc);
    // With an extra clip (target pixels), e.g. a text rectangle.
    Paint(DeviceContext& dc, const Region& extraClip);
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

    Canvas& canvas() { return *m_canvas; }

private:
    void begin(const Region& clip);

    DeviceContext& m_dc;
    std::unique_lock<std::mutex> m_screenLock;
    std::optional<Canvas> m_canvas;
};

// The view a DC reads pixels from (BitBlt sources, GetPixel); lock as for Paint.
PixelView targetView(DeviceContext& dc);
bool targetIsScreen(const DeviceContext& dc);

void unionInto(PixelRect& into, const PixelRect& rect);

}  // namespace bt::gfx
