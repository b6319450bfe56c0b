// AccessibleTreeTests.cpp: the real program on the headless device as a screen
// reader's tree: the main screen, its soft keys and where they are drawn, the
// popup menu, the chooser dropped down, the Presets dialog's table, the delete
// question as an alert, and a tap where the tree says a thing is.
#include "platform/access/AccessibleTreeBuilder.h"
#include "tests/program/DialogFixture.h"

#include <sstream>

namespace bt::test {
namespace {

using host::AccessibleNode;
using host::AccessibleRole;
using host::AccessibleSnapshot;
using host::AccessibleState;
using host::stateBit;

// Drives the whole program through simulated keys, taps and clock steps, and checks the accessible
// tree built after each. The fixture switches publishing on, and its helpers take a snapshot, look
// nodes up by role and name, and tap where a node says its action is. Nodes refer to one another
// by index into their own snapshot, so an index or reference belongs to the snapshot it came from.
// After any input a test takes a new snapshot before it looks again.
std::vector<int> edges(const host::PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool has(const AccessibleNode& n, AccessibleState state) { return (n.states & stateBit(state)) != 0; }

// One line per node, indented by depth: role number, name, a few states.
std::string outline(const AccessibleSnapshot& tree, int index = 0, int depth = 0)
{
    const AccessibleNode& n = tree.nodes[static_cast<size_t>(index)];
    std::ostringstream out;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << static_cast<int>(n.role) << " '" << n.name << "'"
        << (has(n, AccessibleState::Showing) ? " showing" : "") << (has(n, AccessibleState::Selected) ? " selected" : "")
        << (index == tree.focus ? " FOCUS" : "") << "\n";
    // Children are indexes into the same node list. Each level indents by two spaces, so a node at
    // depth 2 starts after four.
    for (const int child : n.children) {
        out << outline(tree, child, depth + 1);
    }
    return out.str();
}

// Runs the dialog fixture with the tree installed and accessibility active, since windows publish
// their parts only while it is.
class AccessibleTree : public DialogTest {
protected:
    void beforeStart() override
    {
        access::installAccessibleTree();
        host::setAccessibilityActive(true);
    }
    void TearDown() override
    {
        // The base class tears down first, while accessibility is still active; the flag is then
        // cleared so that it does not carry over into the next test.
        DialogTest::TearDown();
        host::setAccessibilityActive(false);
    }

    AccessibleSnapshot tree()
    {
        // Parts are published when a window paints, so the driver settles first; otherwise the
        // tree could show what was there before the last input.
        driver().settle();
        return access::buildAccessibleTree();
    }
    // The first node in tree order with that role (and name, when given); -1 when none.
    static int find(const AccessibleSnapshot& tree, AccessibleRole role, const std::string& name = {}, int from = 0)
    {
        // The search includes from itself and runs to the end of the list, not to the end of that
        // node's subtree. Starting at a popup or list skips nodes of the same name before it. A
        // from of -1 turns into a huge index and finds nothing.
        for (size_t i = static_cast<size_t>(from); i < tree.nodes.size(); ++i) {
            // An empty name means any name, so a node whose own name is empty cannot be asked for
            // by it.
            if (tree.nodes[i].role == role && (name.empty() || tree.nodes[i].name == name)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static std::vector<std::string> namesOf(const AccessibleSnapshot& tree, const std::vector<int>& nodes,
                                            AccessibleRole role)
    {
        // Keeps the order of the indexes and any repeated names, so comparing the result checks
        // order and count as well as the names.
        std::vector<std::string> names;
        for (const int i : nodes) {
            if (tree.nodes[static_cast<size_t>(i)].role == role) {
                names.push_back(tree.nodes[static_cast<size_t>(i)].name);
            }
        }
        return names;
    }
    // A tap where the node's action taps, as a reader's action does.
    void act(const AccessibleNode& n)
    {
        // A failed assertion returns from this helper alone; the calling test goes on without the
        // tap.
        ASSERT_FALSE(n.action.empty()) << n.name << " has no action";
        driver().tap(n.tapX, n.tapY);
    }
};

TEST_F(AccessibleTree, TheMainScreenReadsAsAFrameWithItsLabelsChooserMinutesAndKeys)
{
    // The program starts with the first preset chosen, which is why the chooser reads Green and
    // the minutes bar 3 below.
    seedPresets({{u"Green", 3}, {u"Oolong", 6}});
    startProgram();
    const AccessibleSnapshot t = tree();
    SCOPED_TRACE(outline(t));
    ASSERT_EQ(AccessibleRole::Application, t.nodes[0].role);
    // Exactly one frame must hang from the application node; the find below would be content with
    // the first of several.
    ASSERT_EQ(1, static_cast<int>(namesOf(t, t.nodes[0].children, AccessibleRole::Frame).size()));
    const int frame = find(t, AccessibleRole::Frame);
    EXPECT_EQ("Brewtick", t.nodes[static_cast<size_t>(frame)].name);
    EXPECT_EQ(frame, t.active);
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(frame)], AccessibleState::Active));

    // In reading order, as the screen shows them.
    std::vector<std::string> labels;
    // The clock is a label too, but a child of the title bar, so it is left out to keep the list
    // free of the time of day.
    for (const auto& n : t.nodes) {
        if (n.role == AccessibleRole::Label && n.parent != find(t, AccessibleRole::TitleBar)) {
            labels.push_back(n.name);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"Type:", "Minutes", ""}), labels);
    EXPECT_GE(find(t, AccessibleRole::Slider, "3"), 0) << "the bar reads its minutes";

    const int combo = find(t, AccessibleRole::ComboBox);
    // Asserted rather than expected, because the index is used to reach into the nodes next.
    ASSERT_GE(combo, 0);
    EXPECT_EQ("Green", t.nodes[static_cast<size_t>(combo)].name);
    EXPECT_FALSE(has(t.nodes[static_cast<size_t>(combo)], AccessibleState::Expanded));
    // The list is the chooser's first child and holds its items even while closed; only the
    // Expanded state tells the two apart.
    const int list = t.nodes[static_cast<size_t>(combo)].children.at(0);
    EXPECT_EQ((std::vector<std::string>{"Green", "Oolong"}),
              namesOf(t, t.nodes[static_cast<size_t>(list)].children, AccessibleRole::ListItem));

    // The keys sit straight in the frame, each over its half of the bar at the bottom.
    const auto keys = namesOf(t, t.nodes[static_cast<size_t>(frame)].children, AccessibleRole::PushButton);
    EXPECT_EQ((std::vector<std::string>{"Start", "Menu"}), keys);
    const AccessibleNode& start = t.nodes[static_cast<size_t>(find(t, AccessibleRole::PushButton, "Start"))];
    const AccessibleNode& menu = t.nodes[static_cast<size_t>(find(t, AccessibleRole::PushButton, "Menu"))];
    EXPECT_EQ("F1", start.keyBinding);
    EXPECT_EQ("F2", menu.keyBinding);
    // Edges are left, top, right, bottom. The bar is 240 wide and split at 120, so one key's right
    // edge equals the next one's left, and both are 320 - 294 = 26 high.
    EXPECT_EQ((std::vector<int>{0, 294, 120, 320}), edges(start.extents));
    EXPECT_EQ((std::vector<int>{120, 294, 240, 320}), edges(menu.extents));

    // The title bar names the frame and reads its clock.
    const int title = find(t, AccessibleRole::TitleBar);
    ASSERT_GE(title, 0);
    EXPECT_EQ(frame, t.nodes[static_cast<size_t>(title)].parent);
    const auto clock = namesOf(t, t.nodes[static_cast<size_t>(title)].children, AccessibleRole::Label);
    ASSERT_EQ(1u, clock.size());
    // The time itself varies from run to run, so only its length is checked: two digits, a colon,
    // two digits.
    EXPECT_EQ(5u, clock[0].size()) << "HH:MM, read " << clock[0];

    ASSERT_GE(t.focus, 0);
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(t.focus)], AccessibleState::Focused));
}

TEST_F(AccessibleTree, TheKeysActionTapsItAndTheTreeFollowsTheCountdown)
{
    seedPresets({{u"Green", 3}});
    startProgram();
    // The node and its index come from two separate snapshots. They match because no input comes
    // between them, and the temporary holding the node lives until act has returned.
    act(tree().nodes[static_cast<size_t>(find(tree(), AccessibleRole::PushButton, "Start"))]);
    AccessibleSnapshot t = tree();
    ASSERT_GE(find(t, AccessibleRole::PushButton, "Stop"), 0) << outline(t);
    ASSERT_GE(find(t, AccessibleRole::Label, "3:00"), 0) << outline(t);
    // Steps the driver's clock by one second, which takes the count from 3:00 to 2:59.
    driver().advance(1000);
    t = tree();
    const int time = find(t, AccessibleRole::Label, "2:59");
    ASSERT_GE(time, 0) << outline(t);
    EXPECT_EQ("2:59", t.nodes[static_cast<size_t>(time)].text);
    // The focus (the view, which shows no text of its own) is labelled by the count,
    // and keeps its own empty name while the count changes.
    ASSERT_GE(t.focus, 0);
    const AccessibleNode& focus = t.nodes[static_cast<size_t>(t.focus)];
    // The relation is checked from both ends: the focus names the count as its label, and the
    // count names the focus as what it labels.
    EXPECT_EQ(time, focus.labelledBy);
    EXPECT_EQ(t.focus, t.nodes[static_cast<size_t>(time)].labelFor);
    EXPECT_EQ("", focus.name);
    // Stopping must turn the key back into Start, so the tree has to follow the change in both
    // directions.
    act(t.nodes[static_cast<size_t>(find(t, AccessibleRole::PushButton, "Stop"))]);
    EXPECT_GE(find(tree(), AccessibleRole::PushButton, "Start"), 0);
}

TEST_F(AccessibleTree, TheMenuIsAPopupWhoseHighlightedItemHasTheFocusAndWhoseItemsChoose)
{
    startProgram();
    // F2 is the key binding the Menu soft key reports, so this opens the menu from the keyboard.
    driver().key(VK_F2);
    AccessibleSnapshot t = tree();
    SCOPED_TRACE(outline(t));
    const int popup = find(t, AccessibleRole::PopupMenu);
    ASSERT_GE(popup, 0);
    EXPECT_EQ(0, t.nodes[static_cast<size_t>(popup)].parent) << "a menu is a window of the application";
    const auto& items = t.nodes[static_cast<size_t>(popup)].children;
    EXPECT_EQ((std::vector<std::string>{"Presets...", "About...", "Exit"}), namesOf(t, items, AccessibleRole::MenuItem));
    // The separator is a child beside the items but has its own role, so the list of item names
    // above passes over it.
    EXPECT_EQ(1u, namesOf(t, items, AccessibleRole::Separator).size());
    // Stops the test on a mismatch, because the focus is used as an index right after.
    ASSERT_EQ(items.front(), t.focus) << "opened by its key, the first item is highlighted";
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(t.focus)], AccessibleState::Selected));

    driver().key(VK_DOWN);
    t = tree();
    EXPECT_EQ("About...", t.nodes[static_cast<size_t>(t.focus)].name);

    // The highlight is on About... by now, so this shows that an item's action goes by where the
    // item is drawn and not by what is highlighted.
    act(t.nodes[static_cast<size_t>(find(t, AccessibleRole::MenuItem, "Presets..."))]);
    t = tree();
    // A find below zero means no such node: the menu has closed, and the dialog it opened is now
    // the active window.
    EXPECT_LT(find(t, AccessibleRole::PopupMenu), 0);
    const int dialog = find(t, AccessibleRole::Dialog);
    ASSERT_GE(dialog, 0) << outline(t);
    EXPECT_EQ(dialog, t.active);
}

TEST_F(AccessibleTree, TheChooserDroppedDownIsExpandedWithItsHighlightFocused)
{
    seedPresets({{u"Green", 3}, {u"Oolong", 6}, {u"Rooibos", 5}});
    startProgram();
    const Rect combo = ProgramScreen::onScreen(screen().combo());
    // Taps the middle of the chooser's width, 8 pixels below its top, to drop it down. The Down
    // key then moves the highlight from Green, the first item, to Oolong.
    tapAt(POINT{combo.x + combo.width / 2, combo.y + 8});
    driver().key(VK_DOWN);
    const AccessibleSnapshot t = tree();
    SCOPED_TRACE(outline(t));
    const int box = find(t, AccessibleRole::ComboBox);
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(box)], AccessibleState::Expanded));
    const int list = t.nodes[static_cast<size_t>(box)].children.at(0);
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(list)], AccessibleState::Showing));
    EXPECT_EQ((std::vector<std::string>{"Green", "Oolong", "Rooibos"}),
              namesOf(t, t.nodes[static_cast<size_t>(list)].children, AccessibleRole::ListItem));
    ASSERT_GE(t.focus, 0);
    EXPECT_EQ("Oolong", t.nodes[static_cast<size_t>(t.focus)].name);
    // While the list is down the focus is on an item inside it, not on the chooser.
    EXPECT_EQ(list, t.nodes[static_cast<size_t>(t.focus)].parent);

    // The item's action chooses it, as its tap does.
    act(t.nodes[static_cast<size_t>(find(t, AccessibleRole::ListItem, "Rooibos", list))]);
    // Presets count from 0, so Rooibos, the third, is 2. Its 5 minutes are what the bar must read
    // next.
    EXPECT_EQ(2, screen().selectedPreset());
    const AccessibleSnapshot after = tree();
    EXPECT_EQ("Rooibos", after.nodes[static_cast<size_t>(find(after, AccessibleRole::ComboBox))].name);
    EXPECT_GE(find(after, AccessibleRole::Slider, "5"), 0) << "the bar reads the chosen preset's minutes";
}

TEST_F(AccessibleTree, ThePresetsDialogHoldsATableOfHeadersRowsAndCellsWithTheSelection)
{
    seedPresets({{u"Green", 3}, {u"Oolong", 6}});
    startProgram();
    openPresets();
    AccessibleSnapshot t = tree();
    SCOPED_TRACE(outline(t));
    const int dialog = find(t, AccessibleRole::Dialog);
    ASSERT_GE(dialog, 0);
    const int table = find(t, AccessibleRole::Table);
    ASSERT_GE(table, 0);
    const auto& children = t.nodes[static_cast<size_t>(table)].children;
    // Headers and rows are children of the same table node, and the role tells them apart.
    EXPECT_EQ(2u, namesOf(t, children, AccessibleRole::TableColumnHeader).size());
    EXPECT_EQ((std::vector<std::string>{"Green", "Oolong"}), namesOf(t, children, AccessibleRole::TableRow));
    const int oolong = find(t, AccessibleRole::TableRow, "Oolong");
    std::vector<std::string> cells;
    for (const int cell : t.nodes[static_cast<size_t>(oolong)].children) {
        cells.push_back(t.nodes[static_cast<size_t>(cell)].name);
        // Rows count from 0 without the header row, so both cells of Oolong, the second preset,
        // carry row 1.
        EXPECT_EQ(1, t.nodes[static_cast<size_t>(cell)].row);
    }
    EXPECT_EQ((std::vector<std::string>{"Oolong", "6"}), cells);

    // A row's action selects it, and the selection and focus follow.
    act(t.nodes[static_cast<size_t>(oolong)]);
    t = tree();
    // This reference points into t, so the checks on it have to come before t is replaced by the
    // next snapshot.
    const AccessibleNode& row = t.nodes[static_cast<size_t>(find(t, AccessibleRole::TableRow, "Oolong"))];
    EXPECT_TRUE(has(row, AccessibleState::Selected));
    // Selecting Oolong must also take the selection off Green.
    EXPECT_FALSE(has(t.nodes[static_cast<size_t>(find(t, AccessibleRole::TableRow, "Green"))], AccessibleState::Selected));
    EXPECT_EQ(row.id, t.nodes[static_cast<size_t>(t.focus)].id);

    // The delete question is an alert with its text and buttons over the dialog.
    remove();
    t = tree();
    const int alert = find(t, AccessibleRole::Alert);
    ASSERT_GE(alert, 0) << outline(t);
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(alert)], AccessibleState::Modal));
    const auto& parts = t.nodes[static_cast<size_t>(alert)].children;
    EXPECT_EQ((std::vector<std::string>{"Yes", "No"}), namesOf(t, parts, AccessibleRole::PushButton));
    ASSERT_EQ(1u, namesOf(t, parts, AccessibleRole::Label).size());
    EXPECT_FALSE(namesOf(t, parts, AccessibleRole::Label)[0].empty());
    // Starts at the alert so that the button found is the question's own.
    act(t.nodes[static_cast<size_t>(find(t, AccessibleRole::PushButton, "No", alert))]);
    EXPECT_LT(find(tree(), AccessibleRole::Alert), 0);
    // The alert closing does not prove that nothing was deleted, so the row is looked up as well.
    EXPECT_GE(find(tree(), AccessibleRole::TableRow, "Oolong"), 0) << "No keeps the preset";
}

// Ready behind another program: the bubble is a notification over the frame, its keys
// cover the frame's, which no longer show (their tap would reach the bubble's), and
// its Open does what a tap on it does.
TEST_F(AccessibleTree, TheReadyBubbleIsANotificationWhoseKeysCoverTheFrames)
{
    seedPresets({{u"Green", 1}});
    startProgram();
    pressStartStop();
    // The program has to be behind another one when the count ends, as that is the case in which
    // the bubble appears.
    driver().bringOtherProgramToFront();
    // One minute is 60000 ms; the extra second carries the clock past the end of the count.
    driver().advance(61000);
    AccessibleSnapshot t = tree();
    SCOPED_TRACE(outline(t));
    const int bubble = find(t, AccessibleRole::Notification);
    ASSERT_GE(bubble, 0);
    // Parent 0 is the application node, so the bubble stands beside the frame rather than inside
    // it.
    EXPECT_EQ(0, t.nodes[static_cast<size_t>(bubble)].parent);
    const auto& parts = t.nodes[static_cast<size_t>(bubble)].children;
    EXPECT_EQ((std::vector<std::string>{"Brewtick Notification", "Your tea is ready."}),
              namesOf(t, parts, AccessibleRole::Label));
    EXPECT_EQ((std::vector<std::string>{"Open", "Hide"}), namesOf(t, parts, AccessibleRole::PushButton));
    EXPECT_EQ("Brewtick Notification", t.nodes[static_cast<size_t>(bubble)].name);
    EXPECT_GE(find(t, AccessibleRole::Label, "Your tea is ready."), 0);

    const int frame = find(t, AccessibleRole::Frame);
    // The frame's keys stay in the tree while they are covered; they lose only their Showing
    // state.
    for (const int child : t.nodes[static_cast<size_t>(frame)].children) {
        const AccessibleNode& n = t.nodes[static_cast<size_t>(child)];
        if (n.role == AccessibleRole::PushButton) {
            EXPECT_FALSE(has(n, AccessibleState::Showing)) << n.name << " lies under the bubble's keys";
        }
    }
    const AccessibleNode& open = t.nodes[static_cast<size_t>(find(t, AccessibleRole::PushButton, "Open", bubble))];
    EXPECT_TRUE(has(open, AccessibleState::Showing));
    act(open);
    // With the device in front again, the bubble must be gone and the frame's Start key must show
    // once more.
    driver().bringDeviceToFront();
    t = tree();
    EXPECT_LT(find(t, AccessibleRole::Notification), 0) << outline(t);
    EXPECT_TRUE(has(t.nodes[static_cast<size_t>(find(t, AccessibleRole::PushButton, "Start"))], AccessibleState::Showing));
}

// A reader's edits arrive as the edit's own selection and characters, so the list
// ends the name edit as it does for typed names; offsets count characters.
TEST_F(AccessibleTree, TheNameEditIsWrittenAsTypingWritesItAndItsCaretAndSelectionFollow)
{
    seedPresets({{u"Green", 3}});
    startProgram();
    openPresets();
    newPreset();
    // Looks the edit up in a new snapshot on each call and returns a copy, so the result stays
    // usable once that snapshot is gone. If there is no edit, it gives an empty node instead of
    // indexing with -1.
    const auto edit = [&] {
        const AccessibleSnapshot t = tree();
        const int index = find(t, AccessibleRole::Text);
        EXPECT_GE(index, 0) << outline(t);
        return index < 0 ? AccessibleNode{} : t.nodes[static_cast<size_t>(index)];
    };
    AccessibleNode field = edit();
    ASSERT_TRUE(has(field, AccessibleState::Editable));
    EXPECT_EQ(0, field.caret);
    const std::string id = field.id;

    // An edit is a start, an end and the text to put there; 0, 0 inserts at the front. The literal
    // is split after the cup because the c that follows is a hex digit and would be read as part
    // of the last escape.
    ASSERT_TRUE(host::editAccessibleText(id, {0, 0, "Sen\xF0\x9F\x8D\xB5" "cha\r"}));  // a cup: one character, two units
    field = edit();
    EXPECT_EQ("Sen\xF0\x9F\x8D\xB5" "cha", field.text) << "the Return is no text, and did not end the edit";
    // Three letters, the cup and three letters make 7 characters; counted in UTF-16 units the
    // caret would stand at 8.
    EXPECT_EQ(7, field.caret);

    // Without a text the call only selects. The range from 3 to 4 is the cup, and the caret ends
    // up at its far end.
    ASSERT_TRUE(host::editAccessibleText(id, {3, 4, std::nullopt}));
    field = edit();
    EXPECT_EQ((std::vector<int>{4, 3, 4}), (std::vector<int>{field.caret, field.selectionStart, field.selectionEnd}));
    // A text that is present but empty replaces the selected range with nothing, which deletes the
    // cup and leaves the caret at 3.
    ASSERT_TRUE(host::editAccessibleText(id, {3, 4, std::string()}));
    field = edit();
    EXPECT_EQ("Sencha", field.text);
    EXPECT_EQ(3, field.caret);
    EXPECT_EQ(field.selectionStart, field.selectionEnd);

    struct Refused {
        std::string id;
        host::AccessibleTextEdit edit;
        const char* why;
    };
    const int label = find(tree(), AccessibleRole::TableColumnHeader);
    // Offsets are judged against Sencha, which has 6 characters: an end of 7 is one too far, while
    // 4 to 2 lies inside the text but runs backwards. The last two rows have a valid range and
    // fail by their id alone.
    const Refused refused[] = {
        {id, {-1, 2, "x"}, "before the text"},
        {id, {2, 7, "x"}, "past the text"},
        {id, {4, 2, "x"}, "a range backwards"},
        {id, {0, 0, std::string(2000, 'x')}, "more than anyone types"},
        {tree().nodes[static_cast<size_t>(label)].id, {0, 0, "x"}, "a header is no edit"},
        {"w0", {0, 0, "x"}, "no window"},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(host::editAccessibleText(r.id, r.edit)) << r.why;
    }
    // Returning false is not enough; a refused edit must also leave the text as it was.
    EXPECT_EQ("Sencha", edit().text);

    ok();
    // Only the name was entered, so the new preset is stored with the 3 minutes it was created
    // with, after the existing one.
    EXPECT_EQ((std::vector<StoredPreset>{{u"Green", 3}, {u"Sencha", 3}}), readStore().presets);
}

// The bar answers the value query: a reader reads the chosen minutes with the range
// its whole cells show, and a choice there is the count's start, as a tap on the cell.
TEST_F(AccessibleTree, TheMinutesBarIsASliderWhoseValueAReaderReadsAndChooses)
{
    seedPresets({{u"Green", 3}});
    startProgram();
    AccessibleSnapshot t = tree();
    const int bar = find(t, AccessibleRole::Slider);
    ASSERT_GE(bar, 0) << outline(t);
    const AccessibleNode& slider = t.nodes[static_cast<size_t>(bar)];
    EXPECT_TRUE(slider.hasValue);
    // Value, lowest and highest: the bar stands at the preset's 3 in a range of 1 to 7.
    EXPECT_EQ((std::vector<int>{3, 1, 7}), (std::vector<int>{slider.value, slider.lowest, slider.highest}))
        << "seven whole cells on the narrow screen";
    EXPECT_EQ("3", slider.name) << "its window text names the value";
    // Copied out, because the slider reference ends when t is replaced below, while the id serves
    // across snapshots.
    const std::string id = slider.id;

    // 8 and 0 lie just outside the range of 1 to 7, one on each side.
    EXPECT_FALSE(host::chooseAccessibleValue(id, 8)) << "the cut-off cell";
    EXPECT_FALSE(host::chooseAccessibleValue(id, 0));
    ASSERT_TRUE(host::chooseAccessibleValue(id, 5));
    t = tree();
    EXPECT_EQ(5, t.nodes[static_cast<size_t>(find(t, AccessibleRole::Slider))].value);
    EXPECT_EQ("5", t.nodes[static_cast<size_t>(find(t, AccessibleRole::Slider))].name);
    // Starting the count shows that the choice reached the program and not only the tree: it
    // begins at 5:00, although Green is set to 3.
    pressStartStop();
    EXPECT_EQ(u"5:00", screen().timeText());
    EXPECT_EQ("Green", tree().nodes[static_cast<size_t>(find(tree(), AccessibleRole::ComboBox))].name)
        << "the chooser keeps its preset, as after a tap on the bar";
}

TEST_F(AccessibleTree, NothingIsPublishedWhileNobodyReads)
{
    startProgram();
    // Switched off before the menu opens, so that the menu's painting finds nobody reading.
    host::setAccessibilityActive(false);
    driver().key(VK_F2);
    const AccessibleSnapshot t = tree();
    const int popup = find(t, AccessibleRole::PopupMenu);
    ASSERT_GE(popup, 0) << "the windows are still read";
    // The popup node comes from the window itself and its items from what the window publishes, so
    // the node is there without children.
    EXPECT_TRUE(t.nodes[static_cast<size_t>(popup)].children.empty()) << "but the menu published no items";
    // Closes the menu, which is still open, before the fixture is torn down.
    driver().key(VK_ESCAPE);
}

}  // namespace
}  // namespace bt::test
