// GdiTextApi.cpp: TextOut, ExtTextOut, DrawText and text measurement.
#include "platform/graphics/FontLibrary.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/TextPlacement.h"
#include "platform/graphics/TextRun.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using namespace bt::gfx;

namespace {

// Null when no font is selected or when the selected one resolves to no face; callers then return
// failure without drawing. The first call for a font object resolves its face, later ones reuse
// it.
std::shared_ptr<FontInstance> fontOf(const DeviceContext& dc)
{
    return dc.state.font.object ? dc.state.font.object->instance() : nullptr;
}

// Read from the requested LOGFONT, not the resolved face, because the underline is drawn with the
// run.
bool fontUnderlined(const DeviceContext& dc)
{
    return dc.state.font.object && dc.state.font.object->logfont.lfUnderline != 0;
}

// A negative count means the text runs to its terminating null; a null pointer gives an empty view
// whatever the count. The view borrows the caller's buffer, so it must not outlive the API call.
std::u16string_view textOf(LPCWSTR text, int count)
{
    if (text == nullptr || count == 0) {
        return {};
    }
    if (count < 0) {
        return std::u16string_view(text);
    }
    return {text, static_cast<std::size_t>(count)};
}

// Text and its cell background at (x, top) in device pixels.
// `width` is the run's measured width, or -1 to measure it here.
void drawText(DeviceContext& dc, Canvas& canvas, FontInstance& font, int x, int top, std::u16string_view text,
              RunStyle style, bool fillCell, int width = -1)
{
    // Colour and underline come from the DC and overwrite whatever the caller put in style;
    // callers fill in only the other fields.
    style.rgb = pixelFromColorRef(dc.state.textColor);
    style.underline = fontUnderlined(dc);
    if (fillCell) {
        // Explicit advances decide the cell width even over a passed width, so the background
        // matches where the characters land. They need one entry per UTF-16 unit: advances 7, 5, 6
        // at x = 10 fill from 10 to 28.
        if (style.advances != nullptr) {
            width = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                width += style.advances[i];
            }
        } else if (width < 0) {
            width = measureRun(font, text);
        }
        canvas.fillRect({x, top, x + width, top + font.metrics().height}, pixelFromColorRef(dc.state.bkColor));
    }
    drawRun(canvas, font, x, top, text, style);
}

}  // namespace

BOOL ExtTextOut(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString, UINT cbCount,
                const INT* lpDx)
{
    LockedDc dc = lockDc(hdc);
    if (!dc) {
        return FALSE;
    }
    const std::u16string_view text = textOf(lpString, static_cast<int>(cbCount));
    // A rectangle of plus and minus 2^30 stands for no extra clipping.
    Region textClip(PixelRect{-0x40000000, -0x40000000, 0x40000000, 0x40000000});
    if (lprc != nullptr) {
        const PixelRect r = dc->toDevice(lprc->left, lprc->top, lprc->right, lprc->bottom);
        if ((fuOptions & ETO_OPAQUE) != 0) {
            Paint paint(*dc);
            paint.canvas().fillRect(r, pixelFromColorRef(dc->state.bkColor));
        }
        if ((fuOptions & ETO_CLIPPED) != 0) {
            textClip = Region(r);
        }
    }
    // Tested after the rectangle fill and before the font lookup, so a call with ETO_OPAQUE and no
    // text still paints its rectangle, even when no font resolves.
    if (text.empty()) {
        return TRUE;
    }
    const std::shared_ptr<FontInstance> font = fontOf(*dc);
    if (!font) {
        return FALSE;
    }
    Paint paint(*dc, textClip);
    RunStyle style;
    style.advances = lpDx;
    style.rightToLeftReading = (fuOptions & ETO_RTLREADING) != 0;
    // With ETO_OPAQUE the cell behind the text is not filled, whatever the background mode.
    const bool fillCell = dc->state.bkMode == OPAQUE && (fuOptions & ETO_OPAQUE) == 0;
    drawText(*dc, paint.canvas(), *font, dc->toDeviceX(X), dc->toDeviceY(Y), text, style, fillCell);
    return TRUE;
}

BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCWSTR lpString, int cbString)
{
    // Refused before the cast: -1 would pass through UINT and come back as -1 in ExtTextOut, where
    // it means text up to the terminator.
    if (cbString < 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOut(hdc, nXStart, nYStart, 0, nullptr, lpString, static_cast<UINT>(cbString), nullptr);
}

int DrawText(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat)
{
    LockedDc dc = lockDc(hDC);
    if (!dc || lpRect == nullptr) {
        return 0;
    }
    const std::shared_ptr<FontInstance> font = fontOf(*dc);
    if (!font) {
        return 0;
    }
    const std::u16string_view text = textOf(lpString, nCount);
    const RECT rect = *lpRect;
    const PlacedText placed = placeText(*font, text, uFormat, rect);
    if ((uFormat & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const PlacedLine& p : placed.lines) {
            widest = std::max(widest, p.line.width);
        }
        lpRect->right = rect.left + widest;
        lpRect->bottom = rect.top + placed.height;
        return placed.height;
    }
    Region clip(PixelRect{-0x40000000, -0x40000000, 0x40000000, 0x40000000});
    if ((uFormat & DT_NOCLIP) == 0) {
        clip = Region(dc->toDevice(rect.left, rect.top, rect.right, rect.bottom));
    }
    Paint paint(*dc, clip);
    // Each line fills only its own measured width, not the whole rectangle.
    const bool fillCell = dc->state.bkMode == OPAQUE;
    for (const PlacedLine& p : placed.lines) {
        RunStyle style;
        style.underlinedUnits = p.line.underlined;
        drawText(*dc, paint.canvas(), *font, dc->toDeviceX(p.x), dc->toDeviceY(p.top), p.line.text, style, fillCell,
                 p.line.width);
    }
    // For text placed at the middle or bottom, the result is the distance from the rectangle's top
    // to the text's bottom: top 10, text at 20 and 13 high gives 23, not 13.
    if ((uFormat & DT_SINGLELINE) != 0 && (uFormat & (DT_VCENTER | DT_BOTTOM)) != 0) {
        return placed.top + placed.height - rect.top;
    }
    return placed.height;
}

BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR lpszStr, int cchString, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                          LPSIZE lpSize)
{
    LockedDc dc = lockDc(hdc);
    if (!dc || lpSize == nullptr || cchString < 0 || (lpszStr == nullptr && cchString > 0)) {
        // For a bad handle lockDc has already set ERROR_INVALID_HANDLE, which must not be
        // overwritten here.
        if (dc) {
            failWith(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    const std::shared_ptr<FontInstance> font = fontOf(*dc);
    if (!font) {
        return FALSE;
    }
    const std::u16string_view text = textOf(lpszStr, cchString);
    const std::vector<int> advances = unitAdvances(*font, text);
    int extent = 0;
    int fit = 0;
    // The whole string is measured even past nMaxExtent. Advances 7, 5, 6 with a limit of 12 give
    // running extents 7, 12, 18, a fit of 2 and a width of 18. alpDx needs room for every entry,
    // not just those that fit.
    for (std::size_t i = 0; i < advances.size(); ++i) {
        extent += advances[i];
        if (alpDx != nullptr) {
            alpDx[i] = extent;
        }
        if (extent <= nMaxExtent) {
            fit = static_cast<int>(i) + 1;
        }
    }
    if (lpnFit != nullptr) {
        *lpnFit = fit;
    }
    *lpSize = {extent, font->metrics().height};
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize)
{
    // The limit of 0 affects only the fit count, which is discarded here. The DC is not locked
    // first, since the callee locks it and the mutex is not recursive.
    return GetTextExtentExPoint(hdc, lpString, c, 0, nullptr, nullptr, lpSize);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICW lptm)
{
    LockedDc dc = lockDc(hdc);
    if (!dc || lptm == nullptr) {
        return FALSE;
    }
    const std::shared_ptr<FontInstance> font = fontOf(*dc);
    if (!font) {
        return FALSE;
    }
    const FontMetrics& m = font->metrics();
    // A non-null font from fontOf implies a selected font object, so this dereference relies on
    // the check above.
    const LOGFONTW& lf = dc->state.font.object->logfont;
    TEXTMETRICW tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // Weight and style flags echo the request, not the matched face; FW_DONTCARE is reported as
    // FW_NORMAL.
    tm.tmWeight = lf.lfWeight != FW_DONTCARE ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = u' ';
    tm.tmLastChar = 0xFFFD;
    tm.tmDefaultChar = u'?';
    tm.tmBreakChar = u' ';
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    tm.tmCharSet = lf.lfCharSet;
    *lptm = tm;
    return TRUE;
}

