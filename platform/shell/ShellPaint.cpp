// ShellPaint.cpp: fonts and fills for the shell's windows.
#include "platform/shell/ShellPaint.h"

#include <map>
#include <mutex>
#include <tuple>

namespace bt::shell {

// Fonts are made on first request and handed out from a map keyed by density, unscaled height and
// weight, under a mutex. The map keeps owning each handle, so callers must not delete it;
// ScopedFont only selects it and puts the previous one back. A failed creation leaves a null
// entry, which the next call tries to fill again.
HFONT shellFont(const ScreenLayout& layout, int cellHeight, int weight)
{
    static std::mutex* mutex = new std::mutex();
    static auto* fonts = new std::map<std::tuple<int, int, int>, HFONT>();
    std::lock_guard lock(*mutex);
    HFONT& font = (*fonts)[{layout.dpi, cellHeight, weight}];
    if (!font) {
        LOGFONT lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        lf.lfHeight = layout.scaleY(cellHeight);
        lf.lfWidth = 0;
        lf.lfWeight = weight;
        font = CreateFontIndirect(&lf);
    }
    return font;
}

// The old font is kept because the destructor must hand the DC back as it was.
ScopedFont::ScopedFont(HDC dc, HFONT font) : m_dc(dc), m_previous(SelectObject(dc, font)) {}

ScopedFont::~ScopedFont() { SelectObject(m_dc, m_previous); }

void fillRect(HDC dc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void drawLabel(HDC dc, const std::u16string& text, RECT r, COLORREF colour, UINT format)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace bt::shell
