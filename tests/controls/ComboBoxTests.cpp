// ComboBoxTests.cpp: the drop-down-list combo box driven by taps and keys —
// dropping, choosing, cancelling, the notifications in their order, its
// height rules, and a parent that destroys it from inside a notification.
#include "tests/controls/ControlHarness.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

constexpr int kId = 7;
constexpr DWORD kStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | CBS_DROPDOWNLIST | CBS_HASSTRINGS;

class ControlsComboBox : public ::testing::Test {
protected:
    // The height covers the closed field and the dropped list together, as is usual for a
    // drop-down combo box. The control spans x 20 to 140, so the fixed x of 60 used by the tap
    // helpers lies inside it. The items read "Item A", "Item B" and so on, and stay letters up to
    // a count of 26.
    void make(int y = 20, int count = 3, int height = 100)
    {
        combo = h.create(WC_COMBOBOX, nullptr, kStyle, {20, y, 140, y + height}, kId);
        h.run([&] {
            for (int i = 0; i < count; ++i) {
                const std::u16string text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
            // Read from the control instead of being fixed here, so that the tap positions and
            // expected heights follow whatever font it uses.
            itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
        });
        // Drops whatever the setup caused, so that codes() starts with the test's own actions.
        h.clearNotices();
    }

    RECT field() const
    {
        RECT r;
        GetWindowRect(combo, &r);
        return r;
    }
    void tapField() { h.driver.tap(60, (field().top + field().bottom) / 2); }
    // The centre of item i in a list dropped below the field.
    void tapItem(int i) { h.driver.tap(60, field().bottom + 1 + i * itemHeight + itemHeight / 2); }
    bool dropped() const { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    int selection() const { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    void select(int i) { SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0); }

    // The selection notifications only, in order.
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const Notice& n : h.notices()) {
            if (n.msg == WM_COMMAND && n.id == kId &&
                (n.code == CBN_SELENDOK || n.code == CBN_SELENDCANCEL || n.code == CBN_SELCHANGE)) {
                out.push_back(n.code);
            }
        }
        return out;
    }

    ControlHarness h;
    HWND combo = nullptr;
    int itemHeight = 0;
};

TEST_F(ControlsComboBox, ClosedFieldIsOneItemHighAndKeepsTheRestForTheList)
{
    make(20, 20, 100);
    // One item plus two pixels above and two below. The 100 passed to make() must not show in the
    // closed field.
    const int closed = itemHeight + 2 + 2;
    EXPECT_EQ(closed, field().bottom - field().top);
    // The 150 asked for here does not change the visible field. It replaces the 100 as the total
    // for field and list, which the list's height below then proves.
    h.run([&] { SetWindowPos(combo, nullptr, 20, 20, 120, 150, SWP_NOZORDER); });
    EXPECT_EQ(closed, field().bottom - field().top) << "SetWindowPos keeps the closed height";

    tapField();
    ASSERT_TRUE(dropped());
    // The list is a window of its own, so it is found by looking up what lies five pixels under
    // the field.
    const HWND list = WindowFromPoint(POINT{60, field().bottom + 5});
    ASSERT_NE(nullptr, list);
    RECT r;
    GetWindowRect(list, &r);
    EXPECT_EQ(field().bottom, r.top);
    // With an item height of 16 the closed field is 20 high, which leaves 130 for the list.
    EXPECT_EQ(150 - closed, r.bottom - r.top) << "the list takes the remembered height";
    EXPECT_EQ(field().left, r.left);
    EXPECT_EQ(field().right, r.right);
    h.driver.key(VK_ESCAPE);
    EXPECT_FALSE(dropped());
}

TEST_F(ControlsComboBox, TapsDropTheListAndChooseAnItem)
{
    make();
    tapField();
    EXPECT_TRUE(dropped()) << "sent messages are answered while the list is down";
    tapItem(2);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(2, selection());
    EXPECT_EQ((std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}), codes());

    // The second round picks the item that is already selected. Without clearing, the first
    // round's CBN_SELCHANGE would still be in the record and hide whether a new one was sent.
    h.clearNotices();
    tapField();
    tapItem(2);
    EXPECT_EQ((std::vector<int>{CBN_SELENDOK}), codes()) << "an unchanged choice still ends with SELENDOK";
}

TEST_F(ControlsComboBox, EscapeAndATapOutsideCancel)
{
    make();
    // A selection other than none or the first item shows that cancelling restores nothing by
    // accident: it must still be 1 after each case.
    select(1);
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    // The point 200, 300 lies right of the control's edge at 140 and below its full rectangle,
    // which ends at y 120, so it hits neither the field nor the list.
    const Case cases[] = {
        {"tap outside", [&] { h.driver.tap(200, 300); }},
        {"escape", [&] { h.driver.key(VK_ESCAPE); }},
        {"tap on the field", [&] { tapField(); }},
    };
    for (const Case& c : cases) {
        h.clearNotices();
        tapField();
        // Stops the test here if the list did not open, since each cancel action only means
        // something while it is down.
        ASSERT_TRUE(dropped()) << c.name;
        c.cancel();
        EXPECT_FALSE(dropped()) << c.name;
        EXPECT_EQ(1, selection()) << c.name;
        EXPECT_EQ((std::vector<int>{CBN_SELENDCANCEL}), codes()) << c.name;
    }
}

TEST_F(ControlsComboBox, KeysDropTheListAndMoveInIt)
{
    make();
    select(0);
    // The focus belongs to the thread that owns the window, so it has to be set on the UI thread.
    h.run([&] { SetFocus(combo); });
    h.driver.key(VK_F4);
    ASSERT_TRUE(dropped()) << "F4 drops the list of the focused field";
    // From item 0, two steps down reach item 2, the last of the three. Enter then commits it with
    // the same two codes as a tap.
    h.driver.key(VK_DOWN);
    h.driver.key(VK_DOWN);
    h.driver.key(VK_RETURN);
    EXPECT_EQ(2, selection());
    EXPECT_EQ((std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}), codes());

    // An arrow on the closed field (the keypad has no F4) drops the list a step on;
    // nothing is chosen until Enter.
    h.clearNotices();
    // The list opens with item 1 marked while the selection stays 2. The next Up marks item 0, the
    // one after it has nowhere to go, and only Enter turns the mark into the selection.
    h.driver.key(VK_UP);
    ASSERT_TRUE(dropped()) << "the closed field still has the focus";
    EXPECT_EQ(2, selection()) << "an arrow chose at once";
    EXPECT_TRUE(codes().empty());
    h.driver.key(VK_UP);
    h.driver.key(VK_UP);  // stays at the first item
    EXPECT_EQ(2, selection());
    h.driver.key(VK_RETURN);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(0, selection());
    EXPECT_EQ((std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}), codes());

    h.clearNotices();
    // Opens the list with item 1 marked, so the Escape that follows has a real change to throw
    // away.
    h.driver.key(VK_DOWN);
    ASSERT_TRUE(dropped());
    h.driver.key(VK_ESCAPE);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(0, selection());
    EXPECT_EQ((std::vector<int>{CBN_SELENDCANCEL}), codes());
}

TEST_F(ControlsComboBox, ItemsBeyondTheListAreReachedThroughItsScrollBar)
{
    make(20, 20, 100);
    tapField();
    const HWND list = WindowFromPoint(POINT{60, field().bottom + 5});
    ASSERT_NE(nullptr, list);
    RECT r;
    GetWindowRect(list, &r);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The 2 takes off the list's top and bottom borders, and the division drops any partly visible
    // row.
    const int rows = (r.bottom - r.top - 2) / itemHeight;
    // The steps below need a list that scrolls. They also need room for one line and one full
    // page, so 1 + 2 * rows must not exceed the 20 items, or the end of the list would stop the
    // paging early.
    ASSERT_LT(rows, 20);
    h.screenshot("combo-scroll");
    h.driver.tap(r.right - 1 - bar / 2, r.bottom - 2 - bar / 2);  // the down arrow
    EXPECT_TRUE(dropped()) << "a tap on the bar scrolls, it does not choose";
    // Just above the down arrow, where a tap moves by a page. If 4 rows fit, the arrow moves the
    // top from item 0 to 1 and this tap moves it to 5, so the first row in view is item 1 + 4.
    h.driver.tap(r.right - 1 - bar / 2, r.bottom - 2 - bar - 2);  // the track below the thumb
    h.driver.tap(60, r.top + 1 + itemHeight / 2);                 // the first row in view
    EXPECT_FALSE(dropped());
    EXPECT_EQ(1 + rows, selection());
}

TEST_F(ControlsComboBox, ListOpensAboveWhenItDoesNotFitBelow)
{
    // With its top at 290 the field has too little room beneath it for the list.
    make(290);
    tapField();
    ASSERT_TRUE(dropped());
    const HWND list = WindowFromPoint(POINT{60, field().top - 3});
    ASSERT_NE(nullptr, list);
    // A missing list would make the lookup return the host behind it, so the null check alone
    // would not notice.
    ASSERT_NE(h.host(), list);
    RECT r;
    GetWindowRect(list, &r);
    EXPECT_EQ(field().top, r.bottom);
    // Measured from the list's own top, because tapItem() counts from the field's bottom and would
    // miss a list that opened upwards.
    h.driver.tap(60, r.top + 1 + itemHeight / 2);
    EXPECT_EQ(0, selection());
}

TEST_F(ControlsComboBox, ParentMayDestroyItFromInsideANotification)
{
    make();
    // The handler runs on the UI thread while the combo box is still waiting for the parent's
    // answer, so the control's window is already gone when its own code resumes.
    h.onNotice = [&](UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        if (msg == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK) {
            DestroyWindow(combo);
        }
        return false;
    };
    tapField();
    tapItem(1);
    EXPECT_FALSE(IsWindow(combo));
    // CBN_SELCHANGE would normally follow, but the window that would send it was destroyed during
    // the first notification.
    EXPECT_EQ((std::vector<int>{CBN_SELENDOK}), codes());
}

TEST_F(ControlsComboBox, DestroyedWhileItsListIsDown)
{
    make();
    tapField();
    ASSERT_TRUE(dropped());
    // A window can only be destroyed by the thread that owns it. The request is served while the
    // list is still tracking input.
    h.run([&] { DestroyWindow(combo); });
    EXPECT_FALSE(IsWindow(combo));
    h.driver.tap(60, 200);  // the tracking loop has ended: the tap reaches the host
    // Destruction counts as neither a choice nor a cancel, so no selection code is sent.
    EXPECT_TRUE(codes().empty());
}

TEST_F(ControlsComboBox, KeepsItemsTextAndPointerSizedData)
{
    make(20, 0);
    int dummy = 0;
    // A real address uses the full width of an LPARAM, so storage that kept only 32 bits would
    // fail the comparison in a 64-bit build. It is compared but not dereferenced.
    const auto pointer = reinterpret_cast<LPARAM>(&dummy);
    h.run([&] {
        EXPECT_EQ(0, SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Black")));
        EXPECT_EQ(1, SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Green")));
        // Inserting at 0 moves the others up: White is 0, Black 1 and Green 2. The checks below
        // rely on this order, with 3 as the first index out of range.
        EXPECT_EQ(0, SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"White")));
        EXPECT_EQ(CB_OKAY, SendMessage(combo, CB_SETITEMDATA, 2, pointer));
        EXPECT_EQ(pointer, SendMessage(combo, CB_GETITEMDATA, 2, 0));
        EXPECT_EQ(CB_ERR, SendMessage(combo, CB_SETITEMDATA, 3, pointer));
        EXPECT_EQ(3, SendMessage(combo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(5, SendMessage(combo, CB_GETLBTEXTLEN, 1, 0));
        WCHAR text[16] = {};
        // The returned length leaves out the terminator, so 5 means "Black" alone, while the
        // buffer needs room for 6.
        EXPECT_EQ(5, SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)));
        EXPECT_EQ(std::u16string(u"Black"), text);
        EXPECT_EQ(CB_ERR, SendMessage(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)));
        EXPECT_EQ(-1, SendMessage(combo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(2, SendMessage(combo, CB_SETCURSEL, 2, 0));
        EXPECT_EQ(CB_ERR, SendMessage(combo, CB_SETCURSEL, 5, 0));
        EXPECT_EQ(-1, SendMessage(combo, CB_GETCURSEL, 0, 0)) << "an index out of range clears the selection";
        SendMessage(combo, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(0, SendMessage(combo, CB_GETCOUNT, 0, 0));
    });
}

}  // namespace
}  // namespace bt::test
