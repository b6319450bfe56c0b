// NameTests.cpp: names match case-insensitively character by character, and are kept as typed.
#include "platform/registry/DataFolder.h"
#include "platform/registry/Registry.h"
#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace bt::registry::test {
namespace {

// A shared table of name pairs drives two tests, one for value names and one for key names: a name
// is stored, looked up under a second spelling, and the outcome must match the row. Both delete
// their parent key after every row, so the next one starts empty. The remaining tests check that
// UTF-16 names come back unchanged and that a store file edited through SQLite is folded again
// when reopened. That last test depends on its order: close the keys, close the store, edit the
// file, then call the API again.
struct FoldCase {
    const char* label;
    std::u16string stored;
    std::u16string lookup;
    bool same;
};

const std::vector<FoldCase>& foldCases()
{
    static const std::vector<FoldCase> cases = {
        {"ASCII", u"Black", u"bLACK", true},
        {"Latin-1", u"\u00C4rger", u"\u00E4RGER", true},                                  // Ärger / äRGER
        {"Greek final sigma", u"\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3",                // ΣΊΣΥΦΟΣ
         u"\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2", true},                              // σίσυφος
        {"Cyrillic", u"\u0427\u0430\u0439", u"\u0447\u0410\u0419", true},                   // Чай / чАЙ
        {"outside the BMP", u"\U00010400\U00010401", u"\U00010428\U00010429", true},       // Deseret
        // A character never matches two: names of different lengths are different names.
        {"sharp s is not ss", u"Stra\u00DFe", u"Strasse", false},
        {"sharp s is not SS", u"Stra\u00DFe", u"STRASSE", false},
        {"ligature is not its letters", u"\uFB01lter", u"filter", false},                 // ﬁlter
        {"accents differ", u"a", u"\u00E1", false},
        {"prefix only", u"Black", u"Blacks", false},
    };
    return cases;
}

TEST(RegistryNames, ValueNamesFoldCase)
{
    for (const FoldCase& c : foldCases()) {
        SCOPED_TRACE(c.label);
        Key key(HKEY_CURRENT_USER, u"Software\\Fold");
        ASSERT_EQ(setDword(key.get(), c.stored, 1), ERROR_SUCCESS);
        EXPECT_EQ(queryValue(key.get(), c.lookup).status, c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);

        // Writing under the other spelling overwrites in place and keeps the first spelling.
        ASSERT_EQ(setDword(key.get(), c.lookup, 2), ERROR_SUCCESS);
        // Names are expected in the order they were first written: Black and bLACK leave one name,
        // Black, while Black and Blacks leave both.
        const auto expected = c.same ? std::vector<std::u16string>{c.stored}
                                     : std::vector<std::u16string>{c.stored, c.lookup};
        EXPECT_EQ(valueNames(key.get()), expected);
        // The second write reached the stored name only if the two spellings match, so it reads 2
        // then and still 1 otherwise.
        EXPECT_EQ(queryValue(key.get(), c.stored).data, dwordBytes(c.same ? 2 : 1));
        // Closed by hand because the destructor would run only after the delete. It then finds a
        // null handle and does nothing.
        key.close();
        ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Fold"), ERROR_SUCCESS);
    }
}

TEST(RegistryNames, KeyNamesFoldCase)
{
    for (const FoldCase& c : foldCases()) {
        SCOPED_TRACE(c.label);
        Key parent(HKEY_CURRENT_USER, u"Software\\FoldKeys");
        Key stored(parent.get(), c.stored);
        // A key left over from an earlier row would be opened instead of created and make the next
        // check meaningless.
        ASSERT_EQ(stored.disposition(), DWORD{REG_CREATED_NEW_KEY});
        Key lookup(parent.get(), c.lookup);
        EXPECT_EQ(lookup.disposition(), static_cast<DWORD>(c.same ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY));
        const auto expected = c.same ? std::vector<std::u16string>{c.stored}
                                     : std::vector<std::u16string>{c.stored, c.lookup};
        EXPECT_EQ(subKeyNames(parent.get()), expected);
        stored.close();
        lookup.close();
        parent.close();
        // The key still has one or two subkeys here, so this relies on the delete taking the whole
        // subtree.
        ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\FoldKeys"), ERROR_SUCCESS);
    }
}

TEST(RegistryNames, AnyUtf16UnitsSurviveExactly)
{
    // The clef is the surrogate pair D834 DD1E, so this name has six characters but seven units.
    const std::u16string clef = u"\U0001D11E clef";
    // A high surrogate without a low one has no valid UTF-8 form, so a name converted to UTF-8 on
    // the way would not come back equal. The space after D800 ends the hex escape.
    const std::u16string lone(u"lone \xD800 surrogate");
    Key key(HKEY_CURRENT_USER, clef);
    ASSERT_EQ(key.status(), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.get(), clef, 1), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.get(), lone, 2), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(key.get()), (std::vector<std::u16string>{clef, lone}));
    EXPECT_EQ(queryValue(key.get(), lone).data, dwordBytes(2));
    // This lists the root itself, so it holds only if the test starts with an empty store.
    EXPECT_EQ(subKeyNames(HKEY_CURRENT_USER), std::vector<std::u16string>{clef});
}

// Stores written before names were compared character by character keep the
// full folding ("strasse" for "Straße"): opening one folds its names again.
TEST(RegistryNames, AnOlderStoreIsFoldedAgainOnOpen)
{
    {
        // The scope closes both keys before the store is closed; changes made under a key that is
        // still open would be dropped.
        Key old(HKEY_CURRENT_USER, u"Software\\Old");
        ASSERT_EQ(setDword(old.get(), u"Stra\u00DFe", 1), ERROR_SUCCESS);
        ASSERT_EQ(setDword(old.get(), u"Black", 2), ERROR_SUCCESS);
        Key measure(old.get(), u"Ma\u00DFe");
        ASSERT_EQ(measure.status(), ERROR_SUCCESS);
    }
    Registry::instance().closeStore();
    const auto file = *deviceDataFolder() / "registry.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* older = "UPDATE vals SET folded = CAST(x'7300740072006100730073006500' AS BLOB) "
                        "WHERE folded = CAST(x'7300740072006100DF006500' AS BLOB);"
                        "UPDATE keys SET folded = CAST(x'6d006100730073006500' AS BLOB) "
                        "WHERE folded = CAST(x'6d006100df006500' AS BLOB);"
                        "PRAGMA user_version = 0;";
    ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // An UPDATE that matches no row is not an error in SQLite, so only this count proves that both
    // names were really replaced.
    EXPECT_EQ(sqlite3_total_changes(db), 2);
    sqlite3_close(db);

    Key old(HKEY_CURRENT_USER, u"Software\\Old");
    // The escape takes exactly four digits, so the E after it is a letter of the name.
    EXPECT_EQ(queryValue(old.get(), u"stra\u00DFE").data, dwordBytes(1));
    // Under the longer folding this spelling would still find the value, so a miss shows that the
    // stored name was folded again.
    EXPECT_EQ(queryValue(old.get(), u"STRASSE").status, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setDword(old.get(), u"Strasse", 3), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(old.get()), (std::vector<std::u16string>{u"Stra\u00DFe", u"Black", u"Strasse"}));
    Key measure(old.get(), u"MA\u00DFE");
    EXPECT_EQ(measure.disposition(), DWORD{REG_OPENED_EXISTING_KEY});
    Key mass(old.get(), u"Masse");
    // A new key here shows that Masse no longer collides with the key stored before the edit.
    EXPECT_EQ(mass.disposition(), DWORD{REG_CREATED_NEW_KEY});
}

} // namespace
} // namespace bt::registry::test
