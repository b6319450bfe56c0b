// CorruptStoreTests.cpp: a store file that is not a valid store is kept aside and replaced.
#include "platform/registry/DataFolder.h"
#include "platform/registry/Registry.h"
#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bt::registry::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so results can be compared with ==. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller reopens the store.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names the set-aside stores in sorted order, because a directory iterator promises none. The -wal
// and -shm companions are skipped so that one broken store counts once, however many files were
// moved with it.
std::vector<fs::path> asideFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("registry.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A real store cut short: the header survives, the pages it promises do not.
std::string truncatedStore(const fs::path& file)
{
    {
        // The inner block closes the key before closeStore below.
        Key key(HKEY_CURRENT_USER, u"Software\\Before");
        // The digit and letter keep the 200 names distinct: i = 0 gives v0A and i = 199 gives v9T.
        // At 100 bytes each they put 20,000 bytes of data into the store before it is halved.
        for (int i = 0; i < 200; ++i) {
            setValue(key.get(), u"v" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                    std::u16string(1, static_cast<char16_t>(u'A' + i / 10)),
                     REG_BINARY, std::vector<std::uint8_t>(100, static_cast<std::uint8_t>(i)));
        }
    }
    Registry::instance().closeStore(); // the last connection folds the log into the file
    const std::string whole = readFile(file);
    return whole.substr(0, whole.size() / 2);
}

// Builds a healthy SQLite database with a foreign layout. Unlike the other two cases it is
// undamaged as a file, so what it contains has to give it away.
std::string foreignDatabase(const fs::path& scratch)
{
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE keys(title TEXT); INSERT INTO keys VALUES('not ours');", nullptr, nullptr,
                 nullptr);
    // Closed first, so no connection holds the scratch file while it is read and removed.
    sqlite3_close(db);
    const std::string bytes = readFile(scratch);
    fs::remove(scratch);
    return bytes;
}

TEST(RegistryCorruptStore, InvalidFileIsSetAsideWithOneLine)
{
    const fs::path folder = *deviceDataFolder();
    const fs::path file = folder / "registry.db";
    struct CorruptCase {
        const char* label;
        std::string bytes;
    };
    std::vector<CorruptCase> cases;
    cases.push_back({"text", "this is not a database, just some words\n"});
    // This runs while the list is built: it writes through the registry and closes it again. The
    // loop below then overwrites the real store it leaves behind.
    cases.push_back({"truncated store", truncatedStore(file)});
    cases.push_back({"another program's database", foreignDatabase(folder / "scratch.db")});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CorruptCase& c = cases[i];
        SCOPED_TRACE(c.label);
        // The order matters: the connection must let go of the file before it is swapped, and the
        // old log and its index must go too, or SQLite could apply the previous case's log to the
        // new bytes. Removing a file that is not there is no error.
        Registry::instance().closeStore();
        fs::remove(folder / "registry.db-wal");
        fs::remove(folder / "registry.db-shm");
        writeFile(file, c.bytes);

        // Capture starts before the key is made, because creating it is what reopens the store and
        // prints the line.
        testing::internal::CaptureStderr();
        Key key(HKEY_CURRENT_USER, u"Software\\After");
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_EQ(key.status(), ERROR_SUCCESS);
        // Writing a value shows that the replacement is a working store, not just one that opens.
        EXPECT_EQ(setDword(key.get(), u"fresh", 1), ERROR_SUCCESS);
        EXPECT_EQ(dumpTree(u"Software\\Before"), "<missing>");

        // Several cases fall in the same second: each keeps its own file.
        const auto aside = asideFiles(folder);
        // Files set aside by earlier cases stay in the folder, so the third case expects three.
        ASSERT_EQ(aside.size(), i + 1);
        // Looked up by content, since the names do not tell which case a file belongs to. The
        // match also proves the broken file was kept byte for byte.
        const auto mine = std::find_if(aside.begin(), aside.end(), [&](const fs::path& p) {
            return readFile(p) == c.bytes;
        });
        ASSERT_NE(mine, aside.end());
        // One newline in total, and that at the end, means exactly one complete line.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
        EXPECT_TRUE(printed.ends_with("\n"));
        EXPECT_NE(printed.find(mine->string()), std::string::npos) << printed;
    }
}

TEST(RegistryCorruptStore, ValidStoreIsLeftAloneSilently)
{
    {
        Key key(HKEY_CURRENT_USER, u"Software\\Kept");
        ASSERT_EQ(setDword(key.get(), u"v", 1), ERROR_SUCCESS);
    }
    // Closing forces the dump below to open the file again, this time under capture.
    Registry::instance().closeStore();
    testing::internal::CaptureStderr();
    // The dump shows type and bytes: 4 is REG_DWORD, and 01000000 is the number 1 in little-endian
    // order.
    EXPECT_EQ(dumpTree(u"Software\\Kept"), "Software\\Kept : v = 4:01000000\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(asideFiles(*deviceDataFolder()).empty());
}

} // namespace
} // namespace bt::registry::test
