// DialogFixture.h: the program's dialogs as the user drives them — menu choices by
// soft key and arrow keys, rows of the preset list, the title bar's OK — read back
// from the real windows.
#pragma once

#include "tests/program/ProgramFixture.h"

#include <commctrl.h>

namespace bt::test {

struct Row {
    std::u16string name;
    std::u16string minutes;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row)
{
    printText(out, row.name);
    out << " | ";
    printText(out, row.minutes);
    return out;
}

// A COLORREF (0x00BBGGRR) as the screen holds its pixels (0x00RRGGBB).
inline uint32_t rgbOf(COLORREF colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

class DialogTest : public ProgramTest {
protected:
    // The n-th item of the right soft key's popup, counted from the top (n > 0) or
    // from the bottom (n < 0), chosen with the arrow keys: the key opens the popup
    // with its first item highlighted, and Up from there wraps to the last.
    void chooseFromMenu(int n)
    {
        driver().key(VK_F2);
        for (int i = 0; i < (n > 0 ? n - 1 : -n); i++) {
            driver().key(n > 0 ? VK_DOWN : VK_UP);
        }
        driver().key(VK_RETURN);
    }

    // Main menu: Presets..., (separator), About..., Exit.
    void openPresets()
    {
        chooseFromMenu(1);
        m_dialog = GetForegroundWindow();
        m_list = GetDlgItem(m_dialog, 1003);
        ASSERT_NE(nullptr, m_list) << "the Presets dialog did not open";
    }
    void openAbout()
    {
        chooseFromMenu(-2);
        m_dialog = GetForegroundWindow();
        ASSERT_NE(screen().frame(), m_dialog) << "the About dialog did not open";
    }

    // Presets dialog menu: Edit, Rename, Delete, (separator), Cancel.
    void edit() { chooseFromMenu(1); }
    void rename() { chooseFromMenu(2); }
    void remove() { chooseFromMenu(3); }
    void cancel() { chooseFromMenu(-1); }
    void newPreset() { driver().key(VK_F1); }

    // The OK button that the title bar shows, left of its clock.
    void ok() { driver().tap(driver().device().profile().currentWidth() - scaled(63), scaled(13)); }

    int dpi() { return driver().device().profile().dpi; }
    // A length at 96 dpi in the device's pixels.
    int scaled(int logical) { return (logical * dpi() + 48) / 96; }

    bool dialogOpen() const { return IsWindow(m_dialog) && IsWindowVisible(m_dialog); }
    HWND dialog() const { return m_dialog; }
    HWND list() const { return m_list; }

    std::vector<Row> rows() const
    {
        std::vector<Row> rows;
        const int count = static_cast<int>(SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; i++) {
            rows.push_back({cell(i, 0), cell(i, 1)});
        }
        return rows;
    }
    std::u16string cell(int row, int column) const
    {
        WCHAR buffer[600] = {};
        LVITEM item = {};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 600;
        SendMessage(m_list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    int selectedRow() const
    {
        return static_cast<int>(SendMessage(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // The cell's rectangle on the screen.
    RECT cellOnScreen(int row, int column) const
    {
        RECT rc = {LVIR_BOUNDS, column, 0, 0};
        SendMessage(m_list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
        MapWindowPoints(m_list, NULL, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    void tapRow(int row)
    {
        const RECT rc = cellOnScreen(row, 0);
        driver().tap((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Answers the Yes/No message box in front by tapping its button, found on the
    // screen as the button-face runs of its lowest row of buttons (Yes left, No right).
    void answer(int id)
    {
        const Rect box = ProgramScreen::onScreen(GetForegroundWindow());
        const uint32_t rgbFace = rgbOf(GetSysColor(COLOR_BTNFACE));
        const host::Framebuffer& fb = driver().device().screen();
        for (int y = box.y + box.height - 1; y >= box.y; y--) {
            std::vector<std::pair<int, int>> runs;  // [start, end) of button face
            for (int x = box.x; x < box.x + box.width; x++) {
                if (fb.pixel(x, y) != rgbFace) {
                    continue;
                }
                if (runs.empty() || runs.back().second != x) {
                    runs.push_back({x, x + 1});
                } else {
                    runs.back().second = x + 1;
                }
            }
            std::erase_if(runs, [](const auto& run) { return run.second - run.first < 8; });
            if (runs.size() == 2) {
                const auto& run = runs[id == IDYES ? 0 : 1];
                driver().tap((run.first + run.second) / 2, y);
                return;
            }
        }
        ADD_FAILURE() << "no Yes/No buttons in the window in front";
    }
    std::vector<std::u16string> chooser()
    {
        std::vector<std::u16string> names;
        for (int i = 0; i < screen().presetCount(); i++) {
            names.push_back(screen().presetName(i));
        }
        return names;
    }

private:
    HWND m_dialog = NULL;
    HWND m_list = NULL;
};

}  // namespace bt::test
