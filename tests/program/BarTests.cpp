// BarTests.cpp: the presets in the chooser, and the minutes bar under the stylus —
// taps, drags out and back, the last whole cell, a preset beyond the cells — and a
// hold on a label. The bar's value is read from its highlighted cell on the screen,
// and where no cell can show it, from the time a countdown starts with. Last, a view
// too narrow for the layout.
#include "tests/program/ProgramFixture.h"

namespace bt::test {
namespace {

class ProgramBar : public ProgramTest {
protected:
    // The minutes the next countdown would run, as its first text shows them.
    std::u16string startingTime()
    {
        pressStartStop();
        const std::u16string text = screen().timeText();
        pressStartStop();
        EXPECT_EQ(u"Start", screen().softKey());
        return text;
    }
};

TEST_F(ProgramBar, ThePresetsFillTheChooserAndTheFirstSetsTheBar)
{
    seedPresets({{u"Green", 3}, {u"Zero", 0}, {u"Oolong", 6}, {u"Negative", 0xFFFFFFFB}, {u"Rooibos", 5}});
    startProgram();
    ASSERT_EQ(3, screen().presetCount()) << "only presets of more than 0 minutes load";
    EXPECT_EQ(u"Green", screen().presetName(0));
    EXPECT_EQ(u"Oolong", screen().presetName(1));
    EXPECT_EQ(u"Rooibos", screen().presetName(2));
    EXPECT_EQ(0, screen().selectedPreset());
    EXPECT_EQ(3, screen().barValue());
}

TEST_F(ProgramBar, ChoosingAPresetSetsTheBarEvenWhenTheChoiceIsUnchanged)
{
    seedPresets({{u"Green", 3}, {u"Oolong", 6}});
    startProgram();
    const Rect combo = ProgramScreen::onScreen(screen().combo());
    const POINT comboCentre{combo.x + combo.width / 2, combo.y + 8};

    tapAt(comboCentre);
    driver().key(VK_DOWN);
    driver().key(VK_RETURN);
    EXPECT_EQ(1, screen().selectedPreset());
    EXPECT_EQ(6, screen().barValue());

    tapAt(screen().barCell(2));
    EXPECT_EQ(2, screen().barValue());
    tapAt(comboCentre);
    driver().key(VK_RETURN);
    EXPECT_EQ(6, screen().barValue()) << "the same choice again applies the preset again";
}

// With the keypad: an arrow on the chooser drops its list and moves the highlight
// there; only Enter chooses, and with it the bar follows.
TEST_F(ProgramBar, ArrowsStepTheChoosersHighlightAndEnterChooses)
{
    seedPresets({{u"Green", 3}, {u"Oolong", 6}, {u"Rooibos", 5}});
    startProgram();
    const Rect combo = ProgramScreen::onScreen(screen().combo());
    tapAt(POINT{combo.x + combo.width / 2, combo.y + 8});
    driver().key(VK_ESCAPE);  // the chooser keeps the focus, its list closed
    ASSERT_EQ(screen().combo(), GetFocus());

    driver().key(VK_DOWN);
    EXPECT_NE(0, SendMessage(screen().combo(), CB_GETDROPPEDSTATE, 0, 0)) << "the arrow dropped no list";
    EXPECT_EQ(0, screen().selectedPreset()) << "the arrow chose at once";
    driver().key(VK_DOWN);
    driver().key(VK_RETURN);
    EXPECT_EQ(0, SendMessage(screen().combo(), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(2, screen().selectedPreset());
    EXPECT_EQ(5, screen().barValue());
}

TEST_F(ProgramBar, ATapSelectsTheCellUnderItUpToTheLastWholeCell)
{
    // 240 wide: the bar is 141 pixels with cells of 20, seven whole and one column of the eighth.
    startProgram();
    const struct {
        int column;
        int value;
    } taps[] = {{0, 1}, {19, 1}, {20, 2}, {61, 4}, {139, 7}, {140, 7}};
    for (const auto& tap : taps) {
        tapAt(screen().barColumn(tap.column));
        EXPECT_EQ(tap.value, screen().barValue()) << "column " << tap.column;
    }
    tapAt(screen().barColumn(140));
    EXPECT_EQ(u"7:00", startingTime()) << "the sliver of the eighth cell is no cell of its own";
}

TEST_F(ProgramBar, OnAWideBarTapsPastTheEighthCellSelectEight)
{
    host::Profile landscape;
    landscape.landscape = true;
    startProgram(landscape);
    ASSERT_EQ(221, ProgramScreen::onScreen(screen().bar()).width);
    tapAt(screen().barColumn(200));
    EXPECT_EQ(8, screen().barValue());
    EXPECT_EQ(u"8:00", startingTime());
}

TEST_F(ProgramBar, DraggingFollowsTheCellsAndKeepsTheLastInsideOnTheWayOut)
{
    startProgram();
    const Rect bar = ProgramScreen::onScreen(screen().bar());
    POINT pt = screen().barCell(2);
    driver().press(pt.x, pt.y);
    EXPECT_EQ(2, screen().barValue());
    pt = screen().barCell(5);
    driver().drag(pt.x, pt.y);
    EXPECT_EQ(5, screen().barValue());

    driver().drag(pt.x, bar.y + bar.height + 30);  // below the bar
    driver().drag(bar.x + bar.width + 5, pt.y);     // right of it, where a cell would be 8
    EXPECT_EQ(5, screen().barValue());
    pt = screen().barCell(3);
    driver().drag(pt.x, pt.y);  // back inside, still pressed
    EXPECT_EQ(3, screen().barValue());
    driver().release(screen().barCell(6).x, bar.y - 40);  // released outside, above another cell
    EXPECT_EQ(3, screen().barValue());
    EXPECT_EQ(u"3:00", startingTime());

    // Wherever outside the release comes, the value stays the last inside.
    const POINT outside[] = {{bar.x - 3, pt.y}, {bar.x + bar.width, pt.y}, {screen().barCell(1).x, bar.y + bar.height}};
    for (const POINT& release : outside) {
        pt = screen().barCell(4);
        driver().press(pt.x, pt.y);
        driver().drag(release.x, release.y);
        driver().release(release.x, release.y);
        EXPECT_EQ(4, screen().barValue()) << "released at " << release.x << "," << release.y;
    }
}

TEST_F(ProgramBar, APresetBeyondTheCellsHighlightsNoneAndStillCounts)
{
    seedPresets({{u"Pu-erh", 12}});
    startProgram();
    EXPECT_EQ(0, screen().barValue());
    EXPECT_EQ(u"12:00", startingTime());
}

TEST_F(ProgramBar, WithNoPresetLoadedTheChooserIsEmptyAndNoCellIsLit)
{
    seedPresets({{u"Zero", 0}});
    startProgram();
    EXPECT_EQ(0, screen().presetCount());
    EXPECT_EQ(CB_ERR, screen().selectedPreset());
    EXPECT_EQ(0, screen().barValue());
    EXPECT_EQ(u"0:00", startingTime());
}

TEST_F(ProgramBar, AHoldOnTheTimeLabelLeavesTheCountdownAlone)
{
    startProgram();
    pressStartStop();
    driver().advance(2000);
    const Rect time = ProgramScreen::onScreen(screen().labelTime());
    const POINT pt{time.x + time.width / 2, time.y + time.height / 2};
    driver().press(pt.x, pt.y);
    driver().advance(1500);  // past the hold time: the ring of dots, then the gesture
    driver().release(pt.x, pt.y);
    EXPECT_EQ(u"3:57", screen().timeText());
    EXPECT_EQ(u"Stop", screen().softKey());
    driver().advance(1000);
    EXPECT_EQ(u"3:56", screen().timeText());
}

using ProgramNarrowLayout = ProgramTest;

TEST_F(ProgramNarrowLayout, AViewNarrowerThanTheLayoutStillRuns)
{
    // 90 pixels wide: the right-hand column gets widths of zero or less.
    host::Profile narrow;
    narrow.screenWidth = 90;
    startProgram(narrow);
    EXPECT_EQ(0, screen().inView(screen().bar()).width);
    EXPECT_EQ(0, screen().inView(screen().combo()).width);

    tapAt(screen().barColumn(0));
    pressStartStop();
    EXPECT_EQ(u"4:00", screen().timeText());
    driver().advance(2000);
    EXPECT_EQ(u"3:58", screen().timeText());
    pressStartStop();
    EXPECT_EQ(0, run().close());
}

}  // namespace
}  // namespace bt::test
