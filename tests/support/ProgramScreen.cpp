// ProgramScreen.cpp: window lookups and reads over the API, from the test thread.
#include "tests/support/ProgramScreen.h"

#include "app/TeaTimerApp.h"
#include "platform/host/Device.h"
#include "platform/shell/SoftKeyPaint.h"
#include "res/resource.h"
#include "ui/MainFrame.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace bt::test {

// Reads what the program shows. The constructor looks up the foreground window, its view and the
// view's controls once, and later queries use those handles to ask for positions, texts, fonts and
// presets. The soft key and the highlighted bar cell are judged from the device's screen pixels
// instead. So the program's window must be in front with its controls created when the object is
// built, and painting must be finished before pixels are read.
std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}

std::ostream& operator<<(std::ostream& out, const FontInfo& font)
{
    return out << "height " << font.height << ", weight " << font.weight;
}

namespace {

std::vector<HWND> directChildren(HWND parent)
{
    std::vector<HWND> children;
    // Starts at the first child and follows its siblings, so children of children are not
    // included.
    for (HWND child = GetWindow(parent, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// The left half of a bar of this size, row by row, read through pixelAt(x, y).
template <typename PixelAt>
std::vector<uint32_t> leftKeyPixels(const Rect& bar, PixelAt pixelAt)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bar.height; y++) {
        // Integer division leaves the middle column of an odd width out: 241 columns give 120.
        for (int x = 0; x < bar.width / 2; x++) {
            // Drops the top byte, so that screen pixels and bitmap pixels compare by colour alone.
            pixels.push_back(pixelAt(x, y) & 0xFFFFFF);
        }
    }
    return pixels;
}

// The left key of a bar of this size labelled `label`, drawn by the shell's own
// painter into memory: the screen's key shows that label when its pixels are these.
std::vector<uint32_t> leftKeyAsTheShellDraws(const Rect& bar, const std::u16string& label)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bar.width;
    info.bmiHeader.biHeight = -bar.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(NULL);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // Stays empty when the device context or the bitmap cannot be made, and so matches no bar that
    // has pixels.
    std::vector<uint32_t> pixels;
    if (dc != NULL && bitmap != NULL && bits != nullptr) {
        const HGDIOBJ old = SelectObject(dc, bitmap);
        shell::paintSoftKeys(dc, RECT{0, 0, bar.width, bar.height}, {shell::SoftKey{label}}, -1);
        const auto* row = static_cast<const uint32_t*>(bits);
        // At 32 bits a pixel the bitmap's rows have no padding, so y * width + x finds the pixel.
        pixels = leftKeyPixels(bar, [&](int x, int y) { return row[static_cast<size_t>(y) * bar.width + x]; });
        // The bitmap has to be out of the device context before it can be deleted.
        SelectObject(dc, old);
    }
    if (bitmap != NULL) {
        DeleteObject(bitmap);
    }
    if (dc != NULL) {
        DeleteDC(dc);
    }
    return pixels;
}

}  // namespace

ProgramScreen::ProgramScreen()
{
    m_frame = GetForegroundWindow();
    m_view = GetDlgItem(m_frame, 0xE900);
    for (HWND child : directChildren(m_view)) {
        const int id = GetDlgCtrlID(child);
        const std::u16string label = text(child);
        // The order of the tests matters: ids decide first, then the label's text, and the centred
        // style last, so a centred label reading "Minutes" still counts as the minutes label.
        if (id == IDC_TYPE_COMBO) {
            m_combo = child;
        } else if (id == IDC_MINUTES_BAR) {
            m_bar = child;
        } else if (id == 0xFFFF) {
            m_picture = child;
        } else if (label == u"Type:") {
            m_labelType = child;
        } else if (label == u"Minutes") {
            m_labelMinutes = child;
        } else if ((GetWindowLong(child, GWL_STYLE) & SS_CENTER) != 0) {
            m_labelTime = child;
        }
    }
}

Rect ProgramScreen::inView(HWND hwnd) const
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Treats the rectangle as two points, its corners, and maps both from screen to view
    // coordinates in one call.
    MapWindowPoints(NULL, m_view, reinterpret_cast<POINT*>(&rc), 2);
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

Rect ProgramScreen::onScreen(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

std::u16string ProgramScreen::text(HWND hwnd)
{
    // Texts longer than 255 characters come back cut, as one place goes to the terminating null.
    WCHAR buffer[256] = {};
    const int length = GetWindowText(hwnd, buffer, 256);
    return std::u16string(buffer, length > 0 ? length : 0);
}

FontInfo ProgramScreen::font(HWND hwnd)
{
    const HFONT hFont = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    LOGFONT lf = {};
    // A control that was never given a font answers with null, which yields a default FontInfo.
    if (hFont == NULL || GetObject(hFont, sizeof(lf), &lf) == 0) {
        return {};
    }
    return {static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWeight)};
}

// Finds the label by drawing each candidate and comparing pixels exactly, so any other label, or a
// key drawn in another state, gives the last placeholder. The placeholders are readable text that
// shows up in a failed comparison.
std::u16string ProgramScreen::softKey() const
{
    const CMainFrame* pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (pFrame == nullptr || pFrame->m_hwndMenuBar == NULL || !IsWindowVisible(pFrame->m_hwndMenuBar)) {
        return u"<no soft key>";
    }
    const Rect bar = onScreen(pFrame->m_hwndMenuBar);
    const std::vector<uint32_t> shown = leftKeyPixels(bar, [&](int x, int y) {
        return host::Device::instance().screen().pixel(bar.x + x, bar.y + y);
    });
    for (const char16_t* label : {u"Start", u"Stop"}) {
        if (shown == leftKeyAsTheShellDraws(bar, label)) {
            return label;
        }
    }
    return u"<neither Start nor Stop>";
}

POINT ProgramScreen::barColumn(int x) const
{
    const Rect bar = onScreen(m_bar);
    return {bar.x + x, bar.y + bar.height / 2};
}

// Cells are squares with the bar's height as their side, counted from 1. With a height of 20, cell
// 3 has its centre at column 2 * 20 + 10 = 50.
POINT ProgramScreen::barCell(int k) const
{
    const int s = onScreen(m_bar).height;
    return barColumn((k - 1) * s + s / 2);
}

// Returns the number of the one highlighted cell, 0 when there is none, and -1 when there are
// several.
int ProgramScreen::barValue() const
{
    // A highlighted cell is filled with the highlight colour, the others with light grey.
    const Rect bar = onScreen(m_bar);
    const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
    // GetSysColor puts red in the lowest byte, the screen puts blue there, so the outer bytes
    // swap: 0x804020 becomes 0x204080.
    const uint32_t rgbHighlight = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
    int found = 0;
    for (int k = 1; k <= 8; k++) {
        // Samples two pixels in from the cell's left and top edges. With a height of 20, cell 3 is
        // read at bar.x + 42.
        const int x = bar.x + (k - 1) * bar.height + 2;
        // A bar too narrow for eight cells ends the search here, before pixels beside it are read.
        if (x >= bar.x + bar.width) {
            break;
        }
        if (host::Device::instance().screen().pixel(x, bar.y + 2) == rgbHighlight) {
            found = found == 0 ? k : -1;
        }
    }
    return found;
}

int ProgramScreen::presetCount() const
{
    return static_cast<int>(SendMessage(m_combo, CB_GETCOUNT, 0, 0));
}

std::u16string ProgramScreen::presetName(int index) const
{
    // CB_GETLBTEXT is not told the buffer's size, so a preset name must fit in 599 characters and
    // the null.
    WCHAR buffer[600] = {};
    const LRESULT length = SendMessage(m_combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    // A bad index gives CB_ERR, which is negative, and so an empty name.
    return std::u16string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// Gives CB_ERR, which is -1, when no preset is selected.
int ProgramScreen::selectedPreset() const
{
    return static_cast<int>(SendMessage(m_combo, CB_GETCURSEL, 0, 0));
}

}  // namespace bt::test
