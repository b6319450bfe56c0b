// PresetsDialogTests.cpp: the Presets dialog's minutes drop-down, its menu, its column
// widths and its empty list, driven by soft keys and taps on the headless device.
#include "tests/dialogs/DialogsFixture.h"

namespace bt::test {
namespace {

class DialogsPresets : public DialogsTest {
protected:
    int dropDownsOpen() const
    {
        int count = 0;
        for (HWND child = GetWindow(dialog(), GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
            count += GetDlgCtrlID(child) == 1004 ? 1 : 0;
        }
        return count;
    }
    // Opens the drop-down's list with a tap, moves with the arrow keys and takes the item.
    void choose(HWND combo, int steps)
    {
        const Rect rect = ProgramScreen::onScreen(combo);
        driver().tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
        for (int i = 0; i < (steps > 0 ? steps : -steps); i++) {
            driver().key(steps > 0 ? VK_DOWN : VK_UP);
        }
        driver().key(VK_RETURN);
    }
};

TEST_F(DialogsPresets, EditOpensTheDropDownOverTheCellAndAChoiceWritesIt)
{
    startProgram({{u"Black", 4}, {u"Odd", 9}});
    openPresets();
    edit();  // no row selected
    EXPECT_EQ(0, dropDownsOpen());

    tapRow(0);
    edit();
    const HWND combo = minutesDropDown();
    ASSERT_NE(nullptr, combo);
    const RECT cellRect = cellOnScreen(0, 1);
    const Rect comboRect = ProgramScreen::onScreen(combo);
    EXPECT_EQ(cellRect.left, comboRect.x);
    EXPECT_EQ(cellRect.top, comboRect.y);
    EXPECT_EQ(cellRect.right - cellRect.left, comboRect.width);
    ASSERT_EQ(7, SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < 7; i++) {
        WCHAR item[8] = {};
        SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(std::u16string(1, static_cast<char16_t>(u'1' + i)), std::u16string(item));
    }
    EXPECT_EQ(3, SendMessage(combo, CB_GETCURSEL, 0, 0)) << "\"4\" is selected";
    EXPECT_EQ(combo, GetFocus());

    edit();  // one is open already
    EXPECT_EQ(1, dropDownsOpen());
    EXPECT_EQ(combo, minutesDropDown());

    choose(combo, 2);
    EXPECT_EQ(u"6", cell(0, 1));
    EXPECT_EQ(0, dropDownsOpen()) << "a choice closes the drop-down";
    EXPECT_FALSE(IsWindow(combo));

    // Minutes beyond the drop-down's range: nothing selected, the cell unchanged until a choice.
    tapRow(1);
    edit();
    const HWND outOfRange = minutesDropDown();
    ASSERT_NE(nullptr, outOfRange);
    EXPECT_EQ(CB_ERR, SendMessage(outOfRange, CB_GETCURSEL, 0, 0));
    const Rect outOfRangeRect = ProgramScreen::onScreen(outOfRange);
    driver().tap(outOfRangeRect.x + outOfRangeRect.width / 2, outOfRangeRect.y + outOfRangeRect.height / 2);
    driver().key(VK_ESCAPE);  // the list closes without a choice
    EXPECT_EQ(u"9", cell(1, 1));
    EXPECT_EQ(1, dropDownsOpen()) << "only a choice closes the drop-down";
    choose(outOfRange, 2);
    const std::u16string chosen = cell(1, 1);
    ASSERT_EQ(1u, chosen.size());
    EXPECT_TRUE(chosen[0] >= u'1' && chosen[0] <= u'7') << "the cell shows one of the choices";

    ok();
    EXPECT_EQ((std::vector<Preset>{{u"Black", 6}, {u"Odd", static_cast<DWORD>(chosen[0] - u'0')}}), storeAtExit());
}

// With the keypad: an arrow on the drop-down drops its list and moves the highlight;
// only Enter writes the cell and closes the drop-down.
TEST_F(DialogsPresets, ArrowsStepTheDropDownsHighlightAndEnterChooses)
{
    startProgram({{u"Black", 4}});
    openPresets();
    tapRow(0);
    edit();
    ASSERT_NE(nullptr, minutesDropDown());
    driver().key(VK_DOWN);
    ASSERT_NE(nullptr, minutesDropDown()) << "the first arrow closed the drop-down";
    EXPECT_NE(0, SendMessage(minutesDropDown(), CB_GETDROPPEDSTATE, 0, 0)) << "the arrow dropped no list";
    EXPECT_EQ(u"4", cell(0, 1));
    driver().key(VK_DOWN);
    driver().key(VK_RETURN);
    EXPECT_EQ(u"6", cell(0, 1));
    EXPECT_EQ(0, dropDownsOpen());
    ok();
    EXPECT_EQ((std::vector<Preset>{{u"Black", 6}}), storeAtExit());
}

TEST_F(DialogsPresets, EditOnAnUnreadableCellStartsAtOne)
{
    startProgram({{u"Black", 4}});
    openPresets();
    LVITEM item = {};
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(u"many");
    SendMessage(list(), LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    tapRow(0);
    edit();
    ASSERT_NE(nullptr, minutesDropDown());
    EXPECT_EQ(0, SendMessage(minutesDropDown(), CB_GETCURSEL, 0, 0));
}

TEST_F(DialogsPresets, OkWithTheDropDownOpenClosesItAndKeepsTheCell)
{
    startProgram({{u"Black", 4}});
    openPresets();
    tapRow(0);
    edit();
    ASSERT_NE(nullptr, minutesDropDown());
    ok();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ((std::vector<Preset>{{u"Black", 4}}), storeAtExit());
}

// A message box's caption is the framework's default application name, the
// module's: "Brewtick", whatever the file that runs it is called.
TEST_F(DialogsPresets, TheDeleteQuestionIsCaptionedWithTheProgramsName)
{
    startProgram({{u"Black", 4}});
    openPresets();
    tapRow(0);
    remove();
    const HWND box = GetForegroundWindow();
    ASSERT_NE(dialog(), box) << "Delete asked nothing";
    EXPECT_EQ(u"Brewtick", ProgramScreen::text(box));
    answer(IDNO);
    EXPECT_EQ(dialog(), GetForegroundWindow());
}

// The menu's look is the same with and without a selected row, and with one its
// items work, so none of them is ever shown disabled.
TEST_F(DialogsPresets, TheMenuItemsAreEnabledWithOrWithoutASelection)
{
    startProgram({{u"Black", 4}});
    openPresets();
    auto popupPixels = [&]() {
        driver().key(VK_F2);
        const HWND popup = FindWindow(u"BtShellPopup", NULL);
        std::vector<uint32_t> pixels;
        if (popup == NULL || !IsWindowVisible(popup)) {
            ADD_FAILURE() << "the Menu soft key opened no popup";
            return pixels;
        }
        const Rect rect = ProgramScreen::onScreen(popup);
        for (int y = rect.y; y < rect.y + rect.height; y++) {
            for (int x = rect.x; x < rect.x + rect.width; x++) {
                pixels.push_back(driver().pixel(x, y));
            }
        }
        driver().key(VK_ESCAPE);
        return pixels;
    };
    const std::vector<uint32_t> unselected = popupPixels();
    ASSERT_FALSE(unselected.empty());
    EXPECT_EQ(-1, selectedRow());
    EXPECT_EQ(dialog(), GetForegroundWindow());
    tapRow(0);
    EXPECT_EQ(unselected, popupPixels());

    edit();
    EXPECT_NE(nullptr, minutesDropDown()) << "Edit";
    rename();
    EXPECT_NE(nullptr, labelEdit()) << "Rename";
    driver().key(VK_ESCAPE);
    remove();
    EXPECT_NE(dialog(), GetForegroundWindow()) << "Delete asked nothing";
    answer(IDNO);
    cancel();
    EXPECT_FALSE(dialogOpen()) << "Cancel";
}

TEST_F(DialogsPresets, TheColumnsShareTheFullWidthListLessAScrollBar)
{
    startProgram();
    openPresets();
    RECT client;
    GetClientRect(list(), &client);
    EXPECT_EQ(240, client.right);
    ASSERT_EQ(14, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(158, SendMessage(list(), LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_EQ(67, SendMessage(list(), LVM_GETCOLUMNWIDTH, 1, 0));
}

TEST_F(DialogsPresets, AnEmptyListSwallowsTapsAndNewStillWorks)
{
    startProgram();
    openPresets();
    tapRow(0);
    remove();
    answer(IDYES);
    ASSERT_TRUE(rows().empty());
    const Rect listRect = ProgramScreen::onScreen(list());
    for (int y : {listRect.y + scaled(30), listRect.y + listRect.height / 2}) {
        driver().tap(listRect.x + listRect.width / 2, y);
        driver().tap(listRect.x + listRect.width / 2, y);  // a second tap would start a label edit
    }
    EXPECT_EQ(nullptr, labelEdit());
    EXPECT_EQ(-1, selectedRow());
    edit();
    EXPECT_EQ(nullptr, minutesDropDown());
    rename();
    EXPECT_EQ(nullptr, labelEdit());
    remove();
    EXPECT_EQ(dialog(), GetForegroundWindow()) << "Delete asked about no row";

    newPreset();
    ASSERT_NE(nullptr, labelEdit());
    typeName(u"Rooibos");
    EXPECT_EQ((std::vector<Row>{{u"Rooibos", u"3"}}), rows());
    tapRow(0);
    EXPECT_EQ(0, selectedRow()) << "taps count again once the list has a row";
    ok();
    EXPECT_EQ((std::vector<std::u16string>{u"Rooibos"}), chooser());
    EXPECT_EQ((std::vector<Preset>{{u"Rooibos", 3}}), storeAtExit());
}

}  // namespace
}  // namespace bt::test
