// FormatTests.cpp: CString::Format and wsprintf over the directives the program uses.
#include "tests/framework/StringText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks formatted text against UTF-16 literals. fmt passes its variable arguments to
// CString::FormatV, and the directive table pairs each result with the text expected, compared
// through text(). The remaining tests cover output thousands of characters long, a string
// formatted from its own contents, and wsprintf writing into a caller's array.
CString fmt(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    CString s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

struct FormatCase {
    std::u16string expected;
    CString actual;
};

TEST(Format, Directives)
{
    // Has no terminating null, so "%.3s" must stop after three characters; measuring the whole
    // string first would read past the array.
    const WCHAR unterminated[3] = {u'a', u'b', u'c'};
    const FormatCase cases[] = {
        {u"4:00", fmt(u"%d:%02d", 4, 0)},
        {u"0:05", fmt(u"%d:%02d", 0, 5)},
        {u"12:345", fmt(u"%d:%02d", 12, 345)},
        {u"-7", fmt(u"%d", -7)},
        {u"-2147483648", fmt(u"%d", INT_MIN)},
        {u"2147483647", fmt(u"%i", INT_MAX)},
        {u"   42|42   |", fmt(u"%5d|%-5d|", 42, 42)},
        {u"-0042", fmt(u"%05d", -42)},
        {u"+5 5 -5", fmt(u"%+d% d %+d", 5, 5, -5)},
        {u"   7|7   |", fmt(u"%*d|%*d|", 4, 7, -4, 7)},
        {u"007|     007||-00042", fmt(u"%.3d|%08.3d|%.0d|%.5d", 7, 7, 0, -42)},
        {u"4294967295", fmt(u"%u", -1)},
        {u"ff BEEF 0xff 0X1F 0", fmt(u"%x %X %#x %#X %#x", 255, 0xBEEF, 255, 31, 0)},
        {u"0x00ff|000000FF", fmt(u"%#06x|%08X", 255, 255)},
        {u"-3 4000000000", fmt(u"%ld %lu", -3, 4000000000u)},
        {u"-1", fmt(u"%hd", 65535)},
        {u"A|  A|\u00e9", fmt(u"%c|%3c|%c", u'A', u'A', u'\u00e9')},
        {u"tea|  tea|tea  |", fmt(u"%s|%5s|%-5s|", u"tea", u"tea", u"tea")},
        {u"Bl|Ool|abc", fmt(u"%.2s|%.*s|%.3s", u"Black", 3, u"Oolong", unterminated)},
        {u"(null)", fmt(u"%s", static_cast<LPCTSTR>(nullptr))},
        {u"Gr\u00fcner \u7da0\u8336", fmt(u"%s", u"Gr\u00fcner \u7da0\u8336")},
        {u"100% done", fmt(u"%d%% done", 100)},
        {u"%q 1 %", fmt(u"%q %d %", 1)},
        {u"<html><b>Black</b> 4 min</html>", fmt(u"<html><b>%s</b> %d min</html>", u"Black", 4)},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(c.expected, text(c.actual));
    }
}

TEST(Format, OutputLongerThanAnyFixedBuffer)
{
    const std::u16string longText(5000, u'x');
    EXPECT_EQ(u"[" + longText + u"]", text(fmt(u"[%s]", longText.c_str())));

    const CString wide = fmt(u"%3000d|%-3000s|", 9, u"a");
    // The 9 ends its field at index 2999, a bar follows at 3000, the a sits at 3001 with padding
    // through 6000, and the last bar is at 6001: 3000 + 1 + 3000 + 1 = 6002.
    ASSERT_EQ(6002, wide.GetLength());
    EXPECT_EQ(u'9', wide[2999]);
    EXPECT_EQ(u'a', wide[3001]);
    EXPECT_EQ(u' ', wide[6000]);
}

TEST(Format, MayUseItsOwnTextAsArgument)
{
    CString s(u"Black");
    // Both arguments point into the buffer of s itself, so Format must finish reading them before
    // it overwrites or frees that buffer.
    s.Format(u"%s, %s!", static_cast<LPCTSTR>(s), static_cast<LPCTSTR>(s));
    EXPECT_EQ(u"Black, Black!", text(s));
}

TEST(Format, WsprintfWritesTerminatedTextAndCapsAt1023)
{
    WCHAR buffer[2048];
    EXPECT_EQ(4, wsprintf(buffer, u"%d:%02d", 3, 7));
    EXPECT_EQ(u"3:07", std::u16string(buffer));

    const std::u16string longText(1500, u'y');
    // Of 1500 characters 1023 are kept; the terminator makes 1024, and the comparison below relies
    // on it to find the end of the text.
    EXPECT_EQ(1023, wsprintf(buffer, u"%s", longText.c_str()));
    EXPECT_EQ(std::u16string(1023, u'y'), std::u16string(buffer));
}

} // namespace
