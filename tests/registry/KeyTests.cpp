// KeyTests.cpp: nested create and open, paths, subkey order, deletion, and bad handles.
#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace bt::registry::test {
namespace {

// Returns the raw status and handle. Unlike the Key helper, it creates nothing, and the caller
// must close the handle.
LONG openKey(HKEY parent, const char16_t* path, HKEY& result)
{
    return RegOpenKeyEx(parent, path, 0, KEY_ALL_ACCESS, &result);
}

TEST(RegistryKeys, CreateMakesEveryMissingLevelAndReportsDisposition)
{
    HKEY probe = nullptr;
    // Proves the path is absent at the start, so the disposition checked below means something. A
    // failed open leaves the handle null.
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Halverin", probe), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(probe, nullptr);
    {
        // One call has to create four levels.
        Key deep(HKEY_CURRENT_USER, u"Software\\Halverin\\Corvanta\\Presets");
        ASSERT_EQ(deep.status(), ERROR_SUCCESS);
        EXPECT_EQ(deep.disposition(), DWORD{REG_CREATED_NEW_KEY});
        // Names match without regard to case, and a single trailing backslash is accepted.
        Key again(HKEY_CURRENT_USER, u"software\\HALVERIN\\corvanta\\presets\\");
        EXPECT_EQ(again.disposition(), DWORD{REG_OPENED_EXISTING_KEY});
        ASSERT_EQ(setDword(deep.get(), u"Black", 4), ERROR_SUCCESS);
        // Written through one handle and read through the other: both stand for the same key.
        EXPECT_EQ(queryValue(again.get(), u"Black").data, dwordBytes(4));
    }
    Key middle(HKEY_CURRENT_USER, u"Software\\Halverin");
    // Existing already, because the deep create made this level on its way down.
    EXPECT_EQ(middle.disposition(), DWORD{REG_OPENED_EXISTING_KEY});
    // The spelling used at creation is kept, although the path was later opened in lower case.
    EXPECT_EQ(subKeyNames(middle.get()), std::vector<std::u16string>{u"Corvanta"});

    // Opening relative to an open key, and an empty path for the key itself.
    HKEY relative = nullptr;
    ASSERT_EQ(openKey(middle.get(), u"Corvanta\\Presets", relative), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(relative, u"Black").data, dwordBytes(4));
    HKEY self = nullptr;
    ASSERT_EQ(openKey(relative, nullptr, self), ERROR_SUCCESS);
    // Opening a key again gives a handle of its own, which needs its own close. Closing it must
    // leave the first one usable, as the loop below relies on.
    EXPECT_NE(self, relative);
    EXPECT_EQ(queryValue(self, u"Black").data, dwordBytes(4));
    EXPECT_EQ(RegCloseKey(self), ERROR_SUCCESS);

    // Creating with a null or empty subkey opens the key itself, and creates nothing.
    for (const char16_t* none : {static_cast<const char16_t*>(nullptr), u""}) {
        SCOPED_TRACE(none == nullptr ? "null subkey" : "empty subkey");
        HKEY same = nullptr;
        // Zero is neither of the two dispositions, so a call that never set it would fail the
        // check.
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyEx(relative, none, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &same, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, DWORD{REG_OPENED_EXISTING_KEY});
        EXPECT_NE(same, relative);
        EXPECT_EQ(queryValue(same, u"Black").data, dwordBytes(4));
        // An empty name must not turn into a nameless child.
        EXPECT_TRUE(subKeyNames(same).empty());
        EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
    }
    EXPECT_EQ(RegCloseKey(relative), ERROR_SUCCESS);
}

TEST(RegistryKeys, MalformedPathsAreRejectedWithoutCreatingAnything)
{
    // A single name may have 255 characters. This one has 256, and the longest allowed is tried at
    // the end of the test.
    const std::u16string tooLong = u"Software\\" + std::u16string(256, u'k');
    // Covers a leading backslash, an empty name in the middle and two trailing backslashes. One
    // trailing backslash is valid, as the test above shows.
    for (const std::u16string& path : {std::u16string(u"\\Software"), std::u16string(u"Software\\\\Bad"),
                                       std::u16string(u"Software\\Bad\\\\"), tooLong}) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, &disposition),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(key, nullptr);
    }
    // Even the valid first part, Software, must not be left behind, so a path has to be checked in
    // full before a level is created.
    EXPECT_EQ(dumpTree(u"Software"), "<missing>");
    Key longest(HKEY_CURRENT_USER, u"Software\\" + std::u16string(255, u'k'));
    EXPECT_EQ(longest.status(), ERROR_SUCCESS);
}

TEST(RegistryKeys, SubkeysEnumerateInCreationOrder)
{
    Key parent(HKEY_CURRENT_USER, u"Software\\Keys");
    // Neither ascending nor descending, so an enumeration sorted by name would be noticed.
    for (const char16_t* name : {u"z", u"m", u"q"}) {
        Key child(parent.get(), name);
        ASSERT_EQ(child.status(), ERROR_SUCCESS);
    }
    EXPECT_EQ(subKeyNames(parent.get()), (std::vector<std::u16string>{u"z", u"m", u"q"}));
    ASSERT_EQ(RegDeleteKey(parent.get(), u"m"), ERROR_SUCCESS);
    // A recreated key goes to the end instead of its old place, and takes the new spelling.
    Key recreated(parent.get(), u"M");
    EXPECT_EQ(subKeyNames(parent.get()), (std::vector<std::u16string>{u"z", u"q", u"M"}));

    // Room for a one-letter name and its terminator.
    WCHAR name[2];
    DWORD length = 2;
    EXPECT_EQ(RegEnumKeyEx(parent.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The length goes in counting the terminator and comes out without it: 2 in, 1 out. It must be
    // set again before the next call.
    EXPECT_EQ(length, 1u);
    // One character has no room for the terminator, so the name does not fit.
    length = 1;
    EXPECT_EQ(RegEnumKeyEx(parent.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 2;
    // Three keys have indexes 0 to 2, so 3 is the first past the end.
    EXPECT_EQ(RegEnumKeyEx(parent.get(), 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST(RegistryKeys, DeleteRemovesTheWholeSubtree)
{
    {
        // Three levels lie below the key to be deleted or at it, with values at different depths.
        // The sibling shows where the deletion must stop.
        Key deep(HKEY_CURRENT_USER, u"Software\\Tree\\Presets\\Deep\\Deeper");
        ASSERT_EQ(setDword(deep.get(), u"leaf", 1), ERROR_SUCCESS);
        Key presets(HKEY_CURRENT_USER, u"Software\\Tree\\Presets");
        ASSERT_EQ(setDword(presets.get(), u"Black", 4), ERROR_SUCCESS);
        Key sibling(HKEY_CURRENT_USER, u"Software\\Tree\\Sibling");
        ASSERT_EQ(setDword(sibling.get(), u"kept", 1), ERROR_SUCCESS);
    }
    Key tree(HKEY_CURRENT_USER, u"Software\\Tree");
    // Deleted under another spelling, so the next call, with the original one, finds nothing.
    EXPECT_EQ(RegDeleteKey(tree.get(), u"presets"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(tree.get(), u"Presets"), ERROR_FILE_NOT_FOUND);
    // A missing parent is reported just like a missing key.
    EXPECT_EQ(RegDeleteKey(tree.get(), u"Nowhere\\Presets"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(dumpTree(u"Software\\Tree"), "Software\\Tree\\Sibling\nSoftware\\Tree\\Sibling : kept = 4:01000000\n");

    // Recreating the path gives fresh, empty keys: nothing of the old subtree survives.
    Key recreated(HKEY_CURRENT_USER, u"Software\\Tree\\Presets\\Deep\\Deeper");
    // Created, not opened: the deep levels went with their parent.
    EXPECT_EQ(recreated.disposition(), DWORD{REG_CREATED_NEW_KEY});
    EXPECT_TRUE(valueNames(recreated.get()).empty());
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Tree\\Sibling"), ERROR_SUCCESS);
}

TEST(RegistryKeys, HandleToADeletedKeyFailsUntilClosed)
{
    Key inner(HKEY_CURRENT_USER, u"Software\\Doomed\\Inner");
    ASSERT_EQ(setDword(inner.get(), u"x", 1), ERROR_SUCCESS);
    // Deletes the parent, while the open handle belongs to the child: a handle has to notice the
    // loss of a key above it too.
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Doomed"), ERROR_SUCCESS);
    // Same path again: the old handle must not pick up the new key.
    Key reborn(HKEY_CURRENT_USER, u"Software\\Doomed\\Inner");
    ASSERT_EQ(reborn.status(), ERROR_SUCCESS);

    // Copied now, so that the same handle can be tried again after inner has closed it.
    HKEY h = inner.get();
    // The buffers and sizes below are valid, which leaves the deleted key as the reason for each
    // failure.
    DWORD size = 4;
    DWORD count = 0;
    WCHAR name[8];
    DWORD length = 8;
    HKEY child = nullptr;
    // The same name as before: the write must neither succeed nor land in the new key at that
    // path, which is checked below.
    EXPECT_EQ(setDword(h, u"x", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueEx(h, u"x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValue(h, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKey(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyEx(h, u"c", 0, nullptr, 0, 0, nullptr, &child, nullptr), ERROR_KEY_DELETED);
    EXPECT_TRUE(valueNames(reborn.get()).empty());
    // Closing is the one call that still works on a deleted key. It frees the handle, so a second
    // close finds it invalid.
    EXPECT_EQ(inner.close(), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
}

TEST(RegistryKeys, BadHandlesFailCleanly)
{
    HKEY closed = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Closed", 0, nullptr, 0, 0, nullptr, &closed, nullptr),
              ERROR_SUCCESS);
    // The variable keeps the stale handle for the table below. The key itself stays in the store.
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);

    struct HandleCase {
        const char* label;
        HKEY handle;
        LONG expected;
    };
    // The other predefined roots are recognised but refused, which gives a different error from
    // handles that mean nothing.
    const HandleCase handles[] = {
        {"closed", closed, ERROR_INVALID_HANDLE},
        {"null", nullptr, ERROR_INVALID_HANDLE},
        {"made up", reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234)), ERROR_INVALID_HANDLE},
        {"other root", HKEY_LOCAL_MACHINE, ERROR_ACCESS_DENIED},
        {"classes root", HKEY_CLASSES_ROOT, ERROR_ACCESS_DENIED},
    };
    // Ten calls against five handles make 50 combinations. The arguments are otherwise plausible,
    // so the handle decides the result.
    const std::vector<std::pair<const char*, std::function<LONG(HKEY)>>> calls = {
        {"create", [](HKEY h) { HKEY r; return RegCreateKeyEx(h, u"a", 0, nullptr, 0, 0, nullptr, &r, nullptr); }},
        {"open", [](HKEY h) { HKEY r; return RegOpenKeyEx(h, u"", 0, 0, &r); }},
        {"set", [](HKEY h) { return setDword(h, u"v", 1); }},
        {"query", [](HKEY h) { DWORD s = 0; return RegQueryValueEx(h, u"v", nullptr, nullptr, nullptr, &s); }},
        {"enum value", [](HKEY h) { WCHAR n[4]; DWORD l = 4; return RegEnumValue(h, 0, n, &l, nullptr, nullptr, nullptr, nullptr); }},
        {"enum key", [](HKEY h) { WCHAR n[4]; DWORD l = 4; return RegEnumKeyEx(h, 0, n, &l, nullptr, nullptr, nullptr, nullptr); }},
        {"info", [](HKEY h) { return RegQueryInfoKey(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"delete value", [](HKEY h) { return RegDeleteValue(h, u"v"); }},
        {"delete key", [](HKEY h) { return RegDeleteKey(h, u"a"); }},
        {"close", [](HKEY h) { return RegCloseKey(h); }},
    };
    for (const HandleCase& handle : handles) {
        for (const auto& [label, call] : calls) {
            // Names the pair in a failure message, since the loops share a single check.
            SCOPED_TRACE(testing::Message() << handle.label << " handle, " << label);
            EXPECT_EQ(call(handle.handle), handle.expected);
        }
    }
    // The key made at the start is all there is: no create, set or delete with a bad handle
    // reached the store.
    EXPECT_EQ(dumpTree(u"Software"), "Software\\Closed\n");
}

} // namespace
} // namespace bt::registry::test
