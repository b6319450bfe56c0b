// ValueTests.cpp: typed values, the size and buffer rules, enumeration and key info.
#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>

namespace bt::registry::test {
namespace {

// The label is the trace text and, widened, also the value's name, so labels must differ by more
// than case or one entry would overwrite another.
struct TypedCase {
    const char* label;
    DWORD type;
    std::vector<std::uint8_t> data;
};

TEST(RegistryValues, EveryTypeComesBackWithItsExactBytes)
{
    std::vector<std::uint8_t> large(300);
    // Multiplying by 7 and keeping the low byte runs through all 256 byte values before it
    // repeats, so zeros stand at i = 0 and i = 256. Data cut at a zero byte would come back too
    // short.
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<std::uint8_t>(i * 7);
    }
    // The string entries show that data is not repaired to fit its type: a missing terminator
    // stays missing and a single byte stays a single byte. The multi string gives its length, 6,
    // because a view made from the pointer alone would stop at the first null.
    const std::vector<TypedCase> cases = {
        {"dword", REG_DWORD, dwordBytes(0xDEADBEEF)},
        {"terminated string", REG_SZ, bytesOf(u"Wave.wav", true)},
        {"string without terminator kept as given", REG_SZ, bytesOf(u"7", false)},
        {"odd-sized string", REG_SZ, {0x41}},
        {"empty binary", REG_BINARY, {}},
        {"large binary with zero bytes", REG_BINARY, large},
        {"multi string", REG_MULTI_SZ, bytesOf(std::u16string_view(u"a\0bc\0", 6), true)},
        {"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"none", REG_NONE, {9, 9, 9}},
    };
    Key key(HKEY_CURRENT_USER, u"Software\\Types");
    ASSERT_EQ(key.status(), ERROR_SUCCESS);
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string name(c.label, c.label + std::char_traits<char>::length(c.label));
        ASSERT_EQ(setValue(key.get(), name, c.type, c.data), ERROR_SUCCESS);

        DWORD type = 0;
        // No entry has 12345 bytes, so a size query that leaves this variable alone is caught,
        // also for the empty value, where 0 is expected.
        DWORD size = 12345;
        EXPECT_EQ(RegQueryValueEx(key.get(), name.c_str(), nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, c.data.size());
        EXPECT_EQ(type, c.type);

        const Fetched fetched = queryValue(key.get(), name);
        EXPECT_EQ(fetched.status, ERROR_SUCCESS);
        EXPECT_EQ(fetched.type, c.type);
        EXPECT_EQ(fetched.data, c.data);

        // Empty data is left out because size() - 1 would wrap around to a huge capacity.
        if (!c.data.empty()) {
            std::vector<std::uint8_t> small(c.data.size());
            // The call is told of one byte less than the value needs, for example 3 for the dword,
            // and must answer with the full 4. The buffer itself has the full size.
            size = static_cast<DWORD>(small.size() - 1);
            EXPECT_EQ(RegQueryValueEx(key.get(), name.c_str(), nullptr, nullptr, small.data(), &size), ERROR_MORE_DATA);
            EXPECT_EQ(size, c.data.size());
        }
    }
}

TEST(RegistryValues, QueryErrorsAndOverwrites)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Query");
    DWORD size = 4;
    BYTE buffer[4] = {};
    EXPECT_EQ(RegQueryValueEx(key.get(), u"Missing", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
    // Asking for just the size of a missing value must fail in the same way as reading it, and not
    // succeed with size 0.
    EXPECT_EQ(RegQueryValueEx(key.get(), u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(setDword(key.get(), u"Black", 4), ERROR_SUCCESS);
    // A data buffer without a size pointer leaves the call no way to know the capacity, so this is
    // a bad parameter and not a short buffer.
    EXPECT_EQ(RegQueryValueEx(key.get(), u"Black", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key.get(), u"Black", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);

    // An overwrite replaces type and size alike.
    ASSERT_EQ(setValue(key.get(), u"Black", REG_SZ, bytesOf(u"four", true)), ERROR_SUCCESS);
    // The value was a 4-byte REG_DWORD and is now a 10-byte REG_SZ, five UTF-16 units with the
    // terminator. A stale type or length would show here.
    const Fetched fetched = queryValue(key.get(), u"Black");
    EXPECT_EQ(fetched.type, DWORD{REG_SZ});
    EXPECT_EQ(fetched.data, bytesOf(u"four", true));

    // The default value answers to a null and to an empty name.
    ASSERT_EQ(RegSetValueEx(key.get(), nullptr, 0, REG_DWORD, dwordBytes(9).data(), 4), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.get(), u"").data, dwordBytes(9));

    // Names match without regard to case, so "black" removes "Black". The second delete and the
    // query then prove that it was the same value and that no other spelling is left.
    EXPECT_EQ(RegDeleteValue(key.get(), u"black"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key.get(), u"Black"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(queryValue(key.get(), u"Black").status, ERROR_FILE_NOT_FOUND);
}

// The limit counts characters without the terminator: 255 is accepted, 256 is refused by set,
// query and delete alike. The refusal is an invalid parameter, not a missing value.
TEST(RegistryValues, ValueNamesOverTwoHundredFiftyFiveCharactersAreRefused)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Names");
    const std::u16string longest(255, u'n');
    const std::u16string tooLong(256, u'n');
    ASSERT_EQ(setDword(key.get(), longest, 1), ERROR_SUCCESS);
    EXPECT_EQ(setDword(key.get(), tooLong, 2), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key.get(), tooLong.c_str(), nullptr, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteValue(key.get(), tooLong.c_str()), ERROR_INVALID_PARAMETER);
    // A long name cut to 255 characters would be the same as longest. The single name here and the
    // data still being 1 show that the refused write neither added a value nor overwrote this one.
    EXPECT_EQ(valueNames(key.get()), std::vector<std::u16string>{longest});
    EXPECT_EQ(queryValue(key.get(), longest).data, dwordBytes(1));
}

TEST(RegistryValues, EnumerationKeepsCreationOrderAcrossOverwriteAndDelete)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Order");
    // Created out of alphabetical order, so that a sorted enumeration would fail the test.
    for (const char16_t* name : {u"c", u"a", u"b"}) {
        ASSERT_EQ(setDword(key.get(), name, 1), ERROR_SUCCESS);
    }
    // "A" finds the existing "a": the data changes, while the value keeps its place and its first
    // spelling.
    ASSERT_EQ(setDword(key.get(), u"A", 2), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(key.get()), (std::vector<std::u16string>{u"c", u"a", u"b"}));
    EXPECT_EQ(queryValue(key.get(), u"a").data, dwordBytes(2));

    // Unlike an overwrite, deleting and creating again gives the value a new place at the end.
    ASSERT_EQ(RegDeleteValue(key.get(), u"a"), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.get(), u"a", 3), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(key.get()), (std::vector<std::u16string>{u"c", u"b", u"a"}));
}

// Programs enumerate by index, usually 0, 1, 2, ...; any other order of
// calls, another key's enumeration in between, or a change in the middle
// must still answer what is at that index now.
TEST(RegistryValues, EnumerationByIndexAnswersWhatIsThereNowInAnyOrderOfCalls)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Walk");
    Key other(HKEY_CURRENT_USER, u"Software\\Walk\\Other");
    for (const char16_t* name : {u"v0", u"v1", u"v2", u"v3", u"v4"}) {
        ASSERT_EQ(setDword(key.get(), name, 1), ERROR_SUCCESS);
    }
    ASSERT_EQ(setDword(other.get(), u"o0", 1), ERROR_SUCCESS);
    // Folds name and result into one string, so a walk can be checked with a single comparison.
    // The capacity of 16 counts the terminator, and names used here must therefore stay within 15
    // units.
    const auto valueAt = [](HKEY h, DWORD index) -> std::u16string {
        WCHAR name[16];
        DWORD length = 16;
        const LONG rc = RegEnumValue(h, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        return rc == ERROR_SUCCESS ? std::u16string(name, length) : rc == ERROR_NO_MORE_ITEMS ? u"end" : u"error";
    };
    struct Call {
        HKEY key;
        DWORD index;
        const char16_t* expected;
    };
    // The order is chosen to upset a remembered position: index 1 twice, a jump from 2 to 4 and
    // back to 3, a call past the end followed by a valid one, and the other key in between.
    const Call walk[] = {
        {key.get(), 0, u"v0"}, {key.get(), 1, u"v1"}, {key.get(), 1, u"v1"}, {other.get(), 0, u"o0"},
        {key.get(), 2, u"v2"}, {key.get(), 4, u"v4"}, {key.get(), 3, u"v3"}, {key.get(), 0, u"v0"},
        {key.get(), 5, u"end"}, {key.get(), 4, u"v4"}, {other.get(), 1, u"end"},
    };
    for (const Call& call : walk) {
        EXPECT_EQ(valueAt(call.key, call.index), call.expected) << "index " << call.index;
    }

    // A change in the middle of a walk moves what follows.
    EXPECT_EQ(valueAt(key.get(), 1), u"v1");
    // The call just before left the walk at index 1. With v1 gone the values are v0, v2, v3, v4,
    // so the same index must now give v2.
    ASSERT_EQ(RegDeleteValue(key.get(), u"v1"), ERROR_SUCCESS);
    EXPECT_EQ(valueAt(key.get(), 1), u"v2");
    EXPECT_EQ(valueAt(key.get(), 2), u"v3");
    // Now v2, v3 and v4 remain, at indexes 0 to 2, and index 3 is past the end.
    ASSERT_EQ(RegDeleteValue(key.get(), u"v0"), ERROR_SUCCESS);
    EXPECT_EQ(valueAt(key.get(), 3), u"end");
    EXPECT_EQ(valueAt(key.get(), 2), u"v4");

    // A value read by the name just enumerated is what the store holds now.
    EXPECT_EQ(valueAt(key.get(), 0), u"v2");
    EXPECT_EQ(queryValue(key.get(), u"v2").data, dwordBytes(1));
    // Written under another spelling right after a read of "v2", so a remembered copy of the old
    // data would be noticed. The enumeration still gives the first spelling.
    ASSERT_EQ(setDword(key.get(), u"V2", 7), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.get(), u"v2").data, dwordBytes(7));
    EXPECT_EQ(valueAt(key.get(), 0), u"v2");
    ASSERT_EQ(RegDeleteValue(key.get(), u"v2"), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.get(), u"v2").status, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setDword(key.get(), u"v2", 2), ERROR_SUCCESS);

    // Subkeys walk the same way.
    for (const char16_t* name : {u"k0", u"k1", u"k2"}) {
        // The child closes at the end of each round, so no key made here is still open when k1 is
        // deleted below.
        Key child(key.get(), name);
        ASSERT_EQ(child.status(), ERROR_SUCCESS);
    }
    EXPECT_EQ(subKeyNames(key.get()), (std::vector<std::u16string>{u"Other", u"k0", u"k1", u"k2"}));
    const auto subKeyAt = [&](DWORD index) -> std::u16string {
        WCHAR name[16];
        DWORD length = 16;
        const LONG rc = RegEnumKeyEx(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        return rc == ERROR_SUCCESS ? std::u16string(name, length) : u"end";
    };
    // Other was created first and holds index 0, so k0 is at 1.
    EXPECT_EQ(subKeyAt(1), u"k0");
    EXPECT_EQ(subKeyAt(2), u"k1");
    ASSERT_EQ(RegDeleteKey(key.get(), u"k1"), ERROR_SUCCESS);
    EXPECT_EQ(subKeyAt(2), u"k2");
    EXPECT_EQ(subKeyAt(3), u"end");
}

TEST(RegistryValues, EnumValueBufferRules)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Enum");
    const std::u16string longest(255, u'n');
    ASSERT_EQ(setValue(key.get(), u"Black", REG_SZ, bytesOf(u"Wave", true)), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key.get(), longest, 7), ERROR_SUCCESS);

    // The length goes in as the capacity with room for the terminator, and comes out on success as
    // the name's length without it. When the call fails it stays as it was: capacity 1 gives back
    // 1, not the 5 or 6 that "Black" needs.
    struct NameCase {
        DWORD index;
        DWORD capacity;
        LONG expected;
        DWORD lengthAfter;
    };
    const NameCase cases[] = {
        {0, 6, ERROR_SUCCESS, 5},       // "Black" and its terminator fit exactly
        {0, 5, ERROR_MORE_DATA, 5},     // no room for the terminator
        {0, 1, ERROR_MORE_DATA, 1},
        {1, 256, ERROR_SUCCESS, 255},
        {1, 255, ERROR_MORE_DATA, 255},
        {2, 256, ERROR_NO_MORE_ITEMS, 256},
        {1000, 256, ERROR_NO_MORE_ITEMS, 256},
    };
    // Filled with question marks so that the terminator check below sees a null the call wrote,
    // not one that was there already.
    std::u16string buffer(256, u'?');
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " capacity " << c.capacity);
        DWORD length = c.capacity;
        EXPECT_EQ(RegEnumValue(key.get(), c.index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr),
                  c.expected);
        EXPECT_EQ(length, c.lengthAfter);
        if (c.expected == ERROR_SUCCESS) {
            EXPECT_EQ(buffer[length], u'\0');
        }
    }

    // Data: null buffer asks the size; a short buffer says how much is needed.
    DWORD length = 256;
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegEnumValue(key.get(), 0, buffer.data(), &length, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    // "Wave" and its terminator are five units of two bytes.
    EXPECT_EQ(size, 10u);
    std::vector<std::uint8_t> data(4);
    size = 4;
    // The length is both input and output and now holds 5 from the call before. Without the reset,
    // "Black" would no longer fit and the name would fail instead of the data.
    length = 256;
    EXPECT_EQ(RegEnumValue(key.get(), 0, buffer.data(), &length, nullptr, nullptr, data.data(), &size),
              ERROR_MORE_DATA);
    // The data size is raised to what is needed, 10, whereas a name length that is too small is
    // left alone.
    EXPECT_EQ(size, 10u);
    data.resize(10);
    length = 256;
    EXPECT_EQ(RegEnumValue(key.get(), 0, buffer.data(), &length, nullptr, nullptr, data.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(data, bytesOf(u"Wave", true));
}

TEST(RegistryValues, QueryInfoKeyCountsAndMaximums)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Info");
    // Starts at 99, so the zeros expected below must have been written by the call.
    DWORD values = 99;
    DWORD subKeys = 99;
    ASSERT_EQ(RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 0u);
    EXPECT_EQ(subKeys, 0u);

    ASSERT_EQ(setDword(key.get(), u"abc", 1), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key.get(), u"ten chars!", REG_BINARY, std::vector<std::uint8_t>(20)), ERROR_SUCCESS);
    // One character outside the basic plane, which takes two UTF-16 units; its data is 4 bytes.
    // Neither beats the maximums set by the value above, 10 units and 20 bytes.
    ASSERT_EQ(setValue(key.get(), u"\U0001D11E", REG_SZ, bytesOf(u"x", true)), ERROR_SUCCESS);
    Key a(key.get(), u"ab");
    Key b(key.get(), u"seven c");
    // A grandchild with a name of 23 units. If it were counted, there would be three subkeys and
    // the longest name would not be the 7 of "seven c".
    Key nested(key.get(), u"ab\\much longer nested name");

    DWORD maxSubKey = 0, maxClass = 9, maxValueName = 0, maxValue = 0, security = 9;
    // The first unit is not null beforehand, so the check for an empty class name proves that the
    // call wrote its terminator.
    WCHAR className[4] = {u'x'};
    DWORD classLength = 4;
    FILETIME time{1, 1};
    ASSERT_EQ(RegQueryInfoKey(key.get(), className, &classLength, nullptr, &subKeys, &maxSubKey, &maxClass, &values,
                              &maxValueName, &maxValue, &security, &time),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u); // only direct children count
    EXPECT_EQ(maxSubKey, 7u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxValueName, 10u);
    EXPECT_EQ(maxValue, 20u);
    EXPECT_EQ(classLength, 0u);
    EXPECT_EQ(className[0], u'\0');

    // Every output is optional, even when none is asked for.
    EXPECT_EQ(RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
}

} // namespace
} // namespace bt::registry::test
