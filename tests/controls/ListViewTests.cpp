// ListViewTests.cpp: the report-view list — rows, cells and item data, taps
// and keys that select and scroll, the scroll bar, and in-place label editing
// with its notifications, including deletion and destruction mid-edit.
#include "tests/controls/ControlHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace bt::test {
namespace {

constexpr int kId = 1003;
// The tests depend on several of these: LVS_EDITLABELS permits the label edits, LVS_SINGLESEL
// clears the old row when another is chosen, and LVS_SHOWSELALWAYS keeps the highlight visible
// after the list loses the focus.
constexpr DWORD kStyle = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                         LVS_EDITLABELS | LVS_NOSORTHEADER;

class ControlsListView : public ::testing::Test {
protected:
    // The columns take 150 + 60 = 210 of the 240 pixels, which leaves room for a scroll bar at the
    // right. Row i is named by letter, starting again at A after 26 rows, and carries 100 + i as
    // its item data, so row 2 holds 102.
    void make(int rows, int height = 200)
    {
        list = h.create(WC_LISTVIEW, u"List1", kStyle, {0, 0, 240, height}, kId);
        h.run([&] {
            SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
            LVCOLUMN c{};
            c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
            c.pszText = const_cast<LPWSTR>(u"Name");
            c.cx = 150;
            SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
            c.pszText = const_cast<LPWSTR>(u"Minutes");
            c.fmt = LVCFMT_RIGHT;
            c.cx = 60;
            SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&c));
            for (int i = 0; i < rows; ++i) {
                insert(i, u"Tea " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), u"3", 100 + i);
            }
        });
        h.clearNotices();
    }
    // The insert message fills only the first column, so the minutes follow in a second message.
    // That one uses the row the list returned, not `at`, because the list has the last word on
    // where the item went.
    void insert(int at, const std::u16string& name, const std::u16string& minutes, LPARAM data)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<LPWSTR>(name.c_str());
        item.lParam = data;
        const int row = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(minutes.c_str());
        SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // The buffer starts zeroed, so a row or column the list does not have reads as an empty
    // string.
    std::u16string cell(int row, int column) const
    {
        WCHAR buffer[300] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 300;
        SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    RECT subItemRect(int row, int column, int area = LVIR_BOUNDS) const
    {
        // On input this message expects the wanted area in left and the column in top. The list
        // then overwrites them with the real rectangle.
        RECT r{area, column, 0, 0};
        SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    void tapCell(int row, int column)
    {
        // Asks for the label area because the bounds of column 0 are the whole row, and their
        // centre would not be the centre of the name cell.
        const RECT r = subItemRect(row, column, LVIR_LABEL);
        h.driver.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Starting from -1 searches from the first row, and -1 comes back when nothing is selected.
    int selected() const { return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
    int count(UINT code) const
    {
        int n = 0;
        for (const Notice& notice : h.notices()) {
            // Each match adds one. The notification codes are negative numbers held in an unsigned
            // type, so the code is cast to int the way the host recorded it.
            n += notice.msg == WM_NOTIFY && notice.id == kId && notice.code == static_cast<int>(code);
        }
        return n;
    }
    HWND editControl() const { return reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0)); }
    // Records the end of each label edit: the row and the text (none when cancelled).
    void recordEndEdits(LRESULT answer = 0)
    {
        h.onNotice = [this, answer](UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
            const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
            // The message has to be tested first, since the lParam of a WM_COMMAND does not point
            // to a notification header and must not be read as one.
            if (msg != WM_NOTIFY || info->hdr.code != LVN_ENDLABELEDITW) {
                return false;
            }
            // The text is copied because the pointer belongs to the notification. A null pointer
            // marks a cancelled edit and is kept apart from an empty label.
            ends.push_back({info->item.iItem, info->item.pszText ? std::optional(std::u16string(info->item.pszText))
                                                                 : std::nullopt});
            // Returning true makes the host pass this answer to the list, where zero refuses the
            // new label and anything else accepts it.
            result = answer;
            return true;
        };
    }

    ControlHarness h;
    HWND list = nullptr;
    std::vector<std::pair<int, std::optional<std::u16string>>> ends;
};

TEST_F(ControlsListView, KeepsCellsItemDataAndGeometry)
{
    make(3);
    EXPECT_EQ(3, SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(u"Tea B", cell(1, 0));
    EXPECT_EQ(u"3", cell(1, 1));
    // Column 5 does not exist, and asking for it must give empty text.
    EXPECT_EQ(u"", cell(1, 5));
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = 2;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(102, item.lParam);
    // One past the last of the three rows, where the request has to fail.
    item.iItem = 3;
    EXPECT_FALSE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));

    const HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(2, SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
    RECT col1{};
    ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&col1)));
    // The first column's width of 150 is the second one's left edge, and 150 + 60 gives its right
    // edge.
    EXPECT_EQ(150, col1.left);
    EXPECT_EQ(210, col1.right);
    EXPECT_GT(col1.bottom, 0);

    const RECT minutes = subItemRect(1, 1);
    EXPECT_EQ(150, minutes.left);
    EXPECT_EQ(210, minutes.right);
    const RECT row0 = subItemRect(0, 0);
    EXPECT_EQ(col1.bottom, row0.top) << "rows start under the header";
    EXPECT_EQ(210, row0.right) << "the first column's bounds are the whole row";
    EXPECT_EQ(150, subItemRect(0, 0, LVIR_LABEL).right);
    EXPECT_EQ(row0.bottom, minutes.top) << "row 1 follows row 0";

    // The new width is in the low word. Narrowing column 0 from 150 to 100 must pull the start of
    // column 1 along with it.
    h.run([&] { SendMessage(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(100, 0)); });
    EXPECT_EQ(100, SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_EQ(100, subItemRect(1, 1).left);
    h.run([&] { SendMessage(list, LVM_DELETEITEM, 0, 0); });
    EXPECT_EQ(u"Tea B", cell(0, 0));
    h.run([&] { SendMessage(list, LVM_DELETEALLITEMS, 0, 0); });
    EXPECT_EQ(0, SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
}

TEST_F(ControlsListView, TapSelectsOneRowShownInTheHighlightColours)
{
    make(3);
    // A tap in the second column selects as well, because make() turned on full-row selection.
    tapCell(1, 1);
    EXPECT_EQ(1, selected());
    EXPECT_EQ(1, count(NM_CLICK));
    // No row was selected before, so only the new one reports a change; the next tap also has an
    // old row to clear and reports two.
    EXPECT_EQ(1, count(LVN_ITEMCHANGED));
    h.clearNotices();
    tapCell(2, 0);
    EXPECT_EQ(2, selected());
    // Searches only the rows after 2. selected() searched from the top and met row 2 first, so the
    // two checks together cover the list.
    EXPECT_EQ(-1, SendMessage(list, LVM_GETNEXTITEM, 2, LVNI_SELECTED)) << "a single selection";
    EXPECT_EQ(2, count(LVN_ITEMCHANGED)) << "one for the row left, one for the row chosen";

    // Moves the focus away first, so the highlight below is the one for an unfocused list.
    h.run([&] { SetFocus(h.host()); });
    const RECT r = subItemRect(2, 1);
    // Close to the cell's left corner, where the right-aligned number leaves the background
    // uncovered.
    EXPECT_EQ(sysRgb(COLOR_HIGHLIGHT), h.driver.pixel(r.left + 2, r.top + 1)) << "full row, also unfocused";
    const RECT other = subItemRect(0, 1);
    EXPECT_EQ(sysRgb(COLOR_WINDOW), h.driver.pixel(other.left + 2, other.top + 1));
    // Right-aligned text ends near the cell's right edge.
    const auto [first, last] = inkColumns(subItemRect(0, 1), sysRgb(COLOR_WINDOW));
    // The cell runs from 150 to 210, so a single digit that starts beyond its middle at 180 cannot
    // be left-aligned or centred.
    EXPECT_GT(first, 180);
    EXPECT_GE(last, 200);
}

TEST_F(ControlsListView, KeysMoveTheSelectionAndScrollItIntoView)
{
    make(30);
    tapCell(0, 0);
    for (int i = 0; i < 20; ++i) {
        h.driver.key(VK_DOWN);
    }
    EXPECT_EQ(20, selected());
    const int top = static_cast<int>(SendMessage(list, LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(top, 0);
    // The list scrolls just far enough to show the row. If 10 rows fit, row 20 is the last in view
    // when the top is 11.
    EXPECT_EQ(20, top + page - 1) << "the selected row is the last one in view";
    RECT client;
    GetClientRect(list, &client);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_NE(sysRgb(COLOR_WINDOW), h.driver.pixel(client.right - bar / 2, 120)) << "a scroll bar shows";
    h.driver.key(VK_HOME);
    EXPECT_EQ(0, selected());
    EXPECT_EQ(0, SendMessage(list, LVM_GETTOPINDEX, 0, 0));
}

TEST_F(ControlsListView, ScrollBarPagesAndFollowsADraggedThumb)
{
    make(30);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // A tap on the track below the thumb moves by one page, so the top goes from 0 to the number
    // of rows that fit.
    h.driver.tap(240 - bar / 2, 200 - bar - 3);  // the track just above the down arrow
    EXPECT_EQ(page, SendMessage(list, LVM_GETTOPINDEX, 0, 0));
    h.driver.tap(240 - bar / 2, 200 - bar / 2);  // the down arrow
    EXPECT_EQ(page + 1, SendMessage(list, LVM_GETTOPINDEX, 0, 0));

    // Find the thumb by its black frame and drag it to the top.
    int thumbY = -1;
    // Looks down the middle of the bar and stops at the first black pixel or before the down
    // arrow. The 2 added moves from the frame into the thumb, so that the press takes hold of it.
    for (int y = 30; y < 200 - bar && thumbY < 0; ++y) {
        if (h.driver.pixel(240 - bar / 2, y) == 0x000000) {
            thumbY = y + 2;
        }
    }
    ASSERT_GE(thumbY, 0);
    h.driver.press(240 - bar / 2, thumbY);
    // Drags beyond the top end of the track, which must stop at row 0.
    h.driver.drag(240 - bar / 2, 0);
    h.driver.release(240 - bar / 2, 0);
    EXPECT_EQ(0, SendMessage(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(-1, selected()) << "scrolling selects nothing";
}

TEST_F(ControlsListView, LabelEditEndsByEnterEscapeOrFocusLoss)
{
    make(3);
    recordEndEdits();
    // `text` is the label the notification should carry, with no value where the edit is
    // cancelled.
    struct Case {
        const char* name;
        std::function<void()> end;
        std::optional<std::u16string> text;
    };
    const Case cases[] = {
        {"enter", [&] { h.driver.key(VK_RETURN); }, u"Tea BOolong"},
        {"escape", [&] { h.driver.key(VK_ESCAPE); }, std::nullopt},
        {"tap elsewhere", [&] { tapCell(2, 1); }, u"Tea BOolong"},
    };
    for (const Case& c : cases) {
        ends.clear();
        HWND edit = nullptr;
        // Focus and edit are set up in one call, and every case edits row 1 afresh.
        h.run([&] {
            SetFocus(list);
            edit = reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, 1, 0));
        });
        ASSERT_NE(nullptr, edit) << c.name;
        EXPECT_EQ(edit, editControl());
        EXPECT_EQ(260, SendMessage(edit, EM_GETLIMITTEXT, 0, 0)) << "the list's own label limit";
        // The label starts fully selected. End drops that selection, so the typing is added to it
        // and gives "Tea BOolong" instead of replacing it.
        h.driver.key(VK_END);
        h.driver.text(u"Oolong");
        c.end();
        ASSERT_EQ(1u, ends.size()) << c.name;
        EXPECT_EQ(1, ends[0].first) << c.name;
        EXPECT_EQ(c.text, ends[0].second) << c.name;
        EXPECT_FALSE(IsWindow(edit)) << c.name;
        EXPECT_EQ(nullptr, editControl()) << c.name;
        // The recorder answers zero here, so the typed text is reported but not stored, and the
        // next case starts again from "Tea B".
        EXPECT_EQ(u"Tea B", cell(1, 0)) << c.name << ": a zero answer leaves the label";
    }
}

TEST_F(ControlsListView, NonZeroAnswerAppliesTheTypedLabel)
{
    make(2);
    // TRUE is the answer that tells the list to store the text itself.
    recordEndEdits(TRUE);
    h.run([&] { SetFocus(list); SendMessage(list, LVM_EDITLABEL, 0, 0); });
    h.driver.text(u"Sencha");  // replaces the whole label, which starts selected
    h.driver.key(VK_RETURN);
    EXPECT_EQ(u"Sencha", cell(0, 0));
}

TEST_F(ControlsListView, TapOnTheSelectedRowsNameStartsAnEdit)
{
    make(3);
    // The order of the taps matters: this one selects row 1, the next hits the same row outside
    // its name, and only the third finds the row already selected and hits the name.
    tapCell(1, 0);
    EXPECT_EQ(nullptr, editControl()) << "the first tap only selects";
    tapCell(1, 1);
    EXPECT_EQ(nullptr, editControl()) << "the minutes cell does not edit";
    tapCell(1, 0);
    EXPECT_NE(nullptr, editControl());
    EXPECT_EQ(1, count(LVN_BEGINLABELEDITW));
}

TEST_F(ControlsListView, DeletingTheEditedRowOrTheListMidEditIsSafe)
{
    make(3);
    recordEndEdits();
    HWND edit = nullptr;
    h.run([&] {
        SetFocus(list);
        edit = reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, 2, 0));
        // The row goes while its edit is still open, so the list has to close the edit control
        // itself. Tea A and Tea B remain for the next part.
        SendMessage(list, LVM_DELETEITEM, 2, 0);
    });
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_TRUE(ends.empty()) << "a deleted row's edit ends unannounced";

    // The parent deletes the edited row and appends another from inside the notification.
    h.onNotice = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        if (msg == WM_NOTIFY && info->hdr.code == LVN_ENDLABELEDITW && info->item.pszText) {
            // The text is read again on the next line, after its row is gone, so the list has to
            // keep the edited text apart from the row for as long as the notification lasts.
            SendMessage(list, LVM_DELETEITEM, static_cast<WPARAM>(info->item.iItem), 0);
            // The count is taken after the deletion: one row is left, so the new one goes in at
            // index 1.
            insert(static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)), info->item.pszText, u"3", 0);
        }
        // The host then answers zero, so the list does not write the label into row 0, which by
        // now is a different item.
        return false;
    };
    h.run([&] { SendMessage(list, LVM_EDITLABEL, 0, 0); });
    h.driver.text(u"Rooibos");
    h.driver.key(VK_RETURN);
    // Tea A was deleted and Rooibos appended, so the count is 2 again, with Tea B at 0 and Rooibos
    // at 1.
    EXPECT_EQ(2, SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(u"Rooibos", cell(1, 0));

    h.run([&] {
        // Opens an edit on row 0 and destroys the list in the same call, with the handler above
        // still installed.
        SendMessage(list, LVM_EDITLABEL, 0, 0);
        DestroyWindow(list);
    });
    EXPECT_FALSE(IsWindow(list));
}

}  // namespace
}  // namespace bt::test
