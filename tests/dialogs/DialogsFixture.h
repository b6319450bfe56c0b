// DialogsFixture.h: the program's dialogs on a fresh headless device at a chosen
// density, the store seeded before start and read back after exit, with the
// dialogs' own controls: the minutes drop-down and the label edit.
#pragma once

#include "tests/program/DialogFixture.h"

#include <vector>

namespace bt::test {

using Preset = StoredPreset;

class DialogsTest : public DialogTest {
protected:
    // Call first; `seed` goes into the store before the program reads it.
    void startProgram(const std::vector<Preset>& seed = {}, int dpi = 96)
    {
        m_seed = seed;
        host::Profile profile;
        profile.dpi = dpi;
        profile.screenWidth = 240 * dpi / 96;
        profile.screenHeight = 320 * dpi / 96;
        DialogTest::startProgram(profile);
    }
    // An empty seed leaves the store absent, as on the first start.
    void beforeStart() override
    {
        if (!m_seed.empty()) {
            seedPresets(m_seed);
        }
    }

    // Closes the program and reads the preset values it saved, in store order.
    std::vector<Preset> storeAtExit()
    {
        EXPECT_EQ(0, run().close());
        const StoreContents store = readStore();
        if (!store.keyExists) {
            ADD_FAILURE() << "no preset store after exit";
        }
        EXPECT_EQ(0, store.otherValues) << "values in the store that are not REG_DWORD";
        return store.presets;
    }

    // Main menu's About..., with the link line that makes it the About dialog.
    void openAbout()
    {
        ASSERT_NO_FATAL_FAILURE(DialogTest::openAbout());
        ASSERT_NE(nullptr, GetDlgItem(dialog(), 1000)) << "no link line in the window in front";
    }

    HWND minutesDropDown() const { return GetDlgItem(dialog(), 1004); }
    HWND labelEdit() const { return reinterpret_cast<HWND>(SendMessage(list(), LVM_GETEDITCONTROL, 0, 0)); }

    // Types a name into the label edit that is open and confirms it.
    void typeName(const std::u16string& name)
    {
        driver().text(name);
        driver().key(VK_RETURN);
    }

    // The pixel at a point of a window's client area.
    uint32_t clientPixel(HWND hwnd, int x, int y)
    {
        POINT pt{x, y};
        ClientToScreen(hwnd, &pt);
        return driver().pixel(pt.x, pt.y);
    }

private:
    std::vector<Preset> m_seed;
};

}  // namespace bt::test
