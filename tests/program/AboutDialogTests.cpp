// AboutDialogTests.cpp: the About dialog — no header band, a blue link line that
// ignores taps — closed by its soft key or by the title bar's OK.
#include "tests/program/DialogFixture.h"

#include <algorithm>

namespace bt::test {
namespace {

using ProgramAboutDialog = DialogTest;

uint32_t pixelAt(HWND hwnd, int x, int y)
{
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    return host::Device::instance().screen().pixel(pt.x, pt.y);
}

TEST_F(ProgramAboutDialog, ShowsNoHeaderAndABlueLinkThatIgnoresTaps)
{
    startProgram();
    openAbout();
    EXPECT_EQ(u"About Brewtick", ProgramScreen::text(dialog()));

    // Where another dialog draws its separator line, row 23 holds no black.
    RECT client;
    GetClientRect(dialog(), &client);
    int black = 0;
    for (int x = 0; x < client.right; x++) {
        black += pixelAt(dialog(), x, 23) == 0x000000 ? 1 : 0;
    }
    EXPECT_LT(black, client.right / 2) << "a header line was drawn";

    const HWND link = GetDlgItem(dialog(), 1000);
    ASSERT_NE(nullptr, link);
    RECT linkClient;
    GetClientRect(link, &linkClient);
    int blue = 0;
    int leftmostBlue = linkClient.right;
    int rightmostBlue = -1;
    for (int y = 0; y < linkClient.bottom; y++) {
        for (int x = 0; x < linkClient.right; x++) {
            if (pixelAt(link, x, y) == 0x0000FF) {
                blue++;
                leftmostBlue = std::min(leftmostBlue, x);
                rightmostBlue = std::max(rightmostBlue, x);
            }
        }
    }
    EXPECT_GT(blue, 0) << "no blue text on the link line";
    EXPECT_LT(linkClient.right - 1 - rightmostBlue, leftmostBlue) << "the link text is not right-aligned";

    const Rect linkRect = ProgramScreen::onScreen(link);
    driver().tap(linkRect.x + linkRect.width - 4, linkRect.y + linkRect.height / 2);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(dialog(), GetForegroundWindow());
}

TEST_F(ProgramAboutDialog, TheSoftKeyAndTheTitleBarOkBothCloseIt)
{
    startProgram();
    openAbout();
    driver().key(VK_F1);  // the one soft key, "Cancel"
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(screen().frame(), GetForegroundWindow());

    openAbout();
    ok();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(screen().frame(), GetForegroundWindow());
    EXPECT_EQ(0, run().close());
    EXPECT_EQ((std::vector<StoredPreset>{{u"Black", 4}}), readStore().presets);
}

}  // namespace
}  // namespace bt::test
