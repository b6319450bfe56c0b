// CommandLineTests.cpp: what `brewtick` answers to arguments (the real
// executable, with no display, so it can only answer or fail), and that its
// help, the README and the manual page name every setting the platform reads.
#include "tests/host/ChildProcess.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using bt::test::ChildProcess;
using bt::test::readTextFile;
using bt::test::testDataDir;

// Runs the executable to its end for each argument list and compares exit status, stdout and
// stderr with what is expected. The command line tests go through run(), which sends both streams
// to files and reads them back into an Answer once the child is done. The last test instead
// gathers setting names by regular expression from the platform sources, the README, the help and
// the manual page, and compares them as sets. An undocumented setting therefore fails it, and so
// does a documented one that no source reads.
struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// With an outPath the child's stdout goes there and Answer::out stays empty; otherwise it goes to
// out.txt and is read back.
Answer run(const std::vector<std::string>& arguments, const std::string& outPath = {})
{
    std::vector<std::string> argv = {BREWTICK_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const fs::path out = outPath.empty() ? testDataDir() / "out.txt" : fs::path(outPath);
    const fs::path err = testDataDir() / "err.txt";
    ChildProcess child(argv, {"SDL_VIDEODRIVER=offscreen"}, {"DISPLAY", "WAYLAND_DISPLAY"}, out.string(),
                       err.string());
    // Braced initializers run left to right, so the wait is over before stderr is read. A child
    // still running after 20 seconds leaves status empty, which equals no expected exit code.
    Answer answer{child.waitFor(std::chrono::seconds(20)), {}, readTextFile(err)};
    if (outPath.empty()) {
        answer.out = readTextFile(out);
    }
    return answer;
}

TEST(CommandLine, HelpAndVersionAnswerOnStdoutAndExitZero)
{
    const Answer version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("brewtick ") + BREWTICK_PROJECT_VERSION + "\n");
    EXPECT_EQ(version.err, "");
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const Answer answer = run({help});
        EXPECT_EQ(answer.status, 0);
        EXPECT_TRUE(answer.out.starts_with("usage: brewtick [--help | --version]\n")) << answer.out;
        EXPECT_NE(answer.out.find("BREWTICK_PROFILE=qvga|vga"), std::string::npos);
        EXPECT_EQ(answer.err, "");
    }
}

TEST(CommandLine, AnythingElseIsOneLineOfUsageAndExitTwo)
{
    // The valid options appear here too: each must stand alone and be spelled exactly.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"-x"}, {"file.wav"}, {""}, {"-"}, {"--"}, {"--help", "extra"}, {"--version", "--help"},
        {"--HELP"}, {"--version=1"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : ""));
        const Answer answer = run(arguments);
        EXPECT_EQ(answer.status, 2);
        EXPECT_EQ(answer.out, "");
        // A single newline means the complaint and the usage text share one line.
        EXPECT_EQ(std::count(answer.err.begin(), answer.err.end(), '\n'), 1) << answer.err;
        EXPECT_TRUE(answer.err.starts_with("brewtick: ")) << answer.err;
        EXPECT_NE(answer.err.find("usage: brewtick [--help | --version]"), std::string::npos) << answer.err;
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure)
{
    for (const char* argument : {"--version", "--help"}) {
        SCOPED_TRACE(argument);
        // Each write to /dev/full fails with ENOSPC, whose system message is looked for below.
        const Answer answer = run({argument}, "/dev/full");
        EXPECT_EQ(answer.status, 1);
        EXPECT_NE(answer.err.find("No space left on device"), std::string::npos) << answer.err;
    }
}

// Returns what the pattern's first group captured, so each pattern needs one; repeats collapse in
// the set.
std::set<std::string> settingsIn(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// The settings the platform reads are its string literals "BREWTICK_..." (in
// comments they are unquoted).
std::set<std::string> settingsThePlatformReads()
{
    std::set<std::string> names;
    // The closing quote must follow the name directly, so a literal such as "BREWTICK_X=" is not
    // counted.
    const std::regex literal("\"(BREWTICK_[A-Z_]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BREWTICK_SOURCE_TREE) / "platform")) {
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
            const auto found = settingsIn(readTextFile(entry.path()), literal);
            names.insert(found.begin(), found.end());
        }
    }
    return names;
}

TEST(CommandLine, HelpReadmeAndManualNameEverySettingThePlatformReads)
{
    const auto read = settingsThePlatformReads();
    // Without this floor, a scan that matched nothing would equal equally empty lists below.
    ASSERT_GE(read.size(), 10u);
    const std::string readme = readTextFile(fs::path(BREWTICK_SOURCE_TREE) / "README.md");
    const std::string manual = readTextFile(fs::path(BREWTICK_SOURCE_TREE) / "install" / "brewtick.1");
    ASSERT_FALSE(manual.empty());
    // The README's table rows (a row may name two), the help's setting lines, the manual's entries.
    std::string tableRows;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("| `BREWTICK_")) {
            // Keeps only the first cell: the search starts past the leading "| ", so "|
            // `BREWTICK_X` | text" becomes "| `BREWTICK_X`". Settings mentioned in a later cell
            // don't count as documented.
            tableRows += line.substr(0, line.find(" |", 2)) + "\n";
        }
    }
    EXPECT_EQ(settingsIn(tableRows, std::regex("`(BREWTICK_[A-Z_]+)`")), read);
    EXPECT_EQ(settingsIn(run({"--help"}).out, std::regex("\n  (BREWTICK_[A-Z_]+)=")), read);
    // Each match consumes the newline after the name, so two entries need another line between
    // them.
    EXPECT_EQ(settingsIn(manual, std::regex("\n\\.B (BREWTICK_[A-Z_]+)\n")), read);
}

}  // namespace
