// RegistryKeyTests.cpp: the key wrapper's reads, writes and failure behaviour.
#include "app/RegistryKey.h"

#include <gtest/gtest.h>

#include "tests/app/StoreFixture.h"

using namespace storetest;

namespace {

// Exercises the registry key wrapper from opening to closing, including reads of data whose type
// or size does not match the request. Most values are seeded with the fixture's raw calls and read
// through the wrapper, while written values are also checked in raw form. Reads report trouble by
// returning the caller's fallback, and the other operations by an error code, so the failure test
// checks both.
constexpr WCHAR kPath[] = u"Software\\Test\\Deep\\Key";
// No seeded value reads as this number, so getting it back means that the fallback was used.
constexpr DWORD kDefault = 0xDEADBEEF;

TEST(RegistryKey, CreatesEveryMissingLevelAndClosesOnce)
{
    ASSERT_FALSE(keyExists(u"Software\\Test"));
    CRegistryKey key(HKEY_CURRENT_USER, kPath);
    ASSERT_NE(nullptr, key.m_hKey);
    EXPECT_TRUE(keyExists(kPath));
    EXPECT_EQ(ERROR_SUCCESS, key.WriteDword(u"n", 1));
    key.Close();
    EXPECT_EQ(nullptr, key.m_hKey);
    // Close clears the handle, which makes a second call harmless.
    key.Close();
    // Reopens the path with a new key; the fallback is 0, so 1 can only come from the stored
    // value.
    EXPECT_EQ(1u, CRegistryKey(HKEY_CURRENT_USER, kPath).ReadDword(u"n", 0));
}

TEST(RegistryKey, ReadDwordTakesAnyDataOfAtMostFourBytes)
{
    setDword(kPath, u"dword", 9);
    setString(kPath, u"one char", u"7");
    // With the terminator this is 6 bytes, over the limit of four, so the fallback is returned.
    setString(kPath, u"two chars", u"77");
    const BYTE four[] = {1, 2, 3, 4};
    // Shorter data fills the low bytes and the rest stay zero: 34 12 reads as 0x1234.
    const BYTE two[] = {0x34, 0x12};
    setValue(kPath, u"binary4", REG_BINARY, four, sizeof(four));
    setValue(kPath, u"binary2", REG_BINARY, two, sizeof(two));

    CRegistryKey key(HKEY_CURRENT_USER, kPath);
    const struct {
        LPCWSTR name;
        DWORD expected;
    } cases[] = {
        {u"dword", 9},
        {u"one char", 55},
        {u"two chars", kDefault},
        {u"binary4", 0x04030201},
        {u"binary2", 0x1234},
        {u"missing", kDefault},
    };
    for (const auto& c : cases) {
        // The message identifies a failing case by the length of its name.
        EXPECT_EQ(c.expected, key.ReadDword(c.name, kDefault)) << "value " << std::u16string(c.name).size();
    }
}

TEST(RegistryKey, WriteDwordStoresFourLittleEndianBytes)
{
    {
        // The inner block closes the key before the values are read back through a separate
        // handle.
        CRegistryKey key(HKEY_CURRENT_USER, kPath);
        EXPECT_EQ(ERROR_SUCCESS, key.WriteDword(u"Minutes", 0x01020304));
        EXPECT_EQ(ERROR_SUCCESS, key.WriteDword(u"Negative", static_cast<DWORD>(-2)));
    }
    const auto values = valuesOf(kPath);
    ASSERT_EQ(2u, values.size());
    for (const auto& [name, value] : values) {
        EXPECT_EQ(DWORD(REG_DWORD), value.type);
        // As a DWORD, -2 is 0xFFFFFFFE, stored as FE FF FF FF.
        EXPECT_EQ(dwordBytes(name == u"Minutes" ? 0x01020304 : static_cast<DWORD>(-2)), value.data);
    }
}

TEST(RegistryKey, ReadString)
{
    setString(kPath, u"Wave", u"Alarm1.wav");
    setString(kPath, u"Empty", u"");
    // Data without a terminator is taken whole.
    const WCHAR unterminated[] = {u'a', u'b'};
    setValue(kPath, u"Raw", REG_BINARY, unterminated, sizeof(unterminated));
    // The data is 8 bytes long, but the text ends at the first null, so the y is not returned.
    const WCHAR embedded[] = {u'x', 0, u'y', 0};
    setValue(kPath, u"Embedded", REG_SZ, embedded, sizeof(embedded));

    CRegistryKey key(HKEY_CURRENT_USER, kPath);
    EXPECT_EQ(u"Alarm1.wav", std::u16string(key.ReadString(u"Wave", u"default")));
    // An empty string that exists is a real value and does not trigger the default.
    EXPECT_EQ(u"", std::u16string(key.ReadString(u"Empty", u"default")));
    EXPECT_EQ(u"ab", std::u16string(key.ReadString(u"Raw", u"default")));
    EXPECT_EQ(u"x", std::u16string(key.ReadString(u"Embedded", u"default")));
    EXPECT_EQ(u"default", std::u16string(key.ReadString(u"Missing", u"default")));
}

TEST(RegistryKey, KeyThatFailedToOpenDoesNothing)
{
    // A null parent makes the open fail, leaving the handle null for all the calls below.
    CRegistryKey key(NULL, u"Software\\Nowhere");
    EXPECT_EQ(nullptr, key.m_hKey);
    EXPECT_EQ(kDefault, key.ReadDword(u"x", kDefault));
    EXPECT_EQ(u"fallback", std::u16string(key.ReadString(u"x", u"fallback")));
    EXPECT_NE(ERROR_SUCCESS, key.WriteDword(u"x", 1));
    DWORD count = 77;
    EXPECT_NE(ERROR_SUCCESS, key.CountValues(count));
    // On failure CountValues leaves the caller's variable as it was.
    EXPECT_EQ(77u, count);
    EXPECT_NE(ERROR_SUCCESS, CRegistryKey::DeleteSubKey(key.m_hKey, u"Presets"));
    // Failure passes down: a child opened under the null handle is null too.
    CRegistryKey child(key.m_hKey, u"Child");
    EXPECT_EQ(nullptr, child.m_hKey);
    key.Close();
    key.Close();
    EXPECT_FALSE(keyExists(u"Software\\Nowhere"));
}

TEST(RegistryKey, CountValuesAndDeleteSubKey)
{
    CRegistryKey parent(HKEY_CURRENT_USER, u"Software\\Test");
    {
        CRegistryKey key(parent.m_hKey, u"Sub\\Leaf");
        key.WriteDword(u"a", 1);
        key.WriteDword(u"b", 2);
        DWORD count = 0;
        EXPECT_EQ(ERROR_SUCCESS, key.CountValues(count));
        EXPECT_EQ(2u, count);
    }
    // Sub still contains Leaf with two values, so this only succeeds if the whole subtree is
    // deleted. The block above has already closed the handle to Leaf.
    EXPECT_EQ(ERROR_SUCCESS, CRegistryKey::DeleteSubKey(parent.m_hKey, u"Sub"));
    EXPECT_FALSE(keyExists(u"Software\\Test\\Sub\\Leaf"));
    EXPECT_FALSE(keyExists(u"Software\\Test\\Sub"));
}

} // namespace
