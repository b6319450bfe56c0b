// ResourceApiTests.cpp: the API's module handles, resource lookup and the
// LoadString buffer rules, with their last-error codes.
#include "tests/resources/ResourceFixtures.h"

#include "res/resource.h"
#include <windows.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using bt::res::ResourceModule;

// Exercises the Win32-style resource calls and the last-error codes they leave. A lookup runs from
// module handle through FindResource and LoadResource to LockResource, with SizeofResource taking
// the same module and resource handle. The program's own module serves as the normal case, and the
// fixture image is opened as a second module to show that handles do not cross over. The last
// error persists between calls, so where an exact code matters it has to be read before another
// call can replace it.
TEST(ResourceApi, ModuleHandles)
{
    const HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandle(nullptr), program);
    EXPECT_EQ(program, bt::res::programModule().handle());
    EXPECT_EQ(GetModuleHandle(u"coredll.dll"), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

TEST(ResourceApi, FindLoadLockSize)
{
    const HMODULE program = GetModuleHandle(nullptr);
    // The form "#132" means the integer id 132, and text names match in either case. The
    // accelerator table holds nine entries of eight bytes, 72 in all.
    const struct {
        LPCWSTR name;
        LPCWSTR type;
        DWORD size;  // 0: just present
    } found[] = {
        {MAKEINTRESOURCE(IDB_TEA), RT_BITMAP, 0},
        {u"#132", RT_BITMAP, 0},
        {u"HI_RES_AWARE", u"CEUX", 2},
        {u"hi_res_aware", u"ceux", 2},
        {MAKEINTRESOURCE(IDR_MAINFRAME), RT_ACCELERATOR, 9 * 8},
    };
    for (const auto& c : found) {
        // A null module stands for the program itself, so both handles must give the same outcome
        // at every step.
        for (HMODULE module : {program, static_cast<HMODULE>(nullptr)}) {
            const HRSRC info = FindResource(module, c.name, c.type);
            ASSERT_NE(info, nullptr);
            const HGLOBAL data = LoadResource(module, info);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(LockResource(data), data);
            const DWORD size = SizeofResource(module, info);
            EXPECT_GT(size, 0u);
            if (c.size != 0) {
                EXPECT_EQ(size, c.size);
            }
        }
    }
    const HRSRC bitmap = FindResource(program, MAKEINTRESOURCE(IDB_TEA), RT_BITMAP);
    // The data is the DIB: its header names the picture's size.
    const auto* header = static_cast<const unsigned char*>(LockResource(LoadResource(program, bitmap)));
    int32_t width = 0;
    // The width follows the header's own four-byte size field. Copying it out avoids assuming that
    // the resource data is aligned for an int32_t.
    std::memcpy(&width, header + 4, sizeof(width));
    EXPECT_EQ(width, 118);

    // The error tells which level failed: a type with no entries gives the type code even if the
    // name exists elsewhere. "HI_RES" is only the start of a real name and must not match.
    const struct {
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    } missing[] = {
        {MAKEINTRESOURCE(999), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {u"#999", RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
        {u"HI_RES", u"CEUX", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(IDB_TEA), RT_RCDATA, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {u"HI_RES_AWARE", u"CEUX2", ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : missing) {
        // Cleared on each pass so that the code left by the previous row cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(FindResource(program, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(ResourceApi, ForeignAndBogusHandlesFailCleanly)
{
    const HMODULE program = GetModuleHandle(nullptr);
    // The module is kept in a local because its handle must stay live for the lookup and the
    // cross-module calls below.
    const auto fixture = ResourceModule::open(bt::res::test::fixtureImage());
    ASSERT_NE(fixture, nullptr);
    const HRSRC fromFixture = FindResource(fixture->handle(), MAKEINTRESOURCE(9), RT_MENU);
    ASSERT_NE(fromFixture, nullptr);
    // A resource handle of one module means nothing to another.
    SetLastError(0);
    EXPECT_EQ(LoadResource(program, fromFixture), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(program, fromFixture), 0u);

    int local = 0;
    // The address of a local is a readable pointer that is not a module, so it must be refused for
    // not being a known handle.
    const auto bogus = reinterpret_cast<HMODULE>(&local);
    WCHAR buffer[8] = {u'x'};
    EXPECT_EQ(FindResource(bogus, MAKEINTRESOURCE(IDB_TEA), RT_BITMAP), nullptr);
    EXPECT_EQ(LoadString(bogus, IDS_HIDE, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LoadResource(program, reinterpret_cast<HRSRC>(&local)), nullptr);

    // A closed module's handle is no longer live.
    const HMODULE closed = ResourceModule::open(bt::res::test::fixtureImage())->handle();
    // Nothing kept the module returned by open(), so it was gone by the end of the statement above
    // and only the handle's value is left.
    EXPECT_EQ(FindResource(closed, MAKEINTRESOURCE(9), RT_MENU), nullptr);
}

TEST(ResourceApi, LoadStringBufferRules)
{
    const HINSTANCE program = GetModuleHandle(nullptr);
    // A marker absent from the expected text, so any write beyond the terminator shows.
    constexpr WCHAR kUntouched = u'#';
    // The text has 4 characters and needs 5 places. A size of 5 just fits, 4 cuts it to "Hid", and
    // 1 leaves room for the terminator alone.
    const struct {
        int cch;
        int length;
        const char16_t* text;
    } cases[] = {
        {16, 4, u"Hide"},
        {5, 4, u"Hide"},
        {4, 3, u"Hid"},  // at most cch - 1 characters and the terminator
        {2, 1, u"H"},
        {1, 0, u""},
    };
    for (const auto& c : cases) {
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), kUntouched);
        EXPECT_EQ(LoadString(program, IDS_HIDE, buffer, c.cch), c.length) << "cch " << c.cch;
        EXPECT_EQ(std::u16string(buffer), c.text) << "cch " << c.cch;
        // Starts just past the terminator: with a size of 4 the length is 3, so index 3 holds the
        // zero and 4 to 15 must be unchanged.
        for (int i = c.length + 1; i < 16; ++i) {
            EXPECT_EQ(buffer[i], kUntouched) << "cch " << c.cch << " wrote at " << i;
        }
    }
}

TEST(ResourceApi, LoadStringReadOnlyPointerForm)
{
    const WCHAR* text = nullptr;
    // A size of zero changes the meaning of the buffer argument: it receives a pointer to the
    // stored text instead of a copy.
    const int length = LoadString(GetModuleHandle(nullptr), IDS_NOTIFY_TITLE, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 21);
    ASSERT_NE(text, nullptr);
    // Stored strings are counted and need no terminator, so the returned length sets the end.
    EXPECT_EQ(std::u16string(text, static_cast<size_t>(length)), u"Brewtick Notification");
}

TEST(ResourceApi, LoadStringMissing)
{
    const HINSTANCE program = GetModuleHandle(nullptr);
    for (UINT id : {0u, 127u, 142u, 60000u, 0xFFFFFFFFu}) {
        WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
        SetLastError(0);
        EXPECT_EQ(LoadString(program, id, buffer, 4), 0) << id;
        EXPECT_EQ(buffer[0], 0) << id;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << id;
    }
    SetLastError(0);
    EXPECT_EQ(LoadString(program, IDS_HIDE, nullptr, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ResourceApi, FirstUseFromManyThreadsAtOnce)
{
    // The program's module is built on first use, which the countdown thread and
    // the user-interface thread may reach together.
    std::vector<int> lengths(4, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < lengths.size(); ++i) {
        threads.emplace_back([&lengths, i] {
            WCHAR buffer[32];
            lengths[i] = LoadString(nullptr, IDS_TEA_READY, buffer, 32);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The elements are read only after every join. The text has 18 characters, which fits the
    // 32-character buffers uncut.
    EXPECT_EQ(lengths, std::vector<int>(4, 18));
}

}  // namespace
