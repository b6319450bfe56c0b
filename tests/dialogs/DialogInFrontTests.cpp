// DialogInFrontTests.cpp: a dialog stays in front of the main screen that owns it,
// also when a countdown completes behind another program and the bubble's "Open"
// brings the program back: the dialog shows, and the keypad's soft keys are its own.
#include "tests/dialogs/DialogsFixture.h"

#include "platform/shell/notify/NotifyTesting.h"

namespace bt::test {
namespace {

struct DialogCase {
    const char* name;
    bool presets;  // else About
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DialogsInFront : public DialogsTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogsInFront, TheBubblesOpenShowsTheDialogOverTheMainScreen)
{
    startProgram({{u"Green", 1}});
    pressStartStop();
    if (GetParam().presets) {
        openPresets();
    } else {
        openAbout();
    }
    driver().bringOtherProgramToFront();
    driver().advance(60000);
    ASSERT_EQ(u"Your tea is ready.", screen().timeText());
    const auto shown = shell::notify::shownBubbles();
    ASSERT_EQ(1u, shown.size());
    const RECT open = shown[0].softKeys[0].rect;
    ASSERT_FALSE(IsRectEmpty(&open)) << "the bubble has no Open key";
    driver().tap((open.left + open.right) / 2, (open.top + open.bottom) / 2);
    ASSERT_TRUE(shell::notify::shownBubbles().empty()) << "Open left the bubble";
    ASSERT_TRUE(driver().device().host().deviceInFront());

    EXPECT_EQ(dialog(), GetForegroundWindow());
    const Rect rect = ProgramScreen::onScreen(dialog());
    const HWND seen = WindowFromPoint(POINT{rect.x + rect.width / 2, rect.y + rect.height / 2});
    EXPECT_TRUE(seen == dialog() || IsChild(dialog(), seen)) << "the main screen covers its own dialog";

    // The left soft key is the dialog's (New, or Cancel), not the main screen's Start.
    driver().key(VK_F1);
    EXPECT_EQ(u"Your tea is ready.", screen().timeText()) << "the main screen's Start ran behind its dialog";
    if (GetParam().presets) {
        EXPECT_NE(nullptr, labelEdit()) << "New started no name";
    } else {
        EXPECT_FALSE(dialogOpen()) << "Cancel left the About dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogsInFront,
                         testing::Values(DialogCase{"Presets", true}, DialogCase{"About", false}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
