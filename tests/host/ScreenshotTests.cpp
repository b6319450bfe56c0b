// ScreenshotTests.cpp: the screenshot lands whole at its path, replacing an older
// picture, and is refused where the path is anything but a regular file, which
// stays as it was.
#include "platform/host/PngFile.h"
#include "platform/host/Screenshot.h"
#include "tests/host/ChildProcess.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using bt::host::Framebuffer;
using bt::test::readTextFile;
using bt::test::testDataDir;

// A 4 x 3 screen with one coloured pixel.
const Framebuffer& screen()
{
    // Built on first use and never deleted, so the tests share one screen and no destructor runs
    // at exit.
    static Framebuffer* const fb = [] {
        auto* made = new Framebuffer(4, 3);
        std::lock_guard lock(made->mutex());
        // Column 2 of row 1, off the diagonal, so swapped axes would show. The three channels
        // differ (C0, 80, 40), so a swapped channel order would show too.
        made->row(1)[2] = 0x00C08040;
        return made;
    }();
    return *fb;
}

// Nothing but the named entries is left in the folder: no half-written picture.
std::set<std::string> entriesOf(const fs::path& folder)
{
    // A set, because directory_iterator gives entries in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(HostScreenshot, IsWrittenWholeOverAnOlderOne)
{
    const fs::path folder = testDataDir() / "shots";
    fs::create_directories(folder);
    const fs::path path = folder / "shot.png";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the screenshot is written.
    std::ofstream(path) << "an older picture";
    std::string error;
    ASSERT_TRUE(bt::host::writeScreenshot(screen(), path, &error)) << error;
    const auto image = bt::host::readPngFile(path.string());
    // Fatal, since the checks below dereference the image.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->at(2, 1), 0x00C08040u);
    EXPECT_EQ(entriesOf(folder), std::set<std::string>{"shot.png"});
    EXPECT_NE(fs::status(path).permissions() & fs::perms::others_read, fs::perms::none) << "a picture is not private";
}

TEST(HostScreenshot, APathThatIsNoRegularFileIsRefusedAndKept)
{
    const fs::path folder = testDataDir() / "refused";
    // Makes the parent folder as well as the entry that stands for a folder.
    fs::create_directories(folder / "a folder");
    std::ofstream(folder / "target") << "someone's file";
    fs::create_symlink(folder / "target", folder / "a link");
    // A pipe without a reader blocks a plain open for writing, so a writer that did not look at
    // the type first could hang here. mkfifo fails on an existing path, so the data folder must
    // start without this entry.
    ASSERT_EQ(mkfifo((folder / "a pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", "it is a folder"},
        {"a link", "it is a symbolic link"},
        {"a pipe", "it is a device or another special file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the link itself; status would follow it and report the regular
        // file behind it.
        const auto before = fs::symlink_status(folder / c.name).type();
        std::string error;
        EXPECT_FALSE(bt::host::writeScreenshot(screen(), folder / c.name, &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(fs::symlink_status(folder / c.name).type(), before);
    }
    // The picture did not go through the link into its target.
    EXPECT_EQ(readTextFile(folder / "target"), "someone's file");
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"a folder", "a link", "a pipe", "target"}));
}

TEST(HostScreenshot, AMissingFolderIsSaid)
{
    std::string error;
    // The parent folder is missing as well as the file, and it is not created on the way; the
    // error is the system's text for ENOENT.
    EXPECT_FALSE(bt::host::writeScreenshot(screen(), testDataDir() / "no such folder" / "shot.png", &error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
