// GdiDrawApi.cpp: rectangles, lines and pixels in logical coordinates.
//
// The handheld's pixel rules: right and bottom edges are exclusive, an
// inverted rectangle draws nothing, a line leaves out its end point, and
// FrameRect is one pixel wide whatever the brush.
#include "platform/graphics/GdiApi.h"

#include <algorithm>

using namespace bt::gfx;

namespace {

// Draws shapes, lines and single pixels on a DC. The calls lock the DC, map logical coordinates to
// device pixels and work through the canvas of a Paint made for that DC. FillRect and FrameRect
// take their brush as an argument, while Rectangle, PatBlt and LineTo use the pen or brush
// selected in the DC. MoveToEx and LineTo share the current position kept in the DC's state.
PixelRect deviceRect(const DeviceContext& dc, const RECT& r)
{
    return dc.toDevice(r.left, r.top, r.right, r.bottom);
}

void frame(Canvas& canvas, const PixelRect& r, int width, uint32_t rgb)
{
    if (r.empty()) {
        return;
    }
    // Limits the border to half the rectangle, rounded up, so opposite strips meet without leaving
    // the box. A 10 by 5 rectangle with width 4 gets min(4, 5, 3) = 3, and the top and bottom
    // strips overlap in the middle row.
    const int w = std::min({width, (r.right - r.left + 1) / 2, (r.bottom - r.top + 1) / 2});
    canvas.fillRect({r.left, r.top, r.right, r.top + w}, rgb);
    canvas.fillRect({r.left, r.bottom - w, r.right, r.bottom}, rgb);
    // The sides leave out the corners already drawn; when top and bottom meet, these rectangles
    // are empty or inverted and draw nothing.
    canvas.fillRect({r.left, r.top + w, r.left + w, r.bottom - w}, rgb);
    canvas.fillRect({r.right - w, r.top + w, r.right, r.bottom - w}, rgb);
}

// Callers may dereference the pen object only after this returns true.
bool penDraws(const DeviceContext& dc) { return dc.state.pen.object && dc.state.pen.object->style != PS_NULL; }

void drawLine(DeviceContext& dc, int x, int y)
{
    if (penDraws(dc)) {
        const PenObject& pen = *dc.state.pen.object;
        Paint paint(dc);
        paint.canvas().line(dc.toDeviceX(dc.state.position.x), dc.toDeviceY(dc.state.position.y), dc.toDeviceX(x),
                            dc.toDeviceY(y), pixelFromColorRef(pen.color), pen.width, pen.style == PS_DASH);
    }
    // The position moves even when no pen draws. It stays in logical coordinates and is mapped at
    // drawing time, so a viewport change in between affects both ends of the next line.
    dc.state.position = {x, y};
}

}  // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    LockedDc dc = lockDc(hDC);
    if (!dc || lprc == nullptr) {
        return 0;
    }
    // Resolved before painting starts: a null or bogus brush returns 0 with nothing drawn.
    const std::optional<uint32_t> rgb = brushPixel(hbr);
    if (!rgb) {
        return 0;
    }
    Paint paint(*dc);
    paint.canvas().fillRect(deviceRect(*dc, *lprc), *rgb);
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    LockedDc dc = lockDc(hDC);
    if (!dc || lprc == nullptr) {
        return 0;
    }
    const std::optional<uint32_t> rgb = brushPixel(hbr);
    if (!rgb) {
        return 0;
    }
    Paint paint(*dc);
    frame(paint.canvas(), deviceRect(*dc, *lprc), 1, *rgb);
    return 1;
}

BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    PixelRect r = dc->toDevice(nLeftRect, nTopRect, nRightRect, nBottomRect);
    const std::shared_ptr<BrushObject>& brush = dc->state.brush.object;
    Paint paint(*dc);
    if (!penDraws(*dc)) {
        // Without a pen the handheld fills one pixel less each way.
        if (brush && !brush->isNull) {
            // A rectangle from 0 to 10 is filled from 0 to 9 here.
            paint.canvas().fillRect({r.left, r.top, r.right - 1, r.bottom - 1}, pixelFromColorRef(brush->color));
        }
        return TRUE;
    }
    const PenObject& pen = *dc->state.pen.object;
    if (brush && !brush->isNull) {
        // The fill is inset by the pen width so the frame doesn't cover it. With a pen too wide
        // for the box, such as 4 in a width of 6, the inset rectangle is inverted and the frame
        // alone fills the box.
        paint.canvas().fillRect({r.left + pen.width, r.top + pen.width, r.right - pen.width, r.bottom - pen.width},
                                pixelFromColorRef(brush->color));
    }
    frame(paint.canvas(), r, pen.width, pixelFromColorRef(pen.color));
    return TRUE;
}

BOOL PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    // A negative extent reaches left or up from the origin: x = 10 with width -4 gives the range 6
    // to 10.
    const int right = nXLeft + nWidth;
    const int bottom = nYLeft + nHeight;
    const PixelRect r = dc->toDevice(std::min(nXLeft, right), std::min(nYLeft, bottom), std::max(nXLeft, right),
                                     std::max(nYLeft, bottom));
    const std::shared_ptr<BrushObject>& brush = dc->state.brush.object;
    // A null or missing brush counts as colour 0, which makes PATINVERT change nothing.
    const uint32_t brushRgb = brush && !brush->isNull ? pixelFromColorRef(brush->color) : 0;
    Paint paint(*dc);
    switch (dwRop) {
    case PATCOPY: paint.canvas().fillRect(r, brushRgb); return TRUE;
    case PATINVERT: paint.canvas().fillRect(r, brushRgb, RasterOp::XorColor); return TRUE;
    case DSTINVERT: paint.canvas().fillRect(r, 0, RasterOp::Invert); return TRUE;
    case BLACKNESS: paint.canvas().fillRect(r, 0); return TRUE;
    case WHITENESS: paint.canvas().fillRect(r, 0xFFFFFF); return TRUE;
    // BitBlt also ends here for any code other than SRCCOPY that isn't listed above.
    default: failWith(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

BOOL MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    if (lpPoint != nullptr) {
        *lpPoint = dc->state.position;
    }
    dc->state.position = {X, Y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int nXEnd, int nYEnd)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    drawLine(*dc, nXEnd, nYEnd);
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int nXPos, int nYPos)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    const int x = dc->toDeviceX(nXPos);
    const int y = dc->toDeviceY(nYPos);
    Paint paint(*dc);
    uint32_t rgb = 0;
    // A point outside the clip gives CLR_INVALID even if the target has a pixel there; the canvas
    // is asked only for points inside it.
    if (!paint.canvas().clip().contains(x, y) || !paint.canvas().pixel(x, y, rgb)) {
        return CLR_INVALID;
    }
    return colorRefFromPixel(rgb);
}
