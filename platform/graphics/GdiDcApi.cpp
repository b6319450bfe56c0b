// GdiDcApi.cpp: creating, saving and querying device contexts, and DC attributes.
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/SystemColors.h"
#include "platform/graphics/WindowSurface.h"

#include "platform/host/Device.h"

#include <api/kernel.h>

#include <utility>

namespace bt::gfx {

namespace {

// Creates, finds and retires device contexts and reads or changes their drawing state. makeDc
// gives a new DC its default objects and registers it; later calls find it by handle through
// lockDc and hold its mutex while they use its state. Window and screen DCs end in
// releaseWindowDC, which presents what they changed, and memory DCs end in DeleteDC. This mutex
// guards the system colour source, which brushPixel asks about values that are not brush objects.
std::mutex g_colorMutex;
SystemColorSource g_systemColors;

std::shared_ptr<DeviceContext> makeDc(DcKind kind, const Region& visible, int originX, int originY)
{
    auto dc = std::make_shared<DeviceContext>(kind, visible, originX, originY);
    // The defaults go in before the table publishes the DC, so no other thread can find it without
    // a pen, brush or font. Adding it also sets the handle that callers read from the result.
    selectDefaults(*dc);
    HandleTable::instance().add(dc);
    return dc;
}

int regionType(const Region& region)
{
    if (region.empty()) {
        return NULLREGION;
    }
    return region.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

void failWith(DWORD error) { SetLastError(error); }

LockedDc lockDc(HDC hdc)
{
    auto dc = HandleTable::instance().findAs<DeviceContext>(hdc, ObjectKind::Dc);
    if (!dc) {
        failWith(ERROR_INVALID_HANDLE);
        return {};
    }
    // Waits while another call uses this DC. LockedDc declares the reference before the lock, so
    // on destruction the mutex is released before the DC that contains it can go away.
    std::unique_lock lock(dc->mutex);
    return {std::move(dc), std::move(lock)};
}

void selectDefaults(DeviceContext& dc)
{
    HandleTable& table = HandleTable::instance();
    void* pen = table.stock(BLACK_PEN);
    void* brush = table.stock(WHITE_BRUSH);
    void* font = table.stock(SYSTEM_FONT);
    // A slot pairs the handle, which SelectObject later returns, with a reference that keeps the
    // object alive after its handle is deleted.
    dc.state.pen = {pen, table.findAs<PenObject>(pen, ObjectKind::Pen)};
    dc.state.brush = {brush, table.findAs<BrushObject>(brush, ObjectKind::Brush)};
    dc.state.font = {font, table.findAs<FontObject>(font, ObjectKind::Font)};
    if (dc.dcKind == DcKind::Memory) {
        void* bitmap = table.defaultBitmap();
        dc.state.bitmap = {bitmap, table.findAs<BitmapObject>(bitmap, ObjectKind::Bitmap)};
    }
}

void setSystemColorSource(SystemColorSource source)
{
    std::lock_guard lock(g_colorMutex);
    g_systemColors = std::move(source);
}

std::optional<uint32_t> brushPixel(HBRUSH brush)
{
    if (auto object = HandleTable::instance().findAs<BrushObject>(brush, ObjectKind::Brush)) {
        // A null brush is no error: it gives no colour and leaves the last error alone, unlike the
        // bogus handle at the end.
        if (object->isNull) {
            return std::nullopt;
        }
        return pixelFromColorRef(object->color);
    }
    const auto value = reinterpret_cast<uintptr_t>(brush);
    SystemColorSource source;
    {
        // Copied under the lock and called outside it, so a source that calls setSystemColorSource
        // itself doesn't deadlock on g_colorMutex.
        std::lock_guard lock(g_colorMutex);
        source = g_systemColors;
    }
    // Colour index 5 arrives as the value 6, which leaves 0 for a null handle. The upper limit
    // also keeps value - 1 within an int.
    if (value != 0 && value <= 0x40000100u && source) {
        if (const std::optional<COLORREF> color = source(static_cast<int>(value - 1))) {
            return pixelFromColorRef(*color);
        }
    }
    failWith(ERROR_INVALID_HANDLE);
    return std::nullopt;
}

HDC createWindowDC(const Region& visible, int originX, int originY)
{
    return static_cast<HDC>(makeDc(DcKind::Window, visible, originX, originY)->handle);
}

HDC createScreenDC()
{
    host::Framebuffer& screen = host::Device::instance().screen();
    int width = 0;
    int height = 0;
    {
        // Width and height are read under one lock so that they belong together; it is released
        // before makeDc runs.
        std::lock_guard lock(screen.mutex());
        width = screen.width();
        height = screen.height();
    }
    return static_cast<HDC>(makeDc(DcKind::Screen, Region(PixelRect{0, 0, width, height}), 0, 0)->handle);
}

void setWindowDCClip(HDC hdc, const Region& visible, int originX, int originY)
{
    LockedDc dc = lockDc(hdc);
    if (!dc || dc->dcKind == DcKind::Memory) {
        return;
    }
    // Only the visible region and origin are replaced; selected objects, saved levels and the area
    // waiting to be presented stay as they are.
    dc->visible = visible;
    dc->originX = originX;
    dc->originY = originY;
}

int releaseWindowDC(HDC hdc)
{
    PixelRect changed;
    {
        LockedDc dc = lockDc(hdc);
        if (!dc || dc->dcKind == DcKind::Memory) {
            return 0;
        }
        // The changed area is taken out before the handle goes. Removing the DC while it is locked
        // works because LockedDc still holds a reference to it.
        changed = dc->takeChanged();
        HandleTable::instance().remove(hdc, ObjectKind::Dc);
    }
    // Presenting happens after the DC lock is gone, so the host doesn't run under that mutex.
    if (!changed.empty()) {
        host::Device::instance().host().present(changed);
    }
    return 1;
}

}  // namespace bt::gfx

using namespace bt::gfx;

HDC CreateCompatibleDC(HDC hdc)
{
    // Null is accepted, and any other handle is only validated: nothing is copied from that DC
    // into the new one.
    if (hdc != nullptr && !lockDc(hdc)) {
        return nullptr;
    }
    return static_cast<HDC>(makeDc(DcKind::Memory, Region(), 0, 0)->handle);
}

BOOL DeleteDC(HDC hdc)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    // Window and screen DCs are refused, since deleting one here would drop its changed area
    // without presenting it.
    if (dc->dcKind != DcKind::Memory) {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return HandleTable::instance().remove(hdc, ObjectKind::Dc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return 0;
    }
    // The copy shares the selected objects, so they survive deletion while saved. The returned
    // level counts from 1.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    const int depth = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest: with 3 levels saved, -1 gives 3 + 1 - 1 = 3 and
    // -3 gives 1, while 0 and -4 fail the range check.
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    // Restoring level 2 of 3 reads saved[1] and keeps only level 1; the restored level and those
    // above it are gone.
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int nIndex)
{
    // The lock is dropped at once because the answers come from the device, not from the DC's
    // state.
    if (!lockDc(hdc)) {
        return 0;
    }
    bt::host::Device& device = bt::host::Device::instance();
    switch (nIndex) {
    case LOGPIXELSX:
    case LOGPIXELSY: return device.profile().dpi;
    case HORZRES:
    case VERTRES: {
        std::lock_guard lock(device.screen().mutex());
        return nIndex == HORZRES ? device.screen().width() : device.screen().height();
    }
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    default: return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF crColor)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    return std::exchange(dc->state.textColor, crColor);
}

COLORREF GetTextColor(HDC hdc)
{
    LockedDc dc = lockDc(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF crColor)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    return std::exchange(dc->state.bkColor, crColor);
}

COLORREF GetBkColor(HDC hdc)
{
    LockedDc dc = lockDc(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int iBkMode)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return 0;
    }
    // Rejecting other values keeps bkMode to these two, so a returned 0 means failure.
    if (iBkMode != TRANSPARENT && iBkMode != OPAQUE) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(dc->state.bkMode, iBkMode);
}

int GetBkMode(HDC hdc)
{
    LockedDc dc = lockDc(hdc);
    return dc ? dc->state.bkMode : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int X, int Y, LPPOINT lpPoint)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    // Must be read before the assignment below, or the caller would get the new origin back.
    if (lpPoint != nullptr) {
        *lpPoint = dc->state.viewportOrg;
    }
    dc->state.viewportOrg = {X, Y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lpPoint)
{
    LockedDc dc = lockDc(hdc);
    if (!dc || lpPoint == nullptr) {
        return FALSE;
    }
    *lpPoint = dc->state.viewportOrg;
    return TRUE;
}

int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return ERROR;
    }
    // The first call starts from the DC's current clip and later ones from the earlier user clip,
    // so repeated calls can only shrink the area. It is part of state, so SaveDC and RestoreDC
    // carry it along.
    Region user = dc->state.userClip ? *dc->state.userClip : dc->clip();
    user.intersect(dc->toDevice(nLeftRect, nTopRect, nRightRect, nBottomRect));
    dc->state.userClip = user;
    // Reports the clip in effect, not the user part alone.
    return regionType(dc->clip());
}

int GetClipBox(HDC hdc, LPRECT lprc)
{
    LockedDc dc = lockDc(hdc);
    if (!dc || lprc == nullptr) {
        return ERROR;
    }
    Region clip = dc->clip();
    std::unique_lock<std::mutex> screenLock;
    // The view of a screen target is read under the screen's mutex, taken after the DC's as in
    // lockScreenFor.
    if (targetIsScreen(*dc)) {
        screenLock = std::unique_lock(bt::host::Device::instance().screen().mutex());
    }
    const PixelView view = targetView(*dc);
    // Cuts the clip to the pixels that exist, so the box and the returned type describe what can
    // really be drawn on.
    clip.intersect(PixelRect{0, 0, view.width, view.height});
    const PixelRect box = clip.bounds();
    *lprc = {dc->toLogicalX(box.left), dc->toLogicalY(box.top), dc->toLogicalX(box.right),
             dc->toLogicalY(box.bottom)};
    return regionType(clip);
}
