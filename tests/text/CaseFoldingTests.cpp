// CaseFoldingTests.cpp: the device's character-by-character caseless match.
#include "platform/text/CaseFolding.h"

#include <gtest/gtest.h>

namespace {

using bt::text::equalIgnoringCase;
using bt::text::foldCase;

TEST(TextCaseFolding, MatchesCharacterByCharacterOverAllOfUnicode)
{
    struct Case {
        std::u16string a, b;
        bool equal;
    };
    const Case cases[] = {
        {u"ComboBox", u"COMBOBOX", true},
        {u"\u00c4pfel", u"\u00e4PFEL", true},          // Latin-1
        {u"\u0394\u03a3", u"\u03b4\u03c2", true},      // Greek, final sigma included
        {u"\U00010400", u"\U00010428", true},           // a letter outside the basic plane
        {u"\u212a", u"k", true},                        // the Kelvin sign folds to k
        {u"Stra\u00dfe", u"STRASSE", false},            // one character never becomes two
        {u"ab", u"abc", false},
        {u"", u"", true},
        {u"@", u"`", false},                            // not letters: no bit tricks
        {std::u16string(1, u'\xD800'), std::u16string(1, u'\xD800'), true},
        {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalIgnoringCase(c.a, c.b), c.equal);
        EXPECT_EQ(foldCase(c.a) == foldCase(c.b), c.equal);
    }
}

TEST(TextCaseFolding, FoldsEachCodePointToOne)
{
    EXPECT_EQ(foldCase(u"Stra\u00dfe \u0130 \U00010400"), u"stra\u00dfe \u0130 \U00010428");
}

TEST(TextCaseFolding, MarkupKeywordsFoldOnlyAscii)
{
    EXPECT_TRUE(bt::text::equalIgnoringAsciiCase("CENTER", "center"));
    EXPECT_FALSE(bt::text::equalIgnoringAsciiCase("\xE2\x84\xAA", "k"));
    EXPECT_FALSE(bt::text::equalIgnoringAsciiCase("@", "`"));
    EXPECT_FALSE(bt::text::equalIgnoringAsciiCase("left", "lef"));
}

}  // namespace
