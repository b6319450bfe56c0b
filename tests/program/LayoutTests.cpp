// LayoutTests.cpp: where the main screen's controls land, at 96, 192 and 131 dpi,
// found as real windows; turning the screen.
#include "tests/program/ProgramFixture.h"

namespace bt::test {
namespace {

// Expected places are relative to the view, in device pixels, and are already scaled and rounded
// for the case's dpi. The second number of each FontInfo is the weight, 400 for normal and 700 for
// bold.
struct LayoutCase {
    const char* name;
    host::Profile profile;
    int viewWidth;
    Rect type, combo, minutes, bar, time, picture;
    FontInfo normal, bold;
};

// Its name, in failure messages and in the names ctest shows.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

host::Profile profileOf(int width, int height, int dpi)
{
    host::Profile profile;
    profile.screenWidth = width;
    profile.screenHeight = height;
    profile.dpi = dpi;
    return profile;
}

// Each case gets a fresh fixture, so every density starts the program anew with its own profile.
class ProgramLayout : public ProgramTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(ProgramLayout, PlacesTheControlsForTheDensityAndWidth)
{
    const LayoutCase& c = GetParam();
    startProgram(c.profile);
    // The widths in the right column follow from the view's: the combo takes 240 - 97 = 143 at 96
    // dpi and 328 - 132 = 196 at 131 dpi. A wrong view width stops the test here instead of
    // failing every rectangle below.
    ASSERT_EQ(c.viewWidth, screen().inView(screen().view()).width);

    EXPECT_EQ(c.type, screen().inView(screen().labelType()));
    // A drop-down's window keeps its closed height; the height given includes the list.
    const Rect combo = screen().inView(screen().combo());
    // Putting the expected height into the measured rectangle leaves only x, y and width to be
    // compared.
    EXPECT_EQ(c.combo, (Rect{combo.x, combo.y, combo.width, c.combo.height}));
    EXPECT_EQ(c.minutes, screen().inView(screen().labelMinutes()));
    EXPECT_EQ(c.bar, screen().inView(screen().bar()));
    EXPECT_EQ(c.time, screen().inView(screen().labelTime()));
    EXPECT_EQ(c.picture, screen().inView(screen().picture()));

    EXPECT_EQ(c.normal, ProgramScreen::font(screen().labelType()));
    EXPECT_EQ(c.bold, ProgramScreen::font(screen().labelMinutes()));
}

// The system font's weight is the normal 400 on this device.
INSTANTIATE_TEST_SUITE_P(
    Densities, ProgramLayout,
    testing::Values(
        LayoutCase{"qvga96", profileOf(240, 320, 96), 240, {12, 14, 70, 14}, {85, 12, 143, 100},
                   {85, 40, 143, 14}, {85, 58, 141, 20}, {85, 90, 141, 30}, {0, 78, 118, 190},
                   {13, 400}, {13, 700}},
        LayoutCase{"vga192", profileOf(480, 640, 192), 480, {24, 28, 140, 28}, {170, 24, 286, 200},
                   {170, 80, 286, 28}, {170, 116, 281, 40}, {170, 180, 282, 60}, {0, 156, 236, 380},
                   {25, 400}, {25, 700}},
        // 131 dpi: ScaleX(12) 16, (14) 19, (70) 96, (85) 116, (97) 132, (100) 136, (99) 135,
        // (118) 161; ScaleY(40) 55, (58) 79, (20) 27, (90) 123, (30) 41, (52) 71, (190) 259.
        LayoutCase{"dpi131", profileOf(328, 437, 131), 328, {16, 19, 96, 19}, {116, 16, 196, 136},
                   {116, 55, 196, 19}, {116, 79, 193, 27}, {116, 123, 193, 41}, {0, 107, 161, 259},
                   {17, 400}, {17, 700}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

using ProgramRotation = ProgramTest;

// The right column keeps its left edge and stretches with the view: the combo becomes 320 - 97 =
// 223 wide, the bar and the time 320 - 99 = 221. The picture is measured before the turn so that
// it can be compared with itself afterwards.
TEST_F(ProgramRotation, TurningReLaysTheRightColumnButNotThePicture)
{
    startProgram();
    const Rect picture = screen().inView(screen().picture());
    driver().device().rotate();
    driver().settle();

    ASSERT_EQ(320, screen().inView(screen().view()).width);
    EXPECT_EQ(223, screen().inView(screen().combo()).width);
    EXPECT_EQ((Rect{85, 58, 221, 20}), screen().inView(screen().bar()));
    EXPECT_EQ((Rect{85, 90, 221, 30}), screen().inView(screen().labelTime()));
    EXPECT_EQ(picture, screen().inView(screen().picture()));
}

// A window resized on the desktop: the screen takes a new size at the same
// density, and the program re-lays out as for a turn.
TEST_F(ProgramRotation, AResizedScreenReLaysTheRightColumnButNotThePicture)
{
    startProgram();
    const Rect picture = screen().inView(screen().picture());
    driver().device().resizeScreen(400, 300);
    driver().settle();

    ASSERT_EQ(400, screen().inView(screen().view()).width);
    EXPECT_EQ(303, screen().inView(screen().combo()).width);
    EXPECT_EQ((Rect{85, 58, 301, 20}), screen().inView(screen().bar()));
    EXPECT_EQ((Rect{85, 90, 301, 30}), screen().inView(screen().labelTime()));
    EXPECT_EQ(picture, screen().inView(screen().picture()));

    // A compositor may make the window smaller than it asked for: a screen too
    // small for anything draws what it can, and the layout comes back with the size.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{60, 40}, std::pair{240, 320}}) {
        driver().device().resizeScreen(width, height);
        driver().settle();
    }
    EXPECT_EQ(143, screen().inView(screen().combo()).width);
    pressStartStop();
    EXPECT_FALSE(screen().timeText().empty()) << "Start no longer counts";
}

// Whatever is up when the size changes goes on working and can be closed, and
// the main screen under it has the new size.
TEST_F(ProgramRotation, AResizeWhileAPopupIsUpLosesNothing)
{
    struct Case {
        const char* what;
        std::vector<UINT> open;  // keys that bring it up
        bool tapChooser = false;
    };
    const Case cases[] = {
        {"the menu", {VK_F2}},
        {"About", {VK_F2, VK_UP, VK_UP, VK_RETURN}},
        {"the chooser's list", {}, true},
    };
    // A popup menu, or a window other than the frame in front.
    const auto somethingUp = [&] {
        const HWND popup = FindWindow(u"BtShellPopup", nullptr);
        return (popup != NULL && IsWindowVisible(popup)) || GetForegroundWindow() != screen().frame();
    };
    startProgram();
    int width = 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const UINT key : c.open) {
            driver().key(key);
        }
        if (c.tapChooser) {
            const Rect combo = ProgramScreen::onScreen(screen().combo());
            tapAt(POINT{combo.x + combo.width / 2, combo.y + combo.height / 2});
            ASSERT_TRUE(SendMessage(screen().combo(), CB_GETDROPPEDSTATE, 0, 0)) << "the list did not open";
        } else {
            ASSERT_TRUE(somethingUp()) << "nothing came up";
        }
        width += 40;
        driver().device().resizeScreen(width, 300);
        driver().settle();
        driver().key(VK_ESCAPE);
        driver().settle();
        EXPECT_FALSE(somethingUp()) << "still up after Escape";
        EXPECT_FALSE(SendMessage(screen().combo(), CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(width, screen().inView(screen().view()).width);
        EXPECT_EQ(width - 97, screen().inView(screen().combo()).width);
    }
    pressStartStop();
    EXPECT_FALSE(screen().timeText().empty()) << "Start no longer counts";
}

}  // namespace
}  // namespace bt::test
