// LiveDcs.cpp: window DCs that are out, and their clips kept current.
//
// Two threads paint into one screen. A DC's clip is refreshed, under the
// window system's mutex, by every change to what the windows show, so a
// window painting late through an older DC cannot draw over one that has
// since come above it. Lock order: the window system's mutex, then a DC's.
#include "platform/windowing/WindowSystem.h"

#include "platform/graphics/WindowSurface.h"

#include <cassert>

namespace bt::win {

namespace {

struct LiveDc {
    HDC dc;
    HWND hwnd;
    DcPart part;
    std::optional<Region> update;  // client coordinates; BeginPaint's DCs only
};

std::vector<LiveDc>& liveDcs()
{
    static auto* dcs = new std::vector<LiveDc>();  // never destroyed: DCs may be out at exit
    return *dcs;
}

struct Placement {
    Region clip;
    POINT origin;
};

Placement placementOf(const LiveDc& live)
{
    const Window* w = WindowSystem::instance().find(live.hwnd);
    if (!w || w->destroying) {
        return {Region(), POINT{}};
    }
    const POINT client = clientOriginOnScreen(*w);
    if (live.part == DcPart::Frame) {
        const RECT whole = windowRectOnScreen(*w);
        const RECT c = clientRectOf(*w);
        Region clip = visibleRegion(*w, Area::Whole);
        clip.subtract(PixelRect{client.x, client.y, client.x + c.right, client.y + c.bottom});
        return {std::move(clip), POINT{whole.left, whole.top}};
    }
    Region clip = visibleRegion(*w, Area::Client);
    if (live.update) {
        Region update = *live.update;
        update.offset(client.x, client.y);
        clip.intersect(update);
    }
    return {std::move(clip), client};
}

}  // namespace

HDC openWindowDc(const Window& w, DcPart part, std::optional<Region> updateClient)
{
    assert(windowingLockHeld());
    LiveDc live{nullptr, w.handle, part, std::move(updateClient)};
    const Placement at = placementOf(live);
    live.dc = gfx::createWindowDC(at.clip, at.origin.x, at.origin.y);
    if (live.dc) {
        liveDcs().push_back(std::move(live));
    }
    return live.dc;
}

void closeWindowDc(HDC dc)
{
    assert(windowingLockHeld());
    std::erase_if(liveDcs(), [dc](const LiveDc& live) { return live.dc == dc; });
}

void refreshLiveDcs()
{
    assert(windowingLockHeld());
    for (const LiveDc& live : liveDcs()) {
        const Placement at = placementOf(live);
        gfx::setWindowDCClip(live.dc, at.clip, at.origin.x, at.origin.y);
    }
}

}  // namespace bt::win
