// ProgramScreen.cpp: window lookups and reads over the API, from the test thread.
#include "tests/support/ProgramScreen.h"

#include "app/TeaTimerApp.h"
#include "platform/host/Device.h"
#include "res/resource.h"
#include "ui/MainFrame.h"


#include <ostream>
#include <vector>

namespace bt::test {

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
    for (HWND child = GetWindow(parent, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

}  // namespace

ProgramScreen::ProgramScreen()
{
    m_frame = GetForegroundWindow();
    m_view = GetDlgItem(m_frame, 0xE900);
    for (HWND child : directChildren(m_view)) {
        const int id = GetDlgCtrlID(child);
        const std::u16string label = text(child);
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
    m_startKey = leftSoftKeyPixels();
}

Rect ProgramScreen::inView(HWND hwnd) const
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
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
    WCHAR buffer[256] = {};
    const int length = GetWindowText(hwnd, buffer, 256);
    return std::u16string(buffer, length > 0 ? length : 0);
}

FontInfo ProgramScreen::font(HWND hwnd)
{
    const HFONT hFont = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    LOGFONT lf = {};
    if (hFont == NULL || GetObject(hFont, sizeof(lf), &lf) == 0) {
        return {};
    }
    return {static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWeight)};
}

std::vector<uint32_t> ProgramScreen::leftSoftKeyPixels() const
{
    const CMainFrame* pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (pFrame == nullptr || pFrame->m_hwndMenuBar == NULL || !IsWindowVisible(pFrame->m_hwndMenuBar)) {
        return {};
    }
    const Rect bar = onScreen(pFrame->m_hwndMenuBar);
    std::vector<uint32_t> pixels;
    const host::Framebuffer& fb = host::Device::instance().screen();
    for (int y = bar.y; y < bar.y + bar.height; y++) {
        for (int x = bar.x; x < bar.x + bar.width / 2; x++) {
            pixels.push_back(fb.pixel(x, y));
        }
    }
    return pixels;
}

std::u16string ProgramScreen::softKey() const
{
    const std::vector<uint32_t> now = leftSoftKeyPixels();
    if (now.empty()) {
        return u"<no soft key>";
    }
    if (now == m_startKey) {
        return u"Start";
    }
    // The first other look is taken as "Stop"; any third look is neither.
    if (m_stopKey.empty()) {
        m_stopKey = now;
    }
    return now == m_stopKey ? u"Stop" : u"<neither Start nor Stop>";
}

POINT ProgramScreen::barColumn(int x) const
{
    const Rect bar = onScreen(m_bar);
    return {bar.x + x, bar.y + bar.height / 2};
}

POINT ProgramScreen::barCell(int k) const
{
    const int s = onScreen(m_bar).height;
    return barColumn((k - 1) * s + s / 2);
}

int ProgramScreen::barValue() const
{
    // A highlighted cell is filled with the highlight colour, the others with light grey.
    const Rect bar = onScreen(m_bar);
    const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
    const uint32_t rgbHighlight = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
    int found = 0;
    for (int k = 1; k <= 8; k++) {
        const int x = bar.x + (k - 1) * bar.height + 2;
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
    WCHAR buffer[600] = {};
    const LRESULT length = SendMessage(m_combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return std::u16string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

int ProgramScreen::selectedPreset() const
{
    return static_cast<int>(SendMessage(m_combo, CB_GETCURSEL, 0, 0));
}

}  // namespace bt::test
