// PresetsDialogTests.cpp: editing the presets in their dialog — new, rename, minutes,
// delete — and what OK and Cancel leave in the chooser and, at exit, in the store.
#include "tests/program/DialogFixture.h"

#include <algorithm>
#include <cstdlib>

namespace bt::test {
namespace {

// Every test starts from the same three presets. Assam's 11 minutes lie outside the drop-down's 1
// to 7 on purpose, which the Edit test relies on.
class ProgramPresetsDialog : public DialogTest {
protected:
    void beforeStart() override { seedPresets({{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}}); }
    // Ends the program, because the store is compared as the exit leaves it, so a test calls this
    // after its last look at the windows. The check is an EXPECT since a gtest ASSERT cannot be
    // used in a function that returns a value.
    std::vector<StoredPreset> storeAtExit()
    {
        EXPECT_EQ(0, run().close());
        return readStore().presets;
    }
};

TEST_F(ProgramPresetsDialog, ShowsThePresetsInRowsWithSplitColumns)
{
    startProgram();
    openPresets();
    EXPECT_EQ((std::vector<Row>{{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}}), rows());
    EXPECT_EQ(u"Presets", ProgramScreen::text(dialog()));

    // Both columns come from one available width, taken when the dialog opened:
    // the list's width then, less a scroll bar's, whether or not one shows.
    const int name = static_cast<int>(SendMessage(list(), LVM_GETCOLUMNWIDTH, 0, 0));
    const int minutes = static_cast<int>(SendMessage(list(), LVM_GETCOLUMNWIDTH, 1, 0));
    // The available width is not known here, so the loop searches for one that gives both columns.
    // Truncation loses up to a pixel per column: 223 gives 156 and 66, which add up to 222. The
    // width sought is about name / 0.7, or 1.43 times name, so stopping at twice name is far
    // enough.
    bool split = false;
    for (int available = name; available <= name * 2 && !split; available++) {
        split = static_cast<int>(available * 0.7) == name && static_cast<int>(available * 0.3) == minutes;
    }
    EXPECT_TRUE(split) << "Name " << name << ", Minutes " << minutes << " are no 70/30 split";
    RECT client;
    GetClientRect(list(), &client);
    // At most, not equal, because both column widths were truncated.
    EXPECT_LE(name + minutes, client.right - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ProgramPresetsDialog, ANamedNewPresetGoesLastWithThreeMinutesAndOkKeepsIt)
{
    startProgram();
    openPresets();
    newPreset();
    driver().text(u"Sencha");
    driver().key(VK_RETURN);
    EXPECT_EQ((std::vector<Row>{{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}),
              rows());
    ok();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ((std::vector<std::u16string>{u"Green", u"Oolong", u"Assam", u"Sencha"}), chooser());
    // Adding a preset must not move the choice: Green stays selected and the bar stays at its 3
    // minutes.
    EXPECT_EQ(0, screen().selectedPreset());
    EXPECT_EQ(3, screen().barValue());
    EXPECT_EQ((std::vector<StoredPreset>{{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}, {u"Sencha", 3}}),
              storeAtExit());
}

// Leaving the name edit with Escape and accepting it empty are separate paths, and both must
// remove the row that was added for the edit.
TEST_F(ProgramPresetsDialog, ANewRowLeftUnnamedGoesAway)
{
    startProgram();
    openPresets();
    const std::vector<Row> before = rows();
    newPreset();
    driver().key(VK_ESCAPE);
    EXPECT_EQ(before, rows()) << "a cancelled name";
    newPreset();
    driver().key(VK_RETURN);
    EXPECT_EQ(before, rows()) << "an empty name";
    ok();
    EXPECT_EQ((std::vector<StoredPreset>{{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}}), storeAtExit());
}

TEST_F(ProgramPresetsDialog, RenamingSetsTheNameAnEmptyNameDropsThePreset)
{
    startProgram();
    openPresets();
    tapRow(1);
    ASSERT_EQ(1, selectedRow());
    rename();
    driver().key(VK_ESCAPE);
    EXPECT_EQ(u"Oolong", cell(1, 0)) << "a cancelled rename";

    // Row 1 is not tapped again, so this also needs the selection to survive the cancelled rename.
    rename();
    driver().text(u"Tie Guan Yin");
    driver().key(VK_RETURN);
    EXPECT_EQ(u"Tie Guan Yin", cell(1, 0));

    tapRow(0);
    rename();
    driver().key(VK_BACK);  // the edit starts with the whole name selected
    driver().key(VK_RETURN);
    // The emptied row 0 is gone and the others have moved up, each keeping its own minutes.
    EXPECT_EQ((std::vector<Row>{{u"Tie Guan Yin", u"6"}, {u"Assam", u"11"}}), rows());
    ok();
    EXPECT_EQ((std::vector<StoredPreset>{{u"Tie Guan Yin", 6}, {u"Assam", 11}}), storeAtExit());
}

TEST_F(ProgramPresetsDialog, EditChoosesMinutesInADropDownOverTheCell)
{
    startProgram();
    openPresets();
    tapRow(1);
    edit();
    const HWND combo = GetDlgItem(dialog(), 1004);
    ASSERT_NE(nullptr, combo) << "no minutes drop-down";
    const RECT cellRect = cellOnScreen(1, 1);
    const Rect comboRect = ProgramScreen::onScreen(combo);
    EXPECT_EQ(cellRect.left, comboRect.x);
    EXPECT_EQ(cellRect.top, comboRect.y);
    EXPECT_EQ(7, SendMessage(combo, CB_GETCOUNT, 0, 0));
    // The entries run from 1 to 7, so index 5 is "6", Oolong's minutes.
    EXPECT_EQ(5, SendMessage(combo, CB_GETCURSEL, 0, 0)) << "\"6\" is selected";

    edit();
    EXPECT_EQ(combo, GetDlgItem(dialog(), 1004)) << "a second Edit opened another drop-down";

    // Four pixels below its top edge the tap lands on the closed part of the drop-down. Two steps
    // up then go from index 5 to index 3, which is "4".
    driver().tap(comboRect.x + comboRect.width / 2, comboRect.y + 4);
    driver().key(VK_UP);
    driver().key(VK_UP);
    driver().key(VK_RETURN);
    EXPECT_EQ(u"4", cell(1, 1));
    EXPECT_EQ(nullptr, GetDlgItem(dialog(), 1004)) << "the choice closes the drop-down";

    tapRow(2);
    edit();
    const HWND outOfRange = GetDlgItem(dialog(), 1004);
    ASSERT_NE(nullptr, outOfRange);
    EXPECT_EQ(CB_ERR, SendMessage(outOfRange, CB_GETCURSEL, 0, 0)) << "11 is none of 1 to 7";
    // OK comes while the drop-down is still open with nothing chosen. It must close it and leave
    // Assam at 11, as the store shows.
    ok();
    EXPECT_EQ(nullptr, GetDlgItem(dialog(), 1004));
    EXPECT_EQ((std::vector<StoredPreset>{{u"Green", 3}, {u"Oolong", 4}, {u"Assam", 11}}), storeAtExit());
}

TEST_F(ProgramPresetsDialog, DeleteAsksFirstAndCancelUndoesEverything)
{
    startProgram();
    openPresets();
    remove();  // nothing selected: no question
    // Had a question appeared, the message box would be the window in front instead of the dialog.
    EXPECT_EQ(dialog(), GetForegroundWindow());

    tapRow(0);
    remove();
    answer(IDNO);
    EXPECT_EQ(3u, rows().size());
    // No leaves the row selected, so Delete can be chosen again without another tap.
    remove();
    answer(IDYES);
    EXPECT_EQ((std::vector<Row>{{u"Oolong", u"6"}, {u"Assam", u"11"}}), rows());

    newPreset();
    driver().text(u"Matcha");
    driver().key(VK_RETURN);
    // A deletion and an addition are both pending here, and Cancel must drop the two together:
    // Green returns and Matcha never reaches the chooser or the store.
    cancel();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ((std::vector<std::u16string>{u"Green", u"Oolong", u"Assam"}), chooser());
    EXPECT_EQ((std::vector<StoredPreset>{{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}}), storeAtExit());
}

TEST_F(ProgramPresetsDialog, WithEveryPresetDeletedTheListSaysSoAndOkEmptiesTheStore)
{
    startProgram();
    openPresets();
    // The rows move up after each deletion, so row 0 is always the next one to go.
    for (int i = 0; i < 3; i++) {
        tapRow(0);
        remove();
        answer(IDYES);
    }
    // The scan below takes any pixel in the text colour for the message, so leftover rows would
    // spoil it.
    ASSERT_TRUE(rows().empty());

    // "No presets", centred, its first line 8 pixels under the header.
    RECT clientRect;
    GetClientRect(list(), &clientRect);
    // driver().pixel() is given screen positions, so the client area is moved there first.
    MapWindowPoints(list(), NULL, reinterpret_cast<POINT*>(&clientRect), 2);
    const Rect listArea{clientRect.left, clientRect.top, clientRect.right - clientRect.left,
                        clientRect.bottom - clientRect.top};
    const HWND header = reinterpret_cast<HWND>(SendMessage(list(), LVM_GETHEADER, 0, 0));
    const int headerBottom = ProgramScreen::onScreen(header).y + ProgramScreen::onScreen(header).height;
    const uint32_t text = GetSysColor(COLOR_WINDOWTEXT);
    // Swaps red and blue, as a COLORREF keeps red in the low byte: 0x123456 becomes 0x563412.
    const uint32_t rgbText = ((text & 0xFF) << 16) | (text & 0xFF00) | ((text >> 16) & 0xFF);
    // These grow into the bounds of the ink. The scan runs downwards, so the first hit fixes top,
    // and a top still at -1 means that no text was found.
    int top = -1, left = listArea.x + listArea.width, right = -1;
    for (int y = headerBottom; y < listArea.y + listArea.height; y++) {
        for (int x = listArea.x; x < listArea.x + listArea.width; x++) {
            if (driver().pixel(x, y) == rgbText) {
                top = top < 0 ? y : top;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(top, 0) << "no message in the empty list";
    EXPECT_GE(top - headerBottom, 8);
    EXPECT_LE(top - headerBottom, 11) << "a glyph's top sits at most a few rows into its line";
    // The ink's middle, not the text box's: the outer glyphs' bearings differ a little.
    EXPECT_LE(std::abs((left + right) - (2 * listArea.x + listArea.width - 1)), 4) << "not centred";
    const Rect listRect = ProgramScreen::onScreen(list());
    driver().tap(listRect.x + listRect.width / 2, listRect.y + listRect.height / 2);  // does nothing
    EXPECT_EQ(-1, selectedRow());
    EXPECT_EQ(nullptr, reinterpret_cast<HWND>(SendMessage(list(), LVM_GETEDITCONTROL, 0, 0)));
    // With no row selected, Edit must not open a drop-down and Rename must not open a name edit.
    edit();
    EXPECT_EQ(nullptr, GetDlgItem(dialog(), 1004));
    rename();
    EXPECT_EQ(nullptr, reinterpret_cast<HWND>(SendMessage(list(), LVM_GETEDITCONTROL, 0, 0)));
    ok();
    EXPECT_TRUE(chooser().empty());
    EXPECT_EQ(CB_ERR, screen().selectedPreset());
    // This has to run before keyExists is read, since it closes the program. The key then tells an
    // emptied list that was saved from a store without one.
    const std::vector<StoredPreset> stored = storeAtExit();
    EXPECT_TRUE(readStore().keyExists);
    EXPECT_TRUE(stored.empty());
}

}  // namespace
}  // namespace bt::test
