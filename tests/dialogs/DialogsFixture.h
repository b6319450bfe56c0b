// DialogsFixture.h: the real program on a fresh headless device, with its Presets and
// About dialogs driven as the user drives them — soft keys, arrow keys, taps on rows,
// the title bar's OK — and read back from the real windows, the screen and the store.
#pragma once

#include "tests/support/DeviceDriver.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/RecordingHost.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace bt::test {

inline const char16_t* const kPresetsKey = u"Software\\Halverin\\Corvanta\\Presets";

struct Preset {
    std::u16string name;
    DWORD minutes;
    bool operator==(const Preset&) const = default;
};

struct Row {
    std::u16string name;
    std::u16string minutes;
    bool operator==(const Row&) const = default;
};

inline void printText(std::ostream& out, const std::u16string& text)
{
    out << '"';
    for (char16_t ch : text) {
        out << (ch < 128 ? static_cast<char>(ch) : '?');
    }
    out << "\" (" << text.size() << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Preset& preset)
{
    printText(out, preset.name);
    return out << " = " << preset.minutes;
}
inline std::ostream& operator<<(std::ostream& out, const Row& row)
{
    printText(out, row.name);
    out << " | ";
    printText(out, row.minutes);
    return out;
}

inline uint32_t rgbOf(COLORREF colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

class DialogsTest : public testing::Test {
protected:
    // Call first; `seed` goes into the store before the program reads it.
    void startProgram(const std::vector<Preset>& seed = {}, int dpi = 96)
    {
        host::Profile profile;
        profile.dpi = dpi;
        profile.screenWidth = 240 * dpi / 96;
        profile.screenHeight = 320 * dpi / 96;
        RecordingHost::install(profile);
        m_driver = std::make_unique<DeviceDriver>();
        if (!seed.empty()) {
            seedStore(seed);
        }
        m_run = std::make_unique<ProgramRun>(*m_driver);
        m_run->start();
        ASSERT_TRUE(m_run->running());
        m_screen = std::make_unique<ProgramScreen>();
        ASSERT_NE(nullptr, m_screen->view());
    }

    void TearDown() override
    {
        if (m_run && m_run->running()) {
            m_run->close();
        }
    }

    static void seedStore(const std::vector<Preset>& presets)
    {
        HKEY hKey = NULL;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                                &hKey, NULL));
        for (const Preset& preset : presets) {
            RegSetValueEx(hKey, preset.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&preset.minutes),
                          sizeof(DWORD));
        }
        RegCloseKey(hKey);
    }

    // Closes the program and reads the preset values it saved, in store order.
    std::vector<Preset> storeAtExit()
    {
        EXPECT_EQ(0, m_run->close());
        std::vector<Preset> presets;
        HKEY hKey = NULL;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
            ADD_FAILURE() << "no preset store after exit";
            return presets;
        }
        for (DWORD index = 0;; index++) {
            WCHAR name[600];
            DWORD nameLength = 600;
            DWORD type = 0;
            DWORD data = 0;
            DWORD size = sizeof(data);
            if (RegEnumValue(hKey, index, name, &nameLength, NULL, &type, reinterpret_cast<BYTE*>(&data), &size) !=
                ERROR_SUCCESS) {
                break;
            }
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
            presets.push_back({std::u16string(name, nameLength), data});
        }
        RegCloseKey(hKey);
        return presets;
    }

    int dpi() { return m_driver->device().profile().dpi; }
    int scaled(int logical) { return (logical * dpi() + 48) / 96; }

    // The n-th item of the right soft key's popup from the top (n > 0) or bottom (n < 0).
    void chooseFromMenu(int steps)
    {
        m_driver->key(VK_F2);
        for (int i = 0; i < (steps > 0 ? steps : -steps); i++) {
            m_driver->key(steps > 0 ? VK_DOWN : VK_UP);
        }
        m_driver->key(VK_RETURN);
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
        ASSERT_NE(m_screen->frame(), m_dialog) << "the About dialog did not open";
        ASSERT_NE(nullptr, GetDlgItem(m_dialog, 1000)) << "no link line in the window in front";
    }

    // Presets dialog: "New" on the left soft key; Menu: Edit, Rename, Delete, (separator), Cancel.
    void newPreset() { m_driver->key(VK_F1); }
    void edit() { chooseFromMenu(1); }
    void rename() { chooseFromMenu(2); }
    void remove() { chooseFromMenu(3); }
    void cancel() { chooseFromMenu(-1); }
    // The title bar's OK button, left of the clock.
    void ok() { m_driver->tap(m_driver->device().profile().currentWidth() - scaled(63), scaled(13)); }

    bool dialogOpen() const { return IsWindow(m_dialog) && IsWindowVisible(m_dialog); }
    HWND dialog() const { return m_dialog; }
    HWND list() const { return m_list; }
    HWND minutesDropDown() const { return GetDlgItem(m_dialog, 1004); }
    HWND labelEdit() const { return reinterpret_cast<HWND>(SendMessage(m_list, LVM_GETEDITCONTROL, 0, 0)); }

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
    std::vector<Row> rows() const
    {
        std::vector<Row> rows;
        const int count = static_cast<int>(SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; i++) {
            rows.push_back({cell(i, 0), cell(i, 1)});
        }
        return rows;
    }
    int selectedRow() const
    {
        return static_cast<int>(SendMessage(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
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
        m_driver->tap((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Types a name into the label edit that is open and confirms it.
    void typeName(const std::u16string& name)
    {
        m_driver->text(name);
        m_driver->key(VK_RETURN);
    }
    // Answers the Yes/No box in front by tapping its button: the two button-face runs
    // of its lowest row of buttons, Yes left, No right.
    void answer(int id)
    {
        const Rect box = ProgramScreen::onScreen(GetForegroundWindow());
        const uint32_t face = rgbOf(GetSysColor(COLOR_BTNFACE));
        for (int y = box.y + box.height - 1; y >= box.y; y--) {
            std::vector<std::pair<int, int>> runs;
            for (int x = box.x; x < box.x + box.width; x++) {
                if (m_driver->pixel(x, y) != face) {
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
                m_driver->tap((run.first + run.second) / 2, y);
                return;
            }
        }
        ADD_FAILURE() << "no Yes/No buttons in the window in front";
    }
    std::vector<std::u16string> chooser() const
    {
        std::vector<std::u16string> names;
        for (int i = 0; i < m_screen->presetCount(); i++) {
            names.push_back(m_screen->presetName(i));
        }
        return names;
    }

    // The pixel at a point of a window's client area.
    uint32_t clientPixel(HWND hwnd, int x, int y) const
    {
        POINT pt{x, y};
        ClientToScreen(hwnd, &pt);
        return m_driver->pixel(pt.x, pt.y);
    }

    DeviceDriver& driver() { return *m_driver; }
    ProgramRun& run() { return *m_run; }
    ProgramScreen& screen() { return *m_screen; }

private:
    std::unique_ptr<DeviceDriver> m_driver;
    std::unique_ptr<ProgramRun> m_run;
    std::unique_ptr<ProgramScreen> m_screen;
    HWND m_dialog = NULL;
    HWND m_list = NULL;
};

}  // namespace bt::test
