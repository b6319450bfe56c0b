// PersistenceTests.cpp: what survives a restart, when changes commit, threads, and where the store lives.
#include "platform/registry/DataFolder.h"
#include "platform/registry/Registry.h"
#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <future>
#include <filesystem>
#include <optional>
#include <thread>

namespace bt::registry::test {
namespace {

void restart()
{
    Registry::instance().closeStore();
}

TEST(RegistryPersistence, ClosedKeysSurviveARestartInOrder)
{
    {
        Key presets(HKEY_CURRENT_USER, u"Software\\Halverin\\Corvanta\\Presets");
        ASSERT_EQ(setDword(presets.get(), u"Oolong", 3), ERROR_SUCCESS);
        ASSERT_EQ(setDword(presets.get(), u"Black", 4), ERROR_SUCCESS);
        ASSERT_EQ(setValue(presets.get(), u"Note", REG_SZ, bytesOf(u"\u00C4 \U0001D11E", true)), ERROR_SUCCESS);
        Key later(HKEY_CURRENT_USER, u"Software\\Halverin\\Corvanta\\Later");
    }
    const std::string before = dumpTree(u"Software");
    restart();
    EXPECT_EQ(dumpTree(u"Software"), before);
    EXPECT_TRUE(std::filesystem::exists(*deviceDataFolder() / "registry.db"));
}

TEST(RegistryPersistence, AKillBeforeTheSequenceEndsDropsAllOfIt)
{
    {
        Key outer(HKEY_CURRENT_USER, u"Software\\Txn");
        ASSERT_EQ(setDword(outer.get(), u"committed", 1), ERROR_SUCCESS);
    }
    Key outer(HKEY_CURRENT_USER, u"Software\\Txn");
    {
        Key inner(outer.get(), u"Inner");
        ASSERT_EQ(setDword(inner.get(), u"pending", 2), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegDeleteValue(outer.get(), u"committed"), ERROR_SUCCESS);
    // outer is still open and this thread has not waited: a kill now drops every
    // change made since it opened.
    restart();
    EXPECT_EQ(dumpTree(u"Software\\Txn"), "Software\\Txn : committed = 4:01000000\n");
    EXPECT_EQ(outer.close(), ERROR_INVALID_HANDLE);
}

// A platform thread, so that its waits are the platform's.
class Writer {
public:
    explicit Writer(std::function<void()> body) : m_body(std::move(body))
    {
        m_thread = CreateThread(nullptr, 0, &Writer::run, this, 0, nullptr);
    }
    ~Writer()
    {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }

private:
    static DWORD run(LPVOID self)
    {
        static_cast<Writer*>(self)->m_body();
        return 0;
    }
    std::function<void()> m_body;
    HANDLE m_thread = nullptr;
};

TEST(RegistryPersistence, AWaitCommitsOnceNoOtherThreadIsMidSequence)
{
    // The writer waits on the platform once (Sleep), says so, then waits with its
    // key open. This thread waits only by standard means, which are no platform waits.
    const HANDLE resume = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    const auto runWriter = [&](std::u16string_view name) {
        std::promise<void> paused;
        Writer writer([&] {
            Key key(HKEY_CURRENT_USER, u"Software\\Waits");
            setDword(key.get(), name, 1);
            Sleep(0);
            paused.set_value();
            WaitForSingleObject(resume, INFINITE);
        });
        paused.get_future().wait();
        restart();
        SetEvent(resume);
    };

    // This thread is in the middle of a sequence (its key open, no wait yet): the
    // writer's wait must not commit half of it.
    Key mine(HKEY_CURRENT_USER, u"Software\\Mine");
    ASSERT_EQ(setDword(mine.get(), u"half", 1), ERROR_SUCCESS);
    runWriter(u"first");
    EXPECT_EQ(dumpTree(u"Software"), "<missing>");

    // Alone in it, the writer's wait commits its write, though its key stays open.
    ResetEvent(resume);
    runWriter(u"second");
    EXPECT_EQ(dumpTree(u"Software"), "Software\\Waits\nSoftware\\Waits : second = 4:01000000\n");
    CloseHandle(resume);
}

TEST(RegistryPersistence, CallsWithoutOpenKeysCommitAtOnce)
{
    ASSERT_EQ(setDword(HKEY_CURRENT_USER, u"root value", 5), ERROR_SUCCESS);
    {
        Key doomed(HKEY_CURRENT_USER, u"Doomed\\Child");
    }
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Doomed"), ERROR_SUCCESS);
    restart();
    EXPECT_EQ(queryValue(HKEY_CURRENT_USER, u"root value").data, dwordBytes(5));
    EXPECT_TRUE(subKeyNames(HKEY_CURRENT_USER).empty());
}

TEST(RegistryPersistence, KeysUsedFromSeveralThreadsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kValues = 100;
    Key held(HKEY_CURRENT_USER, u"Software\\Threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kValues; ++i) {
                // Each round opens and closes, so the open count goes up and down across threads.
                Key key(HKEY_CURRENT_USER, u"Software\\Threads\\T" + std::u16string(1, static_cast<char16_t>(u'0' + t)));
                setDword(key.get(), u"v" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                        std::u16string(1, static_cast<char16_t>(u'a' + i / 26)),
                         static_cast<DWORD>(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    held.close();
    restart();
    for (int t = 0; t < kThreads; ++t) {
        Key key(HKEY_CURRENT_USER, u"Software\\Threads\\T" + std::u16string(1, static_cast<char16_t>(u'0' + t)));
        EXPECT_EQ(valueNames(key.get()).size(), std::size_t{kValues});
    }
}

TEST(RegistryPersistence, DataFolderFollowsTheEnvironment)
{
    const std::filesystem::path base = *deviceDataFolder();
    struct EnvCase {
        const char* label;
        std::optional<std::string> own, xdg, home;
        std::optional<std::filesystem::path> expected;
    };
    const std::string root = (base / "env").string();
    const EnvCase cases[] = {
        {"own setting wins", root + "/own/a", root + "/xdg", root + "/home", root + "/own/a"},
        {"XDG data home", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/brewtick"},
        {"empty own setting is unset", std::string(), root + "/xdg", root + "/home", root + "/xdg/brewtick"},
        {"relative XDG ignored", std::nullopt, std::string("relative"), root + "/home",
         root + "/home/.local/share/brewtick"},
        {"home fallback", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/brewtick"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    const auto put = [](const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.label);
        put("BREWTICK_DATA_HOME", c.own);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        const auto folder = deviceDataFolder();
        EXPECT_EQ(folder, c.expected);
        if (c.expected) {
            EXPECT_TRUE(std::filesystem::is_directory(*c.expected));
        }
    }
    setenv("BREWTICK_DATA_HOME", base.c_str(), 1);
}

} // namespace
} // namespace bt::registry::test
