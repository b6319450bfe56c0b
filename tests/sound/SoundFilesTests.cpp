// SoundFilesTests.cpp: where sound names lead, the case-blind lookup, and
// that the host's data-folder rule is the registry store's.
#include "platform/host/DeviceFolders.h"
#include "platform/host/SoundFiles.h"
#include "platform/registry/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using bt::host::findIgnoringCase;
using bt::host::soundPathFor;

// The storage folder here is never created: the mapping works on the name alone, and finding the
// file on disk is left to findIgnoringCase.
TEST(SoundNames, MapToLinuxPaths)
{
    const fs::path storage = "/data/storage";
    struct Case {
        std::u16string name;
        std::optional<fs::path> expected;
    };
    // A leading backslash starts at storage, a bare name goes to its Windows folder, and a
    // relative name with a folder starts at storage too. A leading forward slash marks a Linux
    // path, whose ".." stays as written. In a device path ".." climbs no higher than storage: in
    // \Windows\..\..\x.wav the first undoes Windows and the second has no effect. Names that end
    // at a folder give nullopt.
    const Case cases[] = {
        {u"\\Windows\\Alarm1.wav", "/data/storage/Windows/Alarm1.wav"},
        {u"\\My Documents\\tea bell.wav", "/data/storage/My Documents/tea bell.wav"},
        {u"Alarm1.wav", "/data/storage/Windows/Alarm1.wav"},
        {u"Sounds\\Chime.wav", "/data/storage/Sounds/Chime.wav"},
        {u"\\Windows/Mixed\\Separators.wav", "/data/storage/Windows/Mixed/Separators.wav"},
        {u"\\\\Windows\\\\.\\Doubled.wav", "/data/storage/Windows/Doubled.wav"},
        {u"/home/user/chime.wav", "/home/user/chime.wav"},
        {u"/home/user/../shared/chime.wav", "/home/user/../shared/chime.wav"},
        // A device path cannot leave the device's storage.
        {u"\\..\\..\\etc\\passwd", "/data/storage/etc/passwd"},
        {u"\\Windows\\..\\..\\x.wav", "/data/storage/x.wav"},
        {u"\\Windows\\Th\u00e9.wav", fs::path(u8"/data/storage/Windows/Th\u00e9.wav")},
        {u"", std::nullopt},
        {u"\\", std::nullopt},
        {u"\\Windows\\", std::nullopt},
        {u"\\Windows\\..", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(c.name).string());
        EXPECT_EQ(soundPathFor(c.name, storage), c.expected);
    }
}

TEST(SoundNames, DevicePathsIgnoreCaseOnDisk)
{
    const fs::path storage = fs::path(std::getenv("BREWTICK_DATA_HOME")) / "storage";
    fs::create_directories(storage / "Windows" / "Sounds");
    std::ofstream(storage / "Windows" / "Sounds" / "Alarm1.wav") << "x";
    // A near miss: ignoring case, it begins with the whole name sought, so a prefix match could
    // wrongly pick it.
    std::ofstream(storage / "Windows" / "Sounds" / "alarm1.WAV.bak") << "x";
    std::ofstream(storage / "Windows" / "Sounds" / fs::path(u8"Th\u00e9 \u00c5.wav")) << "x";

    EXPECT_EQ(findIgnoringCase(storage / "windows" / "SOUNDS" / "alarm1.wav", storage),
              storage / "Windows" / "Sounds" / "Alarm1.wav");
    EXPECT_EQ(findIgnoringCase(storage / "Windows" / "Sounds" / "Alarm1.wav", storage),
              storage / "Windows" / "Sounds" / "Alarm1.wav");
    // The accented letters differ in case in both directions, so folding only ASCII letters would
    // miss this file.
    EXPECT_EQ(findIgnoringCase(storage / "WINDOWS" / "Sounds" / fs::path(u8"TH\u00c9 \u00e5.wav"), storage),
              storage / "Windows" / "Sounds" / fs::path(u8"Th\u00e9 \u00c5.wav"));
    EXPECT_EQ(findIgnoringCase(storage / "Windows" / "Sounds" / "Alarm2.wav", storage), std::nullopt);
    // Here a folder on the way is missing, not just the file; that too gives nullopt rather than
    // an error.
    EXPECT_EQ(findIgnoringCase(storage / "Music" / "Alarm1.wav", storage), std::nullopt);
    // Only what lies under storage is searched that way.
    EXPECT_EQ(findIgnoringCase(storage.parent_path() / "STORAGE" / "x", storage), std::nullopt);
}

TEST(SoundNames, DataFolderRuleIsTheRegistryStores)
{
    // The registry creates the folder it names, so every candidate lies in this test's own folder.
    const std::string base = std::getenv("BREWTICK_DATA_HOME");
    // The cases keep c_str() pointers into these strings, so they must stay alive and unchanged
    // until the loop ends.
    const std::string own = base + "/own", xdg = base + "/xdg", home = base + "/home";
    struct Case {
        const char* dataHome;
        const char* xdg;
        const char* home;
    };
    // Rows take away one source after another, and keep empty, relative and unset values apart. No
    // folder is spelled out as expected; the two functions only have to agree.
    const Case cases[] = {
        {own.c_str(), xdg.c_str(), home.c_str()},
        {"", xdg.c_str(), home.c_str()},
        {nullptr, "relative/xdg", home.c_str()},
        {nullptr, nullptr, home.c_str()},
        {nullptr, nullptr, nullptr},
    };
    // A null value removes the variable, while "" leaves it set but empty.
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const auto& c : cases) {
        // Unset values print as "-", since a std::string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "-") + " " + (c.xdg ? c.xdg : "-") + " " +
                     (c.home ? c.home : "-"));
        set("BREWTICK_DATA_HOME", c.dataHome);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(bt::host::dataFolderFromEnvironment(), bt::registry::deviceDataFolder());
    }
    // The last row leaves the variable unset, and other tests build paths straight from getenv's
    // result.
    setenv("BREWTICK_DATA_HOME", base.c_str(), 1);  // TestMain removes it at exit
}

}  // namespace
