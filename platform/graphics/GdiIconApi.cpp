// GdiIconApi.cpp: icons from resource images and bitmaps, and drawing them through their masks.
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Images.h"

using namespace bt::gfx;

namespace {

// Builds icons, takes them apart into bitmaps and draws them. Whatever the source, an icon becomes
// an IconObject with one 0xAARRGGBB array, top row first, registered in the handle table by this
// helper. Alpha carries the mask: CreateIconIndirect turns mask bits into alpha 0 or 255, and
// GetIconInfo and the half-drawing path of DrawIconEx turn alpha back into a mask by splitting at
// 128. Lookups return shared references, so an icon destroyed during a call stays valid until that
// call ends.
HICON addIcon(std::shared_ptr<IconObject> icon)
{
    return static_cast<HICON>(HandleTable::instance().add(std::move(icon)));
}

}  // namespace

namespace bt::gfx {

HICON createIconFromImage(const uint8_t* data, std::size_t size)
{
    // Unlike createBitmapFromDib, the top byte is kept, because for an icon it is the alpha.
    std::optional<DecodedImage> image = decodeDib(data, size, true);
    if (!image) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addIcon(std::make_shared<IconObject>(image->width, image->height, std::move(image->argb)));
}

HICON createScaledIcon(HICON hicon, int cx, int cy)
{
    const auto source = HandleTable::instance().findAs<IconObject>(hicon, ObjectKind::Icon);
    if (!source || cx <= 0 || cy <= 0) {
        failWith(source ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Nearest-pixel scaling into a new icon; the source is untouched and keeps its own handle.
    auto icon = std::make_shared<IconObject>(cx, cy);
    for (int y = 0; y < cy; ++y) {
        const int sy = y * source->height / cy;
        for (int x = 0; x < cx; ++x) {
            // Going from 32 pixels to 16, x = 5 reads column 10; from 16 to 32, x = 31 reads
            // column 15. As x stays below cx, the result stays below the source width.
            const int sx = x * source->width / cx;
            icon->argb[static_cast<std::size_t>(y) * cx + x] =
                source->argb[static_cast<std::size_t>(sy) * source->width + sx];
        }
    }
    return addIcon(std::move(icon));
}

}  // namespace bt::gfx

HICON CreateIconIndirect(PICONINFO piconinfo)
{
    if (piconinfo == nullptr) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HandleTable& table = HandleTable::instance();
    const auto mask = table.findAs<BitmapObject>(piconinfo->hbmMask, ObjectKind::Bitmap);
    const auto color = table.findAs<BitmapObject>(piconinfo->hbmColor, ObjectKind::Bitmap);
    // The mask is required. A null colour handle is allowed, but one that names no bitmap is an
    // error.
    if (!mask || (piconinfo->hbmColor != nullptr && !color)) {
        failWith(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Without a colour bitmap the mask holds the AND mask over the XOR image.
    const int width = mask->width;
    // A mask 64 rows high without a colour bitmap makes a 32-row icon, with its XOR image in rows
    // 32 to 63. A single-row mask would give 0 and is refused below.
    const int height = color ? mask->height : mask->height / 2;
    if (height <= 0 || (color && (color->width != width || color->height != height))) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_shared<IconObject>(width, height);
    for (int y = 0; y < height; ++y) {
        // rowPointer counts from the top even in a bottom-up DIB section, so the icon comes out
        // upright either way.
        const uint32_t* andRow = mask->rowPointer(y);
        const uint32_t* xorRow = color ? color->rowPointer(y) : mask->rowPointer(y + height);
        for (int x = 0; x < width; ++x) {
            // A white mask pixel is transparent. Its colour is still stored, under alpha 0.
            const bool transparent = (andRow[x] & 0xFFFFFFu) != 0;
            icon->argb[static_cast<std::size_t>(y) * width + x] =
                (transparent ? 0u : 0xFF000000u) | (xorRow[x] & 0xFFFFFFu);
        }
    }
    return addIcon(std::move(icon));
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    const auto icon = HandleTable::instance().findAs<IconObject>(hIcon, ObjectKind::Icon);
    if (!icon || piconinfo == nullptr) {
        failWith(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Both bitmaps are top-down, which lets one index address the same pixel in the icon and in
    // each of them.
    auto mask = std::make_shared<BitmapObject>(icon->width, icon->height, 1, false);
    auto color = std::make_shared<BitmapObject>(icon->width, icon->height, 32, false);
    for (std::size_t i = 0; i < icon->argb.size(); ++i) {
        // Partial alpha is lost here: 127 becomes fully transparent and 128 fully opaque.
        const bool transparent = (icon->argb[i] >> 24) < 128;
        mask->pixels[i] = transparent ? 0xFFFFFFu : 0u;
        color->pixels[i] = transparent ? 0u : icon->argb[i] & 0xFFFFFFu;
    }
    *piconinfo = {};
    piconinfo->fIcon = TRUE;
    piconinfo->xHotspot = static_cast<DWORD>(icon->width / 2);
    piconinfo->yHotspot = static_cast<DWORD>(icon->height / 2);
    // Each call registers two new bitmaps, which stay in the table until the caller passes them to
    // DeleteObject.
    piconinfo->hbmMask = static_cast<HBITMAP>(HandleTable::instance().add(std::move(mask)));
    piconinfo->hbmColor = static_cast<HBITMAP>(HandleTable::instance().add(std::move(color)));
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    (void)istepIfAniCur;
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    const auto icon = HandleTable::instance().findAs<IconObject>(hIcon, ObjectKind::Icon);
    // At least one of the mask and image flags must be set, or there is nothing to draw.
    if (!icon || (diFlags & DI_NORMAL) == 0) {
        failWith(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A size of zero or less means the icon's own; DrawIcon relies on this by passing 0 for both.
    const int cx = cxWidth > 0 ? cxWidth : icon->width;
    const int cy = cyWidth > 0 ? cyWidth : icon->height;
    const int x = dc->toDeviceX(xLeft);
    const int y = dc->toDeviceY(yTop);
    const PixelRect target{x, y, x + cx, y + cy};
    std::optional<uint32_t> background;
    if (hbrFlickerFreeDraw != nullptr) {
        // If the brush gives no colour, the background is skipped and the icon is still drawn.
        background = brushPixel(hbrFlickerFreeDraw);
    }
    Paint paint(*dc);
    if (background) {
        paint.canvas().fillRect(target, *background);
    }
    if ((diFlags & DI_NORMAL) == DI_NORMAL) {
        paint.canvas().drawArgb(icon->argb.data(), icon->width, icon->height, target);
        return TRUE;
    }
    // One half alone: the image opaque, or the mask as black (opaque) and white (transparent).
    std::vector<uint32_t> half(icon->argb.size());
    const bool maskOnly = (diFlags & DI_MASK) != 0;
    for (std::size_t i = 0; i < half.size(); ++i) {
        const bool transparent = (icon->argb[i] >> 24) < 128;
        // Alpha is forced to 255 so that drawArgb covers the whole target, including pixels the
        // icon treats as transparent.
        half[i] = 0xFF000000u | (maskOnly ? (transparent ? 0xFFFFFFu : 0u) : (icon->argb[i] & 0xFFFFFFu));
    }
    paint.canvas().drawArgb(half.data(), icon->width, icon->height, target);
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DestroyIcon(HICON hIcon)
{
    // Removal is by kind, so other handles fail here, just as DeleteObject refuses icons.
    if (!HandleTable::instance().remove(hIcon, ObjectKind::Icon)) {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
