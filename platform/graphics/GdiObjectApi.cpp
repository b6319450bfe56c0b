// GdiObjectApi.cpp: creating, selecting, describing and deleting drawing objects.
#include "platform/graphics/GdiApi.h"

#include <algorithm>
#include <cstring>

using namespace bt::gfx;

namespace {

// Creates pens, brushes and fonts, puts objects into a DC's slots, describes them and deletes
// them. New objects go straight into the handle table; SelectObject looks one up, switches on its
// kind and lets this helper swap it into the matching slot, returning the old handle so the caller
// can put it back. The cast here is unchecked and relies on that switch. GetObject fills a record
// by kind and leaves the buffer rules to copyRecord.
template <typename T>
HGDIOBJ swapSlot(Selected<T>& slot, const std::shared_ptr<GdiObject>& object)
{
    void* previous = slot.handle;
    slot = {object->handle, std::static_pointer_cast<T>(object)};
    return previous;
}

int copyRecord(const void* record, int size, int cbBuffer, LPVOID lpvObject)
{
    // A null buffer asks for the size needed, and nothing is copied.
    if (lpvObject == nullptr) {
        return size;
    }
    // A short buffer gets the first cbBuffer bytes and that count back; a zero or negative size
    // copies nothing. Without the check below, a negative count would turn into a huge size_t.
    const int count = std::min(size, cbBuffer);
    if (count <= 0) {
        return 0;
    }
    std::memcpy(lpvObject, record, static_cast<std::size_t>(count));
    return count;
}

}  // namespace

HGDIOBJ GetStockObject(int fnObject)
{
    return HandleTable::instance().stock(fnObject);
}

HFONT CreateFontIndirect(const LOGFONTW* lplf)
{
    if (lplf == nullptr) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HFONT>(HandleTable::instance().add(std::make_shared<FontObject>(*lplf)));
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    return static_cast<HBRUSH>(HandleTable::instance().add(std::make_shared<BrushObject>(false, crColor)));
}

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor)
{
    if (fnPenStyle != PS_SOLID && fnPenStyle != PS_DASH && fnPenStyle != PS_NULL) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handheld draws dashes only with one-pixel pens.
    const int width = std::max(nWidth, 1);
    const int style = fnPenStyle == PS_DASH && width > 1 ? PS_SOLID : fnPenStyle;
    return static_cast<HPEN>(HandleTable::instance().add(std::make_shared<PenObject>(style, width, crColor)));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj)
{
    LockedDc dc = lockDc(static_cast<HDC>(hdc));
    if (!dc) {
        return nullptr;
    }
    // The reference held here keeps the object alive until it is in the slot, even if another
    // thread deletes its handle meanwhile.
    const std::shared_ptr<GdiObject> object = HandleTable::instance().find(hgdiobj);
    if (!object) {
        failWith(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (object->kind) {
    case ObjectKind::Pen: return swapSlot(dc->state.pen, object);
    case ObjectKind::Brush: return swapSlot(dc->state.brush, object);
    case ObjectKind::Font: return swapSlot(dc->state.font, object);
    case ObjectKind::Bitmap:
        // Window and screen DCs draw on the screen and take no bitmap. This is checked before
        // anything changes, so a refused call leaves the clip and the old selection intact.
        if (dc->dcKind != DcKind::Memory) {
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // A new bitmap brings its own bounds; an old clip no longer applies.
        dc->state.userClip.reset();
        return swapSlot(dc->state.bitmap, object);
    // Icons and DCs have handles in the same table but can't be selected.
    default: failWith(ERROR_INVALID_HANDLE); return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT uObjectType)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return nullptr;
    }
    switch (uObjectType) {
    // Returns the handle as it was selected; it may have been deleted since, although the DC still
    // draws with the object.
    case OBJ_PEN: return dc->state.pen.handle;
    case OBJ_BRUSH: return dc->state.brush.handle;
    case OBJ_FONT: return dc->state.font.handle;
    case OBJ_BITMAP: return dc->state.bitmap.handle;
    default: failWith(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    const std::shared_ptr<GdiObject> object = HandleTable::instance().find(hObject);
    // DCs and icons have their own calls, DeleteDC or releaseWindowDC and DestroyIcon, and are
    // refused here.
    if (!object || object->kind == ObjectKind::Dc || object->kind == ObjectKind::Icon) {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects are shared by the DCs that start with them, so deleting one reports success
    // and leaves it in the table.
    if (object->stock) {
        return TRUE;
    }
    // DCs that still have it selected hold their own reference.
    return HandleTable::instance().remove(hObject, object->kind) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ h)
{
    const std::shared_ptr<GdiObject> object = HandleTable::instance().find(h);
    if (!object) {
        return 0;
    }
    switch (object->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Dc:
        // Screen and window DCs both report OBJ_DC. Icons fall through to the default and give 0,
        // the same as an unknown handle.
        return std::static_pointer_cast<DeviceContext>(object)->dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    default: return 0;
    }
}

int GetObject(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject)
{
    const std::shared_ptr<GdiObject> object = HandleTable::instance().find(hgdiobj);
    if (!object) {
        failWith(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case ObjectKind::Font: {
        const auto& font = static_cast<const FontObject&>(*object);
        return copyRecord(&font.logfont, sizeof(LOGFONTW), cbBuffer, lpvObject);
    }
    case ObjectKind::Pen: {
        const auto& pen = static_cast<const PenObject&>(*object);
        // The width goes into the x half of the record's point; y is unused and set to 0.
        const LOGPEN record{static_cast<UINT>(pen.style), {pen.width, 0}, pen.color};
        return copyRecord(&record, sizeof(record), cbBuffer, lpvObject);
    }
    case ObjectKind::Brush: {
        const auto& brush = static_cast<const BrushObject&>(*object);
        const LOGBRUSH record{static_cast<UINT>(brush.isNull ? BS_NULL : BS_SOLID), brush.color, 0};
        return copyRecord(&record, sizeof(record), cbBuffer, lpvObject);
    }
    case ObjectKind::Bitmap: {
        auto& bitmap = static_cast<BitmapObject&>(*object);
        BITMAP record{};
        record.bmWidth = bitmap.width;
        record.bmHeight = bitmap.height;
        record.bmPlanes = 1;
        record.bmBitsPixel = static_cast<WORD>(bitmap.bitsPixel);
        // Rows are padded to 16 bits, as CreateBitmap reads them: a 1-bit bitmap 17 pixels wide
        // reports 4 bytes.
        record.bmWidthBytes = ((bitmap.width * bitmap.bitsPixel + 15) / 16) * 2;
        // Only a DIB section exposes its memory. The pointer is the live pixel vector with 4 bytes
        // per pixel, valid while the bitmap exists; for other bitmaps bmBits stays null.
        if (bitmap.dibSection) {
            record.bmWidthBytes = bitmap.width * 4;
            record.bmBits = bitmap.pixels.data();
        }
        return copyRecord(&record, sizeof(record), cbBuffer, lpvObject);
    }
    default: failWith(ERROR_INVALID_HANDLE); return 0;
    }
}
