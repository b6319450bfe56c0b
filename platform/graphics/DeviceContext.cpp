// DeviceContext.cpp: coordinate mapping, clipping and the drawing scope.
#include "platform/graphics/DeviceContext.h"

#include "platform/host/Device.h"

#include <algorithm>

namespace bt::gfx {

// Maps a device context's drawing onto its target's pixels. Building a Paint takes the screen's
// mutex when the target is the screen, then joins the target's view and the DC's clip into a
// Canvas; destroying it merges the canvas's dirty rectangle into the DC's changed area through
// this union. takeChanged later hands that area over and resets it.
void unionInto(PixelRect& into, const PixelRect& rect)
{
    if (rect.empty()) {
        return;
    }
    if (into.empty()) {
        into = rect;
        return;
    }
    into.left = std::min(into.left, rect.left);
    into.top = std::min(into.top, rect.top);
    into.right = std::max(into.right, rect.right);
    into.bottom = std::max(into.bottom, rect.bottom);
}

DeviceContext::DeviceContext(DcKind kind, const Region& visible, int originX, int originY)
    : GdiObject(ObjectKind::Dc), dcKind(kind), visible(visible), originX(originX), originY(originY)
{
}

PixelRect DeviceContext::toDevice(int left, int top, int right, int bottom) const
{
    return {toDeviceX(left), toDeviceY(top), toDeviceX(right), toDeviceY(bottom)};
}

Region DeviceContext::clip() const
{
    Region region;
    // A memory DC is bounded by its selected bitmap. With none or a stock one the region stays as
    // constructed, matching the empty view targetView returns.
    if (dcKind == DcKind::Memory) {
        if (state.bitmap.object && !state.bitmap.object->stock) {
            region = Region(PixelRect{0, 0, state.bitmap.object->width, state.bitmap.object->height});
        }
    } else {
        region = visible;
    }
    if (state.userClip) {
        region.intersect(*state.userClip);
    }
    return region;
}

PixelRect DeviceContext::takeChanged()
{
    const PixelRect out = changed;
    changed = {};
    return out;
}

bool targetIsScreen(const DeviceContext& dc) { return dc.dcKind != DcKind::Memory; }

PixelView targetView(DeviceContext& dc)
{
    if (!targetIsScreen(dc)) {
        if (!dc.state.bitmap.object || dc.state.bitmap.object->stock) {
            return {};
        }
        return dc.state.bitmap.object->view();
    }
    host::Framebuffer& screen = host::Device::instance().screen();
    if (screen.width() <= 0 || screen.height() <= 0) {
        return {};
    }
    return {screen.row(0), screen.width(), screen.height(), screen.width()};
}

Paint::Paint(DeviceContext& dc) : m_dc(dc) { begin(dc.clip()); }

Paint::Paint(DeviceContext& dc, const Region& extraClip) : m_dc(dc)
{
    Region clip = dc.clip();
    clip.intersect(extraClip);
    begin(clip);
}

void Paint::begin(const Region& clip)
{
    // The lock comes before targetView, which reads the framebuffer's size and row pointer, and
    // lasts as long as the Paint.
    if (targetIsScreen(m_dc)) {
        m_screenLock = std::unique_lock(host::Device::instance().screen().mutex());
    }
    m_canvas.emplace(targetView(m_dc), clip);
}

Paint::~Paint()
{
    // Members outlive the destructor body, so the screen is still locked here.
    if (targetIsScreen(m_dc)) {
        unionInto(m_dc.changed, m_canvas->dirty());
    }
}

}  // namespace bt::gfx
