// GdiBitmapApi.cpp: bitmaps, DIB sections and block transfers between DCs.
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Images.h"

#include "platform/host/Device.h"

#include <cstring>

using namespace bt::gfx;

namespace {

// Makes bitmaps and copies pixels between device contexts. The create functions check their
// arguments, build a BitmapObject of 0x00RRGGBB pixels and register it here, so the caller gets a
// table handle, or null with the last error set. BitBlt and StretchBlt hand a drawing lambda to
// transfer, which locks the DCs, then the screen if either one uses it, and runs the lambda on a
// clipped canvas. What was touched on the screen is added to the DC's changed area, which
// releaseWindowDC later presents.
HBITMAP addBitmap(std::shared_ptr<BitmapObject> bitmap)
{
    return static_cast<HBITMAP>(HandleTable::instance().add(std::move(bitmap)));
}

// Locks the screen once when either DC draws on or reads from it.
std::unique_lock<std::mutex> lockScreenFor(const DeviceContext& a, const DeviceContext& b)
{
    // Runs with the DC locks already held, so the order is DC first, screen second; a thread
    // taking them the other way round could deadlock. Without a screen target the returned lock is
    // empty.
    if (targetIsScreen(a) || targetIsScreen(b)) {
        return std::unique_lock(bt::host::Device::instance().screen().mutex());
    }
    return {};
}

template <typename Draw>
BOOL transfer(HDC hdcDest, HDC hdcSrc, Draw draw)
{
    // A blit within one DC takes its mutex once, because locking the same std::mutex twice on one
    // thread is undefined and usually hangs.
    if (hdcDest == hdcSrc) {
        LockedDc dc = lockDc(hdcDest);
        if (!dc) {
            return FALSE;
        }
        auto screen = lockScreenFor(*dc, *dc);
        Canvas canvas(targetView(*dc), dc->clip());
        draw(*dc, *dc, canvas);
        if (targetIsScreen(*dc)) {
            unionInto(dc->changed, canvas.dirty());
        }
        return TRUE;
    }
    auto dst = HandleTable::instance().findAs<DeviceContext>(hdcDest, ObjectKind::Dc);
    auto src = HandleTable::instance().findAs<DeviceContext>(hdcSrc, ObjectKind::Dc);
    if (!dst || !src) {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // scoped_lock takes the pair without deadlock, even when another thread blits in the opposite
    // direction at the same moment.
    std::scoped_lock locks(dst->mutex, src->mutex);
    auto screen = lockScreenFor(*dst, *src);
    Canvas canvas(targetView(*dst), dst->clip());
    draw(*dst, *src, canvas);
    if (targetIsScreen(*dst)) {
        unionInto(dst->changed, canvas.dirty());
    }
    return TRUE;
}

}  // namespace

namespace bt::gfx {

HBITMAP createBitmapFromDib(const uint8_t* data, std::size_t size)
{
    std::optional<DecodedImage> image = decodeDib(data, size, false);
    if (!image) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The decoded pixels become the bitmap's: a picture is never held twice.
    for (uint32_t& p : image->argb) {
        // Clears the top byte, since bitmaps keep 0x00RRGGBB.
        p &= 0xFFFFFFu;
    }
    return addBitmap(
        std::make_shared<BitmapObject>(image->width, image->height, image->bitsPixel, std::move(image->argb)));
}

}  // namespace bt::gfx

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel, const VOID* lpvBits)
{
    // A zero size yields the shared default bitmap but a negative one is an error, whereas
    // CreateCompatibleBitmap gives the default for both.
    if (nWidth == 0 || nHeight == 0) {
        return static_cast<HBITMAP>(HandleTable::instance().defaultBitmap());
    }
    if (nWidth < 0 || nHeight < 0 || cPlanes != 1 || (cBitsPerPel != 1 && cBitsPerPel != 32)) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>(nWidth, nHeight, static_cast<int>(cBitsPerPel), false);
    if (lpvBits != nullptr) {
        // A 1-bit row 17 pixels wide takes (17 + 15) / 16 * 2 = 4 bytes; a 32-bit row of 3 pixels
        // takes 12.
        const auto* bytes = static_cast<const uint8_t*>(lpvBits);
        // Rows of device-dependent bitmaps are padded to 16 bits.
        const std::size_t stride = ((static_cast<std::size_t>(nWidth) * cBitsPerPel + 15) / 16) * 2;
        for (int y = 0; y < nHeight; ++y) {
            const uint8_t* row = bytes + stride * y;
            uint32_t* out = bitmap->pixels.data() + static_cast<std::size_t>(y) * nWidth;
            for (int x = 0; x < nWidth; ++x) {
                if (cBitsPerPel == 1) {
                    // The leftmost pixel is the highest bit: x = 10 reads row[1] shifted right by
                    // 5. A set bit becomes white.
                    out[x] = ((row[x / 8] >> (7 - x % 8)) & 1) != 0 ? 0xFFFFFFu : 0u;
                } else {
                    // The source bytes run blue, green, red; the fourth is ignored.
                    out[x] = (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
                }
            }
        }
    }
    return addBitmap(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight)
{
    // The DC is only checked: the temporary lock ends with this condition, and the bitmap is
    // 32-bit whatever the DC has selected.
    if (!lockDc(hdc)) {
        return nullptr;
    }
    if (nWidth <= 0 || nHeight <= 0) {
        return static_cast<HBITMAP>(HandleTable::instance().defaultBitmap());
    }
    return addBitmap(std::make_shared<BitmapObject>(nWidth, nHeight, 32, false));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT iUsage, VOID** ppvBits, HANDLE hSection,
                         DWORD dwOffset)
{
    (void)hdc;
    (void)dwOffset;
    // Cleared first so that the failures below leave the caller a null pointer.
    if (ppvBits != nullptr) {
        *ppvBits = nullptr;
    }
    if (pbmi == nullptr || iUsage != DIB_RGB_COLORS || hSection != nullptr) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    // Only the screen's own format: 32-bit BGRX, where memory is the pixels themselves.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biBitCount != 32 ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) || h.biWidth > 16384 ||
        h.biHeight > 16384 || h.biHeight < -16384) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A height of -240 means 240 rows stored top-down. The range check above keeps the negation
    // from overflowing.
    const bool bottomUp = h.biHeight > 0;
    auto bitmap = std::make_shared<BitmapObject>(h.biWidth, bottomUp ? h.biHeight : -h.biHeight, 32, bottomUp);
    bitmap->dibSection = true;
    // The address holds for as long as the bitmap lives: moving the shared_ptr into the table
    // doesn't move the vector's memory, but resizing the vector would.
    if (ppvBits != nullptr) {
        *ppvBits = bitmap->pixels.data();
    }
    return addBitmap(std::move(bitmap));
}

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop)
{
    // Other raster operations go to PatBlt, which reads no source and rejects codes it doesn't
    // know.
    if (dwRop != SRCCOPY) {
        return PatBlt(hdcDest, nXDest, nYDest, nWidth, nHeight, dwRop);
    }
    return transfer(hdcDest, hdcSrc, [&](DeviceContext& dst, DeviceContext& src, Canvas& canvas) {
        const PixelView from = targetView(src);
        canvas.blit(from, src.toDeviceX(nXSrc), src.toDeviceY(nYSrc), dst.toDeviceX(nXDest), dst.toDeviceY(nYDest),
                    nWidth, nHeight);
    });
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest, HDC hdcSrc,
                int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop)
{
    if (dwRop != SRCCOPY || nWidthDest <= 0 || nHeightDest <= 0 || nWidthSrc <= 0 || nHeightSrc <= 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return transfer(hdcDest, hdcSrc, [&](DeviceContext& dst, DeviceContext& src, Canvas& canvas) {
        // Only the origins are mapped from logical coordinates; widths and heights are used as
        // device pixels.
        const int sx = src.toDeviceX(nXOriginSrc);
        const int sy = src.toDeviceY(nYOriginSrc);
        const int dx = dst.toDeviceX(nXOriginDest);
        const int dy = dst.toDeviceY(nYOriginDest);
        canvas.stretch(targetView(src), {sx, sy, sx + nWidthSrc, sy + nHeightSrc},
                       {dx, dy, dx + nWidthDest, dy + nHeightDest});
    });
}
