// TextRuntimeTests.cpp: the decimal parsing of _stscanf.
#include <afxstr.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Pins down how _stscanf converts %d and matches literals, by checking both the returned count and
// the stored values. A table covers single numbers; the second test covers formats with literals
// and two conversions.
TEST(Scan, DecimalCellText)
{
    // Shows that a failed conversion leaves the output alone. A result of 0 means the text did not
    // match, -1 that the input ended first.
    constexpr int kUntouched = 12345;
    const struct {
        LPCTSTR input;
        int result;
        int value;
    } cases[] = {
        {u"42", 1, 42},
        {u"  -17", 1, -17},
        {u"\t+8", 1, 8},
        {u"12min", 1, 12},
        {u"-2147483648", 1, INT_MIN},
        {u"99999999999", 1, INT_MAX},
        {u"abc", 0, kUntouched},
        {u"-", 0, kUntouched},
        {u"", -1, kUntouched},
        {u"   ", -1, kUntouched},
    };
    for (const auto& c : cases) {
        int value = kUntouched;
        EXPECT_EQ(c.result, _stscanf(c.input, u"%d", &value)) << "input length " << std::u16string(c.input).size();
        EXPECT_EQ(c.value, value);
    }
}

TEST(Scan, LiteralsAndSeveralConversions)
{
    int minutes = 0;
    int seconds = 0;
    EXPECT_EQ(2, _stscanf(u" 3 : 45", u"%d :%d", &minutes, &seconds));
    EXPECT_EQ(3, minutes);
    EXPECT_EQ(45, seconds);

    seconds = -1;
    EXPECT_EQ(1, _stscanf(u"7-", u"%d:%d", &minutes, &seconds));
    EXPECT_EQ(7, minutes);
    EXPECT_EQ(-1, seconds);
    // The input ends before the colon, but one conversion has already succeeded, so the count is 1
    // and not -1.
    EXPECT_EQ(1, _stscanf(u"8", u"%d:%d", &minutes, &seconds));
    EXPECT_EQ(-1, seconds);
    EXPECT_EQ(1, _stscanf(u"50%", u"%d%%", &minutes));
    EXPECT_EQ(50, minutes);
}

} // namespace
