// ShellPaint.h: the shell's look: its colours, fonts and a few drawing steps
// shared by the title bar, the menu bar and popups.
#pragma once

#include "platform/shell/ScreenLayout.h"

#include <windows.h>

#include <string>

namespace bt::shell {

// The handheld shell's dark blue behind the bars, and what is drawn on it.
inline constexpr COLORREF kBarColour = RGB(0, 36, 104);
inline constexpr COLORREF kBarTextColour = RGB(255, 255, 255);
inline constexpr COLORREF kBarGreyColour = RGB(120, 140, 180);
inline constexpr COLORREF kBarLineColour = RGB(96, 124, 176);
inline constexpr COLORREF kPopupColour = RGB(255, 255, 255);
inline constexpr COLORREF kPopupTextColour = RGB(0, 0, 0);
inline constexpr COLORREF kPopupGreyColour = RGB(150, 150, 150);
inline constexpr COLORREF kPopupHotColour = RGB(0, 36, 104);
inline constexpr COLORREF kPopupLineColour = RGB(160, 160, 160);

// A font like the system font, cellHeight logical pixels high. Made once per
// density, height and weight and kept for the process, so that painting never
// goes back to font matching (which must not run while the process exits).
HFONT shellFont(const ScreenLayout& layout, int cellHeight, int weight);

// Selects a font for the lifetime of the object.
class ScopedFont {
public:
    ScopedFont(HDC dc, HFONT font);
    ~ScopedFont();
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

void fillRect(HDC dc, const RECT& r, COLORREF colour);
// One line, transparent background, clipped to r.
void drawLabel(HDC dc, const std::u16string& text, RECT r, COLORREF colour, UINT format);

}  // namespace bt::shell
