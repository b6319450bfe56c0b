// StoreFaultTests.cpp: a store that cannot be written keeps what it had, and says why once.
#include "platform/registry/DataFolder.h"
#include "platform/registry/Registry.h"
#include "tests/registry/FileSystemFaults.h"
#include "tests/registry/RegistryTestSupport.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace bt::registry::test {
namespace {

// The folder is dereferenced unchecked, so a data folder must be available before a test calls
// this.
std::filesystem::path storeFile()
{
    return *deviceDataFolder() / "registry.db";
}

// The key closes when this returns, so the change is finished before a caller takes its dump.
void writeOld()
{
    Key key(HKEY_CURRENT_USER, u"Software\\Kept");
    setDword(key.get(), u"old", 1);
}

// A sequence the disk fills up in the middle of (its pages spill to the log
// before the end), and room again before its last write: that write must not
// reach the store without the ones before it.
TEST(RegistryStoreFaults, ADiskThatFillsInTheMiddleOfASequenceLeavesTheOldStore)
{
    const bt::test::RecordingHost& host = bt::test::RecordingHost::install();
    installFileSystemFaults(*deviceDataFolder());
    writeOld();
    const std::string before = dumpTree(u"Software");
    Registry::instance().closeStore();

    testing::internal::CaptureStderr();
    Key software(HKEY_CURRENT_USER, u"Software");
    ASSERT_EQ(RegDeleteKey(software.get(), u"Kept"), ERROR_SUCCESS);
    setFileSystemFault(FileSystemFault::DiskFull);
    Key fresh(software.get(), u"Fresh");
    int failed = 0;
    for (int i = 0; i < 400; ++i) {
        const std::u16string name = u"v" + std::u16string(1, static_cast<char16_t>(u'A' + i / 26))
                                    + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        failed += setValue(fresh.get(), name, REG_BINARY, std::vector<std::uint8_t>(8192, 7)) != ERROR_SUCCESS;
    }
    setFileSystemFault(FileSystemFault::None);
    EXPECT_EQ(setDword(fresh.get(), u"last", 1), ERROR_REGISTRY_IO_FAILED);
    fresh.close();
    software.close();
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_GT(failed, 0) << "the disk never filled";
    EXPECT_EQ(told, "brewtick: could not save to the registry store " + storeFile().string() + ": the disk is full\n");
    EXPECT_EQ(host.storeFaults(),
              (std::vector<host::StoreFault>{{host::StoreFault::Action::Save, storeFile().string(), "the disk is full"}}));
    Registry::instance().closeStore();
    EXPECT_EQ(dumpTree(u"Software"), before);

    // The next sequence, with room on the disk, goes through.
    {
        Key again(HKEY_CURRENT_USER, u"Software\\Again");
        EXPECT_EQ(setDword(again.get(), u"v", 1), ERROR_SUCCESS);
    }
    Registry::instance().closeStore();
    EXPECT_EQ(dumpTree(u"Software\\Again"), "Software\\Again : v = 4:01000000\n");
}

// The reason is told at the first write that fails, once, however many follow.
TEST(RegistryStoreFaults, AReadOnlyStoreIsReadAndItsWritesFailWithOneLine)
{
    installFileSystemFaults(*deviceDataFolder());
    struct Case {
        FileSystemFault fault;
        const char* reason;
    };
    for (const Case c : {Case{FileSystemFault::ReadOnlyFile, "the file is read-only"},
                         Case{FileSystemFault::ReadOnlyFolder, "its folder is read-only"}}) {
        SCOPED_TRACE(c.reason);
        writeOld();
        const std::string before = dumpTree(u"Software");
        Registry::instance().closeStore();
        setFileSystemFault(c.fault);

        testing::internal::CaptureStderr();
        EXPECT_EQ(dumpTree(u"Software"), before);
        {
            Key kept(HKEY_CURRENT_USER, u"Software\\Kept");
            EXPECT_EQ(setDword(kept.get(), u"new", 2), ERROR_REGISTRY_IO_FAILED);
            EXPECT_EQ(RegDeleteValue(kept.get(), u"old"), ERROR_REGISTRY_IO_FAILED);
        }
        EXPECT_EQ(setDword(HKEY_CURRENT_USER, u"later", 3), ERROR_REGISTRY_IO_FAILED);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, "brewtick: could not save to the registry store " + storeFile().string() + ": " + c.reason + "\n");

        Registry::instance().closeStore();
        // Reading made nothing beside the store that would outlast it.
        for (const char* sidecar : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(std::filesystem::exists(storeFile().string() + sidecar)) << sidecar;
        }
        setFileSystemFault(FileSystemFault::None);
        EXPECT_EQ(dumpTree(u"Software"), before);
        Registry::instance().closeStore();
    }
}

// A store that cannot be made says why the folder refused it, not what SQLite
// met when it tried to read instead.
TEST(RegistryStoreFaults, AStoreThatCannotBeMadeSaysItsFolderIsReadOnly)
{
    installFileSystemFaults(*deviceDataFolder());
    setFileSystemFault(FileSystemFault::ReadOnlyFolder);
    testing::internal::CaptureStderr();
    EXPECT_EQ(setDword(HKEY_CURRENT_USER, u"v", 1), ERROR_REGISTRY_IO_FAILED);
    const std::string told = testing::internal::GetCapturedStderr();
    setFileSystemFault(FileSystemFault::None);
    EXPECT_EQ(told, "brewtick: could not read the registry store " + storeFile().string() + ": its folder is read-only\n");
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(*deviceDataFolder()), {}),
              std::vector<std::filesystem::path>{});
}

TEST(RegistryStoreFaults, AFolderThatCannotBeMadeIsToldOnce)
{
    // Saved first, because the variable is pointed elsewhere below and must be put back for tests
    // that run later in this process.
    const std::filesystem::path real = *deviceDataFolder();
    // Not even root makes a folder there.
    setenv("BREWTICK_DATA_HOME", "/proc/brewtick-nowhere", 1);
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(setDword(HKEY_CURRENT_USER, u"v", 1), ERROR_REGISTRY_IO_FAILED);
    const std::string told = testing::internal::GetCapturedStderr();
    setenv("BREWTICK_DATA_HOME", real.c_str(), 1);
    // Just the start is compared, which leaves the text inside the parentheses open.
    EXPECT_TRUE(told.starts_with("brewtick: could not read the registry store /proc/brewtick-nowhere/registry.db: "
                                 "its folder cannot be made ("))
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

} // namespace
} // namespace bt::registry::test
