// NotificationTests.cpp: adding bubbles in both forms, replacing, removing,
// records the shell refuses, and who releases the icon.
#include "tests/notify/NotifyFixture.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// GoogleTest builds the fixture anew for each test, so every test here works on a bench of its
// own.
class NotifyRecords : public testing::Test {
protected:
    BubbleBench bench;
};

TEST_F(NotifyRecords, BothFormsShowUnderTheTitleBarWithWhatTheRecordSaid)
{
    for (const bool softKeys : {false, true}) {
        SCOPED_TRACE(softKeys ? "88-byte form" : "56-byte form");
        TestRecord record = softKeys ? TestRecord::withSoftKeys(bench.frame) : TestRecord::withChoices(bench.frame);
        record.data.hicon = makeIcon(bench.scale(16), RGB(200, 0, 0));
        ASSERT_EQ(S_OK, bench.add(record));
        // The caller's record and strings may go at once.
        const std::u16string html = record.html;
        // Overwrites the strings at the same length before anything is read back. If the shell had
        // kept pointers into them instead of copying, the title or HTML would now read as a row of
        // x.
        record.title.assign(record.title.size(), u'x');
        record.html.assign(record.html.size(), u'x');
        record.open.assign(record.open.size(), u'x');

        const shell::notify::ShownBubble b = bench.only();
        EXPECT_EQ(softKeys ? 88u : 56u, b.cbStruct);
        EXPECT_EQ(2u, b.id);
        EXPECT_EQ(u"Brewtick Notification", b.title);
        EXPECT_EQ(html, b.html);
        EXPECT_EQ(bench.frame, b.sink);
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(bench.scale(16), b.iconWidth);
        EXPECT_EQ(bench.scale(16), b.iconHeight);
        EXPECT_EQ(bench.scale(26) + bench.scale(2), b.bubbleRect.top);  // just under the title bar
        // The bottom edge is exclusive: before scaling, an icon ending at 26 still lies wholly
        // inside the 26-unit title bar.
        EXPECT_LT(b.iconRect.bottom, bench.scale(26) + 1);
        if (softKeys) {
            EXPECT_EQ(u"Open", b.softKeys[0].title);
            EXPECT_EQ(kOpen, b.softKeys[0].command);
            EXPECT_EQ(static_cast<DWORD>(NOTIF_SOFTKEY_FLAGS_HIDE), b.softKeys[0].flags);
            EXPECT_EQ(u"Hide", b.softKeys[1].title);
            EXPECT_EQ(kHide, b.softKeys[1].command);
            // The soft keys fill the lowest 26 units of a screen 320 high, so their top is at 294
            // before scaling.
            EXPECT_EQ(bench.scale(320) - bench.scale(26), b.softKeys[0].rect.top);
            EXPECT_TRUE(b.choices.empty());
        } else {
            ASSERT_EQ(2u, b.choices.size());
            EXPECT_EQ(static_cast<int>(kOpen), b.choices[0].command);
            EXPECT_EQ(u"Open", b.choices[0].label);
            EXPECT_EQ(static_cast<int>(kHide), b.choices[1].command);
            EXPECT_EQ(u"Hide", b.choices[1].label);
            EXPECT_LT(b.choices[0].rect.right, b.choices[1].rect.left);  // left and right cells
            // The soft-key entries can be indexed in this form too; an empty rectangle says that
            // none is shown.
            EXPECT_TRUE(IsRectEmpty(&b.softKeys[0].rect));
        }
        // Removed inside the loop so that the second form is added afresh and not as a
        // replacement.
        ASSERT_EQ(S_OK, bench.remove(2));
    }
}

TEST_F(NotifyRecords, SecondAddReplacesAndReleasesTheFirstIcon)
{
    TestRecord first = TestRecord::withChoices(bench.frame, u"First pot");
    // The handle is kept only to ask later whether the icon is alive. After a successful add the
    // bubble owns it, so the test does not destroy it.
    HICON firstIcon = makeIcon(16, RGB(0, 128, 0));
    first.data.hicon = firstIcon;
    ASSERT_EQ(S_OK, bench.add(first));
    TestRecord second = TestRecord::withSoftKeys(bench.frame, NOTIF_SOFTKEY_FLAGS_HIDE, u"Second pot");
    HICON secondIcon = makeIcon(16, RGB(0, 0, 128));
    second.data.hicon = secondIcon;
    // Same class and same id as the first record, so this replaces that bubble and releases its
    // icon.
    ASSERT_EQ(S_OK, bench.add(second));

    const shell::notify::ShownBubble b = bench.only();
    EXPECT_EQ(88u, b.cbStruct);
    EXPECT_NE(std::u16string::npos, b.html.find(u"Second pot"));
    EXPECT_FALSE(iconIsAlive(firstIcon));
    EXPECT_TRUE(iconIsAlive(secondIcon));

    // The same handle again is not released under the bubble that now owns it.
    TestRecord third = TestRecord::withSoftKeys(bench.frame);
    third.data.hicon = secondIcon;
    ASSERT_EQ(S_OK, bench.add(third));
    EXPECT_TRUE(iconIsAlive(secondIcon));
    EXPECT_EQ(16, bench.only().iconWidth);

    ASSERT_EQ(S_OK, bench.remove(2));
    EXPECT_TRUE(bench.bubbles().empty());
    // The bubble was the icon's last owner, so removing it releases the icon.
    EXPECT_FALSE(iconIsAlive(secondIcon));
}

TEST_F(NotifyRecords, PairsAreIndependentAndRemovingAnAbsentOneChangesNothing)
{
    EXPECT_EQ(E_FAIL, bench.remove(2));  // before any bubble
    TestRecord two = TestRecord::withChoices(bench.frame);
    TestRecord three = TestRecord::withChoices(bench.frame);
    three.data.dwID = 3;
    TestRecord otherClass = TestRecord::withChoices(bench.frame);
    // Flipping one bit of the last byte gives a second class while the id stays 2. With A as the
    // usual class and B as this one, the pairs are (A, 2), (A, 3) and (B, 2).
    otherClass.data.clsid.Data4[7] ^= 1;
    for (TestRecord* r : {&two, &three, &otherClass}) {
        // One icon for each record, because every bubble releases its own.
        r->data.hicon = makeIcon(bench.scale(16), RGB(200, 0, 0));
    }
    ASSERT_EQ(S_OK, bench.add(two));
    ASSERT_EQ(S_OK, bench.add(three));
    ASSERT_EQ(S_OK, bench.add(otherClass));
    ASSERT_EQ(3u, bench.bubbles().size());

    EXPECT_EQ(E_FAIL, bench.remove(4));
    // A null class is a bad argument and gives E_INVALIDARG, unlike a well-formed pair that is
    // absent, which gives E_FAIL.
    EXPECT_EQ(E_INVALIDARG, SHNotificationRemove(nullptr, 2));
    EXPECT_EQ(3u, bench.bubbles().size());
    EXPECT_EQ(S_OK, bench.remove(2));
    // Fails although a bubble with id 2 remains: that one belongs to the other class, and both
    // halves of the pair have to match.
    EXPECT_EQ(E_FAIL, bench.remove(2));
    const std::vector<shell::notify::ShownBubble> left = bench.bubbles();
    ASSERT_EQ(2u, left.size());
    // The remaining bubbles keep the order in which they were added.
    EXPECT_EQ(3u, left[0].id);
    EXPECT_EQ(2u, left[1].id);
    EXPECT_EQ(otherClass.data.clsid.Data4[7], left[1].clsid.Data4[7]);
    // Their icons sit side by side in the title bar.
    ASSERT_FALSE(IsRectEmpty(&left[0].iconRect));
    EXPECT_EQ(left[0].iconRect.top, left[1].iconRect.top);
    // Right edges are exclusive, so equal values mean that the icons touch without overlapping.
    EXPECT_LE(left[0].iconRect.right, left[1].iconRect.left);
}

TEST_F(NotifyRecords, RecordsOfNeitherSizeAreRefused)
{
    // Only exactly 56 and 88 are accepted, so the list tries their neighbours and a size in
    // between, which a range check would let through. The structure's own sizeof is refused as
    // well: here it matches neither form.
    for (const DWORD size : {0u, 55u, 57u, 80u, 87u, 89u, static_cast<DWORD>(sizeof(SHNOTIFICATIONDATA))}) {
        TestRecord record = TestRecord::withSoftKeys(bench.frame);
        record.data.cbStruct = size;
        EXPECT_EQ(E_INVALIDARG, bench.add(record)) << size;
    }
    EXPECT_EQ(E_INVALIDARG, SHNotificationAdd(nullptr));
    EXPECT_TRUE(bench.bubbles().empty());
}

TEST_F(NotifyRecords, IconicAndTimedBubblesKeepTheirIconWhileTheBubbleHides)
{
    TestRecord iconic = TestRecord::withChoices(bench.frame);
    iconic.data.npPriority = SHNP_ICONIC;
    iconic.data.hicon = makeIcon(16, RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(iconic));
    shell::notify::ShownBubble b = bench.only();
    EXPECT_FALSE(b.visible);
    // A hidden bubble reports an empty rectangle, while its icon keeps a real one that can be
    // tapped.
    EXPECT_TRUE(IsRectEmpty(&b.bubbleRect));
    ASSERT_FALSE(IsRectEmpty(&b.iconRect));

    bench.tap(b.iconRect);  // the icon opens its bubble
    EXPECT_TRUE(bench.only().visible);

    TestRecord timed = TestRecord::withChoices(bench.frame);
    // The duration is in seconds: 5 means 5000 ms, so the bubble is still visible after 4999 and
    // hidden one millisecond later.
    timed.data.csDuration = 5;
    timed.data.hicon = makeIcon(16, RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(timed));
    bench.driver.advance(4999);
    EXPECT_TRUE(bench.only().visible);
    bench.driver.advance(1);
    // Read again because b is a snapshot, taken before the iconic bubble was opened and replaced.
    b = bench.only();
    EXPECT_FALSE(b.visible);
    EXPECT_FALSE(IsRectEmpty(&b.iconRect));
    // Opening a bubble by its icon and letting it time out are not choices, so the sink receives
    // no command.
    EXPECT_TRUE(bench.commands().empty());
}

}  // namespace
}  // namespace bt::test
