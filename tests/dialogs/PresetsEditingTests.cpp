// PresetsEditingTests.cpp: what a sequence of edits in the Presets dialog leaves in its
// rows, and what OK or Cancel then leaves in the chooser and, after exit, in the store.
// One table: each case is a start, the user's steps, the rows they show, and the outcome.
#include "tests/dialogs/DialogsFixture.h"

#include <algorithm>
#include <cwctype>

namespace bt::test {
namespace {

enum class Act { New, Type, Enter, Escape, Backspace, Down, TapRow, Edit, Rename, Delete, Yes, No, SetMinutesCell };

struct Step {
    Act act;
    int row = 0;
    std::u16string text = {};
};

enum class End { Ok, Cancel };

struct Scenario {
    const char* name;
    std::vector<Preset> seed;  // empty: the first start's "Black", 4
    std::vector<Step> steps;
    std::vector<Row> rows;  // what the list shows before the dialog ends
    End end;
    std::vector<Preset> result;  // the chooser, and the store after exit
    bool storeFoldsCase = false;  // the store keeps one value per name regardless of case
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const std::vector<Preset> kThree = {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}};
const std::vector<Row> kThreeRows = {{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}};
const std::u16string kLongest(255, u'x');  // the store's limit on a name

const Scenario kScenarios[] = {
    {"NewNamedGoesLastWithThreeMinutes", kThree, {{Act::New}, {Act::Type, 0, u"Sencha"}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}, {u"Sencha", 3}}},
    {"NewEscapedGoesAway", kThree, {{Act::New}, {Act::Type, 0, u"Sencha"}, {Act::Escape}}, kThreeRows, End::Ok,
     kThree},
    {"NewLeftEmptyGoesAway", kThree, {{Act::New}, {Act::Enter}}, kThreeRows, End::Ok, kThree},
    {"RenamedToAName", kThree, {{Act::TapRow, 1}, {Act::Rename}, {Act::Type, 0, u"Tie Guan Yin"}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Tie Guan Yin", u"6"}, {u"Assam", u"11"}}, End::Ok,
     {{u"Green", 3}, {u"Tie Guan Yin", 6}, {u"Assam", 11}}},
    // The edit starts with the whole name selected.
    {"RenamedToEmptyDropsThePreset", kThree, {{Act::TapRow, 0}, {Act::Rename}, {Act::Backspace}, {Act::Enter}},
     {{u"Oolong", u"6"}, {u"Assam", u"11"}}, End::Ok, {{u"Oolong", 6}, {u"Assam", 11}}},
    {"RenameEscapedKeepsTheName", kThree, {{Act::TapRow, 2}, {Act::Rename}, {Act::Type, 0, u"Ceylon"}, {Act::Escape}},
     kThreeRows, End::Ok, kThree},
    {"DeleteAnsweredNo", kThree, {{Act::TapRow, 1}, {Act::Delete}, {Act::No}}, kThreeRows, End::Ok, kThree},
    {"DeleteAnsweredYes", kThree, {{Act::TapRow, 1}, {Act::Delete}, {Act::Yes}},
     {{u"Green", u"3"}, {u"Assam", u"11"}}, End::Ok, {{u"Green", 3}, {u"Assam", 11}}},
    {"CancelAfterChangesLeavesEverything", kThree,
     {{Act::TapRow, 0}, {Act::Delete}, {Act::Yes}, {Act::New}, {Act::Type, 0, u"Matcha"}, {Act::Enter},
      {Act::TapRow, 0}, {Act::Rename}, {Act::Type, 0, u"Sencha"}, {Act::Enter}, {Act::New}, {Act::Escape}},
     {{u"Sencha", u"6"}, {u"Assam", u"11"}, {u"Matcha", u"3"}}, End::Cancel, kThree},
    // OK on an empty list leaves the store's key with no values, not a missing key.
    {"DeletingEveryPresetEmptiesTheStore", kThree,
     {{Act::TapRow, 0}, {Act::Delete}, {Act::Yes}, {Act::TapRow, 0}, {Act::Delete}, {Act::Yes}, {Act::TapRow, 0},
      {Act::Delete}, {Act::Yes}},
     {}, End::Ok, {}},
    {"RowsABCBecomeThePresetsInOrder", {},
     {{Act::TapRow, 0}, {Act::Delete}, {Act::Yes}, {Act::New}, {Act::Type, 0, u"A"}, {Act::Enter}, {Act::New},
      {Act::Type, 0, u"B"}, {Act::Enter}, {Act::New}, {Act::Type, 0, u"C"}, {Act::Enter}},
     {{u"A", u"3"}, {u"B", u"3"}, {u"C", u"3"}}, End::Ok, {{u"A", 3}, {u"B", 3}, {u"C", 3}}},
    // OK while a new row's name is typed ends the edit as confirmed first.
    {"OkWhileTypingANewNameKeepsIt", kThree, {{Act::New}, {Act::Type, 0, u"Darjeeling"}},
     {{u"", u"3"}, {u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}, {u"Darjeeling", 3}}},
    {"OkWhileANewNameIsEmptyDropsTheRow", kThree, {{Act::New}}, {{u"", u"3"}, {u"Green", u"3"}, {u"Oolong", u"6"},
     {u"Assam", u"11"}}, End::Ok, kThree},
    {"OkWhileRenamingTakesTheName", kThree, {{Act::TapRow, 2}, {Act::Rename}, {Act::Type, 0, u"Ceylon"}},
     kThreeRows, End::Ok, {{u"Green", 3}, {u"Oolong", 6}, {u"Ceylon", 11}}},
    // A command chosen while a new name is still typed ends that edit first (the
    // named row moves to the end), then acts on the row that is highlighted.
    {"DeleteWhileANewNameIsTypedTakesTheHighlightedRow", kThree,
     {{Act::TapRow, 1}, {Act::New}, {Act::Type, 0, u"Sencha"}, {Act::Delete}, {Act::Yes}},
     {{u"Green", u"3"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Assam", 11}, {u"Sencha", 3}}},
    {"RenameWhileANewNameIsTypedTakesTheHighlightedRow", kThree,
     {{Act::TapRow, 1}, {Act::New}, {Act::Type, 0, u"Sencha"}, {Act::Rename}, {Act::Type, 0, u"Tie Guan Yin"},
      {Act::Enter}},
     {{u"Green", u"3"}, {u"Tie Guan Yin", u"6"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Tie Guan Yin", 6}, {u"Assam", 11}, {u"Sencha", 3}}},
    {"EditWhileANewNameIsTypedTakesTheHighlightedRow", kThree,
     {{Act::TapRow, 1}, {Act::New}, {Act::Type, 0, u"Sencha"}, {Act::Edit}, {Act::Down}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Oolong", u"7"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 7}, {u"Assam", 11}, {u"Sencha", 3}}},
    // A tap does the same, on the row that was under the stylus.
    {"TapWhileANewNameIsTypedTakesTheTappedRow", kThree,
     {{Act::TapRow, 2}, {Act::New}, {Act::Type, 0, u"Sencha"}, {Act::TapRow, 2}, {Act::Delete}, {Act::Yes}},
     {{u"Green", u"3"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Assam", 11}, {u"Sencha", 3}}},
    {"TapOnTheHighlightedRowWhileANewNameIsTypedRenamesIt", kThree,
     {{Act::TapRow, 1}, {Act::New}, {Act::Type, 0, u"Sencha"}, {Act::TapRow, 2},
      {Act::Type, 0, u"Tie Guan Yin"}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Tie Guan Yin", u"6"}, {u"Assam", u"11"}, {u"Sencha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Tie Guan Yin", 6}, {u"Assam", 11}, {u"Sencha", 3}}},
    {"NewWhileANewNameIsTypedKeepsBoth", kThree,
     {{Act::New}, {Act::Type, 0, u"Sencha"}, {Act::New}, {Act::Type, 0, u"Matcha"}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}, {u"Sencha", u"3"}, {u"Matcha", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}, {u"Sencha", 3}, {u"Matcha", 3}}},
    // Names are taken as typed.
    {"AmpersandIsAPlainCharacter", kThree, {{Act::New}, {Act::Type, 0, u"Milk & Honey"}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}, {u"Milk & Honey", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}, {u"Milk & Honey", 3}}},
    {"CharactersOutsideTheBasicPlane", kThree, {{Act::New}, {Act::Type, 0, u"Tea \U0001F375 \U00020BB7"}, {Act::Enter}},
     {{u"Green", u"3"}, {u"Oolong", u"6"}, {u"Assam", u"11"}, {u"Tea \U0001F375 \U00020BB7", u"3"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}, {u"Tea \U0001F375 \U00020BB7", 3}}},
    {"NamesStopAtTheStoresLimit", {{u"Green", 3}}, {{Act::New}, {Act::Type, 0, kLongest + u"yyyyyyyyy"}, {Act::Enter}},
     {{u"Green", u"3"}, {kLongest, u"3"}}, End::Ok, {{u"Green", 3}, {kLongest, 3}}},
    // A character whose surrogate pair the limit would split is left out whole.
    {"NamesStopAtTheStoresLimitBeforeASplitCharacter", {{u"Green", 3}},
     {{Act::New}, {Act::Type, 0, kLongest.substr(1) + u"\U0001F375y"}, {Act::Enter}},
     {{u"Green", u"3"}, {kLongest.substr(1), u"3"}}, End::Ok, {{u"Green", 3}, {kLongest.substr(1), 3}}},
    {"WhitespaceIsKept", {{u"Green", 3}}, {{Act::New}, {Act::Type, 0, u"  Pu-erh "}, {Act::Enter}},
     {{u"Green", u"3"}, {u"  Pu-erh ", u"3"}}, End::Ok, {{u"Green", 3}, {u"  Pu-erh ", 3}}},
    // The dialog never compares names; the store keeps the later of two names that
    // differ only in case.
    {"DuplicatesAndCaseVariantsAllStay", {{u"Green", 6}},
     {{Act::New}, {Act::Type, 0, u"Green"}, {Act::Enter}, {Act::New}, {Act::Type, 0, u"green"}, {Act::Enter}},
     {{u"Green", u"6"}, {u"Green", u"3"}, {u"green", u"3"}}, End::Ok,
     {{u"Green", 6}, {u"Green", 3}, {u"green", 3}}, true},
    // A minutes cell that does not read as a number leaves the preset's minutes as they were.
    {"UnreadableMinutesKeepThePresetsMinutes", kThree,
     {{Act::SetMinutesCell, 0, u"abc"}, {Act::SetMinutesCell, 1, u""}, {Act::SetMinutesCell, 2, u"5 min"}},
     {{u"Green", u"abc"}, {u"Oolong", u""}, {u"Assam", u"5 min"}}, End::Ok,
     {{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 5}}},
    // Minutes from the store beyond what the drop-down offers are shown and kept.
    {"MinutesOutsideTheDropDownsRangeStay", {{u"Odd", 9}, {u"Long", 1000}}, {},
     {{u"Odd", u"9"}, {u"Long", u"1000"}}, End::Ok, {{u"Odd", 9}, {u"Long", 1000}}},
};

class DialogsPresetsEditing : public DialogsTest, public testing::WithParamInterface<Scenario> {
protected:
    void perform(const Step& step)
    {
        switch (step.act) {
        case Act::New: newPreset(); break;
        case Act::Type: driver().text(step.text); break;
        case Act::Enter: driver().key(VK_RETURN); break;
        case Act::Escape: driver().key(VK_ESCAPE); break;
        case Act::Backspace: driver().key(VK_BACK); break;
        case Act::Down: driver().key(VK_DOWN); break;
        case Act::TapRow: {
            // Rows may move under the tap (it ends a name edit): the tapped one is highlighted.
            const std::u16string tapped = cell(step.row, 0);
            tapRow(step.row);
            ASSERT_LE(0, selectedRow()) << "the tap highlighted no row";
            ASSERT_EQ(tapped, cell(selectedRow(), 0)) << "the tap highlighted another row";
            break;
        }
        case Act::Edit: {
            edit();
            ASSERT_NE(nullptr, minutesDropDown()) << "Edit opened no drop-down";
            const RECT cellRect = cellOnScreen(selectedRow(), 1);
            EXPECT_EQ(cellRect.top, ProgramScreen::onScreen(minutesDropDown()).y)
                << "the drop-down is not over the highlighted row's minutes";
            break;
        }
        case Act::Rename:
            rename();
            ASSERT_NE(nullptr, labelEdit()) << "Rename started no edit";
            break;
        case Act::Delete: remove(); break;
        case Act::Yes: answer(IDYES); break;
        case Act::No: answer(IDNO); break;
        case Act::SetMinutesCell: {
            // No user step writes such a text; the cell is set on the real list.
            LVITEM item = {};
            item.iSubItem = 1;
            item.pszText = const_cast<LPWSTR>(step.text.c_str());
            SendMessage(list(), LVM_SETITEMTEXTW, step.row, reinterpret_cast<LPARAM>(&item));
            break;
        }
        }
    }
};

std::u16string folded(std::u16string text)
{
    for (char16_t& ch : text) {
        ch = static_cast<char16_t>(std::towlower(ch));
    }
    return text;
}

TEST_P(DialogsPresetsEditing, RowsThenChooserThenStore)
{
    const Scenario& scenario = GetParam();
    startProgram(scenario.seed);
    const std::vector<std::u16string> before = chooser();
    openPresets();
    for (const Step& step : scenario.steps) {
        ASSERT_NO_FATAL_FAILURE(perform(step));
    }
    EXPECT_EQ(scenario.rows, rows());
    EXPECT_EQ(dialog(), GetForegroundWindow()) << "the dialog is not in front before it ends";

    if (scenario.end == End::Ok) {
        ok();
    } else {
        cancel();
    }
    ASSERT_FALSE(dialogOpen());
    std::vector<std::u16string> expectedChooser;
    for (const Preset& preset : scenario.result) {
        expectedChooser.push_back(preset.name);
    }
    if (scenario.end == End::Cancel) {
        EXPECT_EQ(before, chooser());
    }
    EXPECT_EQ(expectedChooser, chooser());
    EXPECT_EQ(expectedChooser.empty() ? CB_ERR : 0, screen().selectedPreset());
    if (!scenario.result.empty() && scenario.result[0].minutes <= 7) {
        EXPECT_EQ(static_cast<int>(scenario.result[0].minutes), screen().barValue()) << "the first preset is applied";
    }

    const std::vector<Preset> stored = storeAtExit();
    if (!scenario.storeFoldsCase) {
        EXPECT_EQ(scenario.result, stored);
        return;
    }
    // Later values overwrite earlier ones of the same folded name, in place.
    std::vector<Preset> expected;
    for (const Preset& preset : scenario.result) {
        auto same = std::find_if(expected.begin(), expected.end(),
                                 [&](const Preset& p) { return folded(p.name) == folded(preset.name); });
        if (same == expected.end()) {
            expected.push_back(preset);
        } else {
            same->minutes = preset.minutes;
        }
    }
    ASSERT_EQ(expected.size(), stored.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(folded(expected[i].name), folded(stored[i].name));
        EXPECT_EQ(expected[i].minutes, stored[i].minutes);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DialogsPresetsEditing, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
