// ProgramScreen.h: the running program's windows as the test finds them on the
// device — the frame, the view and its controls — and what they show.
//
// Found by walking real windows (ids, texts, styles), never through the program's
// objects, except the menu bar, which only the frame knows. Call from the test
// thread after ProgramRun::start.
#pragma once

#include <windows.h>

#include <string>

namespace bt::test {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

struct FontInfo {
    int height = 0;
    int weight = 0;
    bool operator==(const FontInfo&) const = default;
};
std::ostream& operator<<(std::ostream& out, const FontInfo& font);

class ProgramScreen {
public:
    ProgramScreen();  // finds the windows of the program in front

    HWND frame() const { return m_frame; }
    HWND view() const { return m_view; }
    HWND labelType() const { return m_labelType; }
    HWND combo() const { return m_combo; }
    HWND labelMinutes() const { return m_labelMinutes; }
    HWND bar() const { return m_bar; }
    HWND labelTime() const { return m_labelTime; }
    HWND picture() const { return m_picture; }

    // The window's rectangle in the view's client coordinates.
    Rect inView(HWND hwnd) const;
    // The window's rectangle on the screen.
    static Rect onScreen(HWND hwnd);
    static std::u16string text(HWND hwnd);
    static FontInfo font(HWND hwnd);

    std::u16string timeText() const { return text(m_labelTime); }
    FontInfo timeFont() const { return font(m_labelTime); }
    // The left soft key's label as the screen shows it: "Start" or "Stop" when its
    // pixels are exactly the shell's key with that label, else a text naming neither.
    std::u16string softKey() const;

    // Screen position of the middle of cell k (1-based) of the minutes bar,
    // or of the given column of the bar.
    POINT barCell(int k) const;
    POINT barColumn(int x) const;
    int barValue() const;  // the highlighted cell from the screen's pixels, 0 for none

    // The chooser's items and its selection (CB_ messages on the real control).
    int presetCount() const;
    std::u16string presetName(int index) const;
    int selectedPreset() const;

private:
    HWND m_frame = NULL;
    HWND m_view = NULL;
    HWND m_labelType = NULL;
    HWND m_combo = NULL;
    HWND m_labelMinutes = NULL;
    HWND m_bar = NULL;
    HWND m_labelTime = NULL;
    HWND m_picture = NULL;
};

}  // namespace bt::test
