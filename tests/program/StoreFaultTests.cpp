// StoreFaultTests.cpp: a store that cannot be opened or written, as the user meets it:
// what the screen shows, the one line on stderr, the notice the desktop is given, and
// what the store holds afterwards. The faults are the file system's own errors, made
// by SQLite's system-call hook, so they hold for a test run as root.
#include "platform/registry/Registry.h"
#include "tests/program/DialogFixture.h"
#include "tests/registry/FileSystemFaults.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

namespace bt::test {
namespace {

namespace fs = std::filesystem;
using registry::test::FileSystemFault;
using Action = host::StoreFault::Action;

const std::vector<StoredPreset> kStored = {{u"Green", 3}, {u"Oolong", 6}};

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramStoreFaults : public DialogTest {
protected:
    void SetUp() override
    {
        registry::test::installFileSystemFaults(folder());
        seedPresets(kStored);
        // The program opens the store as a new process would.
        registry::Registry::instance().closeStore();
        testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        registry::test::setFileSystemFault(FileSystemFault::None);
        if (!m_told) {
            testing::internal::GetCapturedStderr();
        }
    }

    void beforeStart() override
    {
        if (m_beforeStart) {
            m_beforeStart();
        }
    }
    std::function<void()> m_beforeStart;

    static fs::path folder() { return std::getenv("BREWTICK_DATA_HOME"); }
    static fs::path file() { return folder() / "registry.db"; }

    // Adds a preset in the Presets dialog and confirms it with OK, which saves.
    void addPreset(const std::u16string& name)
    {
        openPresets();
        newPreset();
        driver().text(name);
        driver().key(VK_RETURN);
        ok();
    }

    // Ends the program as its window's close button does; then what stderr said.
    std::string closeAndTell()
    {
        EXPECT_EQ(0, run().close());
        m_told = true;
        return testing::internal::GetCapturedStderr();
    }

    std::vector<host::StoreFault> told() { return host().storeFaults(); }
    static host::StoreFault fault(Action action, const std::string& reason)
    {
        return {action, file().string(), reason};
    }
    static std::string line(const host::StoreFault& fault)
    {
        return std::string("brewtick: could not ") + (fault.action == Action::Save ? "save to" : "read") +
               " the registry store " + fault.file + ": " + fault.reason + "\n";
    }

    // The presets the store holds, as the next run finds them with the fault gone.
    std::vector<StoredPreset> storedAfterwards()
    {
        registry::test::setFileSystemFault(FileSystemFault::None);
        registry::Registry::instance().closeStore();
        return readStore().presets;
    }

private:
    bool m_told = false;
};

// A store that can be read but not written: what it holds loads, and the save after
// OK tells why it cannot keep the change, once (the exit's save fails alike).
struct Unwritable {
    const char* name;
    FileSystemFault fault;
    bool fromTheStart;  // else the fault comes while the program runs
    const char* reason;
};

void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.name; }

class ProgramUnwritableStore : public ProgramStoreFaults, public testing::WithParamInterface<Unwritable> {};

TEST_P(ProgramUnwritableStore, LoadsWhatItHoldsAndTellsOnceThatItCannotSave)
{
    const Unwritable& c = GetParam();
    if (c.fromTheStart) {
        registry::test::setFileSystemFault(c.fault);
    }
    startProgram();
    EXPECT_EQ((std::vector<std::u16string>{u"Green", u"Oolong"}), chooser());
    EXPECT_TRUE(told().empty());
    registry::test::setFileSystemFault(c.fault);

    addPreset(u"Sencha");
    EXPECT_EQ((std::vector<std::u16string>{u"Green", u"Oolong", u"Sencha"}), chooser());
    const host::StoreFault expected = fault(Action::Save, c.reason);
    EXPECT_EQ(std::vector<host::StoreFault>{expected}, told());

    EXPECT_EQ(line(expected), closeAndTell());
    EXPECT_EQ(std::vector<host::StoreFault>{expected}, told());
    EXPECT_EQ(kStored, storedAfterwards());
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramUnwritableStore,
                         testing::Values(Unwritable{"ReadOnlyFile", FileSystemFault::ReadOnlyFile, true,
                                                    "the file is read-only"},
                                         Unwritable{"ReadOnlyFolder", FileSystemFault::ReadOnlyFolder, true,
                                                    "its folder is read-only"},
                                         Unwritable{"FullDiskAtStart", FileSystemFault::DiskFull, true,
                                                    "the disk is full"},
                                         Unwritable{"DiskFillsWhileRunning", FileSystemFault::DiskFull, false,
                                                    "the disk is full"}),
                         [](const testing::TestParamInfo<Unwritable>& info) { return info.param.name; });

// Another program holds the store's lock until the program's start has met it: the
// presets cannot be read, so only the default shows; at exit what the store holds
// stays, and the default that stood in for it is not added.
TEST_F(ProgramStoreFaults, ABusyStoreAtTheStartLosesNothing)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file().c_str(), &other));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    std::once_flag once;
    const auto release = [&] {
        std::call_once(once, [&] {
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
    };
    m_beforeStart = [&] { host().onStoreFault([&](const host::StoreFault&) { release(); }); };
    startProgram();
    release();  // also when no fault was told
    EXPECT_EQ(std::vector<std::u16string>{u"Black"}, chooser());
    const host::StoreFault expected = fault(Action::Read, "another program is using it");
    EXPECT_EQ(std::vector<host::StoreFault>{expected}, told());

    EXPECT_EQ(line(expected), closeAndTell());
    EXPECT_EQ(kStored, storedAfterwards());
}

// registry.db is no file SQLite may open: nothing loads, nothing is written there or
// beside what it leads to, and the reason is told once for the whole run.
TEST_F(ProgramStoreFaults, AFolderInThePlaceOfTheStoreIsLeftAlone)
{
    fs::remove(file());
    fs::create_directory(file());
    std::ofstream(file() / "kept") << "mine";
    startProgram();
    EXPECT_EQ(std::vector<std::u16string>{u"Black"}, chooser());
    addPreset(u"Sencha");
    const host::StoreFault expected = fault(Action::Read, "it is a folder, not a file");
    EXPECT_EQ(line(expected), closeAndTell());
    EXPECT_EQ(std::vector<host::StoreFault>{expected}, told());
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(file()), fs::directory_iterator()));
    EXPECT_EQ("mine", readBytes(file() / "kept"));
}

// The link leads to another store (which following it would load and change) or
// to a device (where SQLite, run as root, would put its journal beside it).
class ProgramLinkedStore : public ProgramStoreFaults, public testing::WithParamInterface<const char*> {};

TEST_P(ProgramLinkedStore, IsNotFollowed)
{
    const fs::path elsewhere = folder() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::rename(file(), elsewhere / "target.db");
    const std::string stored = readBytes(elsewhere / "target.db");
    const fs::path target = std::string(GetParam()) == "AnotherStore" ? elsewhere / "target.db" : "/dev/null";
    fs::create_symlink(target, file());
    const auto sidecars = [&] {
        int found = 0;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            found += fs::exists(target.string() + suffix) ? 1 : 0;
        }
        return found;
    };
    ASSERT_EQ(0, sidecars());

    startProgram();
    EXPECT_EQ(std::vector<std::u16string>{u"Black"}, chooser());
    addPreset(u"Sencha");
    const host::StoreFault expected = fault(Action::Read, "it is a symbolic link, which is not followed");
    EXPECT_EQ(line(expected), closeAndTell());
    EXPECT_EQ(std::vector<host::StoreFault>{expected}, told());
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(0, sidecars());
    EXPECT_EQ(stored, readBytes(elsewhere / "target.db"));
}

INSTANTIATE_TEST_SUITE_P(Targets, ProgramLinkedStore, testing::Values("AnotherStore", "ADevice"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace bt::test
