// api/gdi.h: device contexts, drawing objects, raster calls and text (owned by platform/graphics).
//
// Window DCs (GetDC, BeginPaint) come from the windowing layer; everything
// drawn through them lands in the device's framebuffer.
#pragma once

#include <windef.h>
#include <winerror.h>

// Records ------------------------------------------------------------------

#define LF_FACESIZE 32

// With Win32 font mapping a negative lfHeight asks for a character height and a positive one for a
// cell height, which includes internal leading. A point size converts as -(points * LOGPIXELSY /
// 72), so 9 points at 96 dpi gives -12. lfFaceName must fit its terminator, leaving 31 characters
// for the name.
typedef struct tagLOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, LOGFONT, *PLOGFONT, *LPLOGFONT, *LPLOGFONTW;

// tmHeight is tmAscent plus tmDescent. Internal leading lies inside that height, while external
// leading is extra space to add between lines, so line spacing is tmHeight + tmExternalLeading.
typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW, TEXTMETRIC, *PTEXTMETRIC, *LPTEXTMETRIC, *LPTEXTMETRICW;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next, padding included; step through rows with this rather than with
  // a size computed from the width.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// biSize must hold the size of this header before a call reads it. A positive biHeight means the
// bottom row comes first in memory, a negative one the top row.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

// Blue comes first here, whereas a COLORREF keeps red in its low byte, so the two can't be copied
// into each other without swapping.
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Declared with one entry but used as a variable-length tail. BI_BITFIELDS puts three DWORD
  // masks here, so such a record needs room for two more entries than sizeof(BITMAPINFO) gives.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // Only x carries the pen width; y is unused.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// Constants ----------------------------------------------------------------

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
// The pitch sits in the low bits and the FF_ family in the high nibble of lfPitchAndFamily, so
// they combine with OR: FIXED_PITCH | FF_MODERN is 0x31.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Brushes, pens and fonts share one index range for GetStockObject, so the index alone decides
// which kind of handle comes back.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

#define TRANSPARENT 1
#define OPAQUE 2

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_RTLREADING 0x0080

// Bits 16 to 23 are the truth table of the operation, built from pattern 0xF0, source 0xCC and
// destination 0xAA. SRCPAINT is 0xCC | 0xAA = 0xEE, SRCINVERT is 0xCC ^ 0xAA = 0x66 and PATINVERT
// is 0xF0 ^ 0xAA = 0x5A.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define PATCOPY 0x00F00021
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// DT_TOP and DT_LEFT are zero, so they can't be tested with &; they apply when no other alignment
// bit is set. DT_VCENTER and DT_BOTTOM need DT_SINGLELINE to take effect.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Measures without drawing: DrawText writes the needed size back into the caller's rectangle.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Results of IntersectClipRect and GetClipBox. An empty clip is NULLREGION, which is nonzero, so
// testing for zero finds failure and not emptiness.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// Can't collide with an RGB colour, whose high byte is zero.
#define CLR_INVALID 0xFFFFFFFF
// All bits set, which is distinct from NULL. SelectObject below reports failure as NULL, so a
// comparison with this value doesn't catch it.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000
#define LR_DEFAULTSIZE 0x0040

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// Device contexts -----------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc);  // a memory DC on a 1x1 bitmap; NULL for any DC
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                 // the new level (1, 2, ...); 0 on failure
// After SaveDC has returned 1, 2 and 3, passing -1 restores the state saved as 3, while passing 1
// restores the first and discards the later ones.
BOOL RestoreDC(HDC hdc, int nSavedDC);  // a level, or negative: relative to the top
int GetDeviceCaps(HDC hdc, int nIndex);

HGDIOBJ GetStockObject(int fnObject);
// Keep the returned handle and select it back when done, so that the object you created is free to
// be deleted.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);  // the previous object of that kind, NULL on failure
HGDIOBJ GetCurrentObject(HDC hdc, UINT uObjectType);
BOOL DeleteObject(HGDIOBJ hObject);  // stock objects stay; a selected one goes when deselected
// Copies the object's record (LOGFONT, BITMAP, LOGPEN, LOGBRUSH); with no buffer, its size.
int GetObject(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject);
DWORD GetObjectType(HGDIOBJ h);

HFONT CreateFontIndirect(const LOGFONTW* lplf);
HBRUSH CreateSolidBrush(COLORREF crColor);
HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor);

COLORREF SetTextColor(HDC hdc, COLORREF crColor);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF crColor);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int iBkMode);
int GetBkMode(HDC hdc);

BOOL SetViewportOrgEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lpPoint);

// Can only shrink the clip. To widen it again, bracket the call with SaveDC and RestoreDC.
int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int GetClipBox(HDC hdc, LPRECT lprc);

// Raster --------------------------------------------------------------------

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// Outlines with the current pen and fills with the current brush; select NULL_BRUSH for an outline
// alone. The right and bottom edges are excluded.
BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
// There is no source DC, so only operations without a source make sense: PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop);
BOOL MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
// Starts at the current position, leaves out the end pixel and makes the end the new position.
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop);
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop);

// Bitmaps and icons ------------------------------------------------------------

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel, const VOID* lpvBits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
// *ppvBits receives the address of the pixels, which belong to the bitmap and go with it. Rows are
// padded to 4 bytes: 3 pixels at 24 bits take 9 bytes and occupy 12.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT iUsage, VOID** ppvBits, HANDLE hSection,
                         DWORD dwOffset);
HICON CreateIconIndirect(PICONINFO piconinfo);
// By the Win32 contract the caller owns the two bitmaps returned in the record and must delete
// them.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
BOOL DestroyIcon(HICON hIcon);

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCWSTR lpBitmapName);
// uType decides what the returned HANDLE is, and so whether DeleteObject or DestroyIcon releases
// it.
HANDLE LoadImage(HINSTANCE hinst, LPCWSTR lpszName, UINT uType, int cxDesired, int cyDesired, UINT fuLoad);

// Text ------------------------------------------------------------------------

BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCWSTR lpString, int cbString);
// cbCount is in characters, not bytes. lpDx, when given, holds the advance for each character in
// place of the font's own.
BOOL ExtTextOut(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString, UINT cbCount,
                const INT* lpDx);
// Returns the height of the text (the offset to its bottom with DT_VCENTER/DT_BOTTOM); 0 on failure.
int DrawText(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat);
BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize);
// alpDx receives running totals, not single widths. With characters 5, 7 and 6 wide and nMaxExtent
// 13, it gets 5 and 12, *lpnFit is 2, and lpSize still measures the whole string, 18 wide.
BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR lpszStr, int cchString, int nMaxExtent, LPINT lpnFit,
                          LPINT alpDx, LPSIZE lpSize);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICW lptm);

// The plain names are the real functions and already take wide strings; the W spellings are
// rewritten to them, so both reach the same function.
#define GetObjectW GetObject
#define CreateFontIndirectW CreateFontIndirect
#define TextOutW TextOut
#define ExtTextOutW ExtTextOut
#define DrawTextW DrawText
#define GetTextExtentPoint32W GetTextExtentPoint32
#define GetTextExtentExPointW GetTextExtentExPoint
#define GetTextMetricsW GetTextMetrics
#define LoadBitmapW LoadBitmap
#define LoadImageW LoadImage
