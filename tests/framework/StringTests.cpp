// StringTests.cpp: CString construction, buffers, extraction, search and comparison.
#include "tests/framework/StringText.h"

#include <gtest/gtest.h>

namespace {

// Exercises CString against UTF-16 literals: copying, aliasing with its own storage, direct buffer
// access, clamped extraction, search and ordering. Results pass through text(), which reads up to
// the first terminator, so GetLength is checked separately where the length itself matters. The
// tests share no state and can run in any order.
TEST(CString, CopiesAreIndependentAndNullIsEmpty)
{
    CString original(u"Green");
    CString copy(original);
    CString assigned;
    assigned = original;
    original += u" tea";
    EXPECT_EQ(u"Green tea", text(original));
    EXPECT_EQ(u"Green", text(copy));
    EXPECT_EQ(u"Green", text(assigned));

    CString fromNull(static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_EQ(0, fromNull.GetLength());
    EXPECT_EQ(u'\0', static_cast<LPCTSTR>(fromNull)[0]);

    copy.Empty();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(u"ab", text(CString(u"abc", 2)));
    EXPECT_EQ(u"abc", text(CString(u"abc", 10)));
}

TEST(CString, AppendAndAssignFromItself)
{
    CString s(u"ab");
    // Source and destination are the same storage, so the old text must still be readable while
    // the string grows.
    s += s;
    EXPECT_EQ(u"abab", text(s));
    // The source points into s itself, so bab has to be taken before abab is released or
    // overwritten.
    s = static_cast<LPCTSTR>(s) + 1;
    EXPECT_EQ(u"bab", text(s));
    s += u'!';
    EXPECT_EQ(u"bab!", text(s));
    EXPECT_EQ(u"x-bab!-y", text(u"x-" + s + u'-' + CString(u"y")));
    EXPECT_EQ(u"*bab!", text(u'*' + s));
}

TEST(CString, BufferKeepsTextAndReleaseSetsLength)
{
    CString s(u"tea");
    LPTSTR buffer = s.GetBuffer(10);
    EXPECT_EQ(u"tea", std::u16string(buffer));
    buffer[3] = u'p';
    buffer[4] = u'o';
    buffer[5] = u't';
    // ReleaseBuffer without an argument finds the length by looking for the terminator, so this
    // zero must come first.
    buffer[6] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(u"teapot", text(s));

    s.GetBuffer(20);
    s.ReleaseBuffer(2);
    EXPECT_EQ(u"te", text(s));

    // A shorter request still hands out the whole current text.
    EXPECT_EQ(u"te", std::u16string(s.GetBuffer(0)));
    s.ReleaseBuffer();
    EXPECT_EQ(2, s.GetLength());
}

TEST(CString, ExtractionClampsToTheString)
{
    const CString s(u"Oolong");
    // Out-of-range arguments are clamped, not rejected: Mid(-5, 99) starts at 0, and Mid(9, 1)
    // starts past the six characters and is empty.
    struct Case {
        CString actual;
        std::u16string expected;
    } cases[] = {
        {s.Left(3), u"Ool"},        {s.Left(-1), u""},         {s.Left(99), u"Oolong"},
        {s.Mid(2, 99), u"long"},    {s.Mid(-5, 99), u"Oolong"}, {s.Mid(6, 1), u""},
        {s.Mid(9, 1), u""},         {s.Mid(1, 3), u"olo"},     {s.Mid(4, 99), u"ng"},
        {s.Mid(2, -1), u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, text(c.actual));
    }
    EXPECT_EQ(u'O', s.GetAt(0));
    EXPECT_EQ(u'g', s[5]);
}

TEST(CString, Find)
{
    const CString s(u"green tea, red tea");
    EXPECT_EQ(6, s.Find(u't'));
    // The result counts from the front of the string, not from the start index 7.
    EXPECT_EQ(15, s.Find(u't', 7));
    EXPECT_EQ(-1, s.Find(u'z'));
    EXPECT_EQ(-1, s.Find(u'g', 99));
}

TEST(CString, Comparisons)
{
    const CString black(u"Black");
    EXPECT_EQ(0, black.Compare(u"Black"));
    // Case matters: B (0x42) sorts before b (0x62).
    EXPECT_LT(black.Compare(u"black"), 0);
    EXPECT_GT(black.Compare(u"Bla"), 0);
    EXPECT_LT(black.Compare(u"Blackest"), 0);

    EXPECT_TRUE(black == u"Black");
    EXPECT_TRUE(u"Black" == black);
    EXPECT_TRUE(black == CString(u"Black"));
    EXPECT_TRUE(black != u"black");
    EXPECT_TRUE(u"black" != black);
    EXPECT_FALSE(black != CString(u"Black"));
    EXPECT_TRUE(black < CString(u"Green"));
    EXPECT_TRUE(black < u"Green");
    EXPECT_TRUE(u"Assam" < black);
    EXPECT_FALSE(black < black);
    EXPECT_TRUE(black <= black);
    EXPECT_TRUE(CString(u"b") > black);
    EXPECT_TRUE(CString(u"b") >= black);
}

} // namespace
