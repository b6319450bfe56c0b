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

// Starts the built executable as a child process once per case and judges it by exit status and by
// what it wrote to stdout and stderr. run() sends both streams to files in the test data directory
// and returns their text in an Answer, which the tests compare with literal expectations. The last
// test goes further: it collects setting names from the platform sources with a regular expression
// and requires the README, the help output and the manual page to give the same set.
struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// When outPath is given, stdout goes there and Answer::out stays empty. Entries in environment are
// added for this one child only.
Answer run(const std::vector<std::string>& arguments, const std::string& outPath = {},
           std::vector<std::string> environment = {})
{
    std::vector<std::string> argv = {BREWTICK_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Both file names are the same on each call, so the text must be read into the Answer before
    // another run reuses them.
    const fs::path out = outPath.empty() ? testDataDir() / "out.txt" : fs::path(outPath);
    const fs::path err = testDataDir() / "err.txt";
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    ChildProcess child(argv, environment, {"DISPLAY", "WAYLAND_DISPLAY"}, out.string(), err.string());
    // Braced initialisers are evaluated left to right, so the wait comes before err.txt is read.
    // Reordering the fields of Answer would break that.
    Answer answer{child.waitFor(std::chrono::seconds(20)), {}, readTextFile(err)};
    // A caller's path may be a device: reading /dev/full back would yield zero bytes without end.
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
    // Options count only when spelled exactly and given alone: a valid option followed by another
    // argument is refused, as are an empty argument and a different case.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"-x"}, {"file.wav"}, {""}, {"-"}, {"--"}, {"--help", "extra"}, {"--version", "--help"},
        {"--HELP"}, {"--version=1"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : ""));
        const Answer answer = run(arguments);
        EXPECT_EQ(answer.status, 2);
        EXPECT_EQ(answer.out, "");
        // Exactly one newline means the complaint and the usage hint share a line.
        EXPECT_EQ(std::count(answer.err.begin(), answer.err.end(), '\n'), 1) << answer.err;
        EXPECT_TRUE(answer.err.starts_with("brewtick: ")) << answer.err;
        EXPECT_NE(answer.err.find("usage: brewtick [--help | --version]"), std::string::npos) << answer.err;
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure)
{
    for (const char* argument : {"--version", "--help"}) {
        SCOPED_TRACE(argument);
        // /dev/full opens normally but fails each write with ENOSPC, so the program must notice
        // the failed output to exit with 1.
        const Answer answer = run({argument}, "/dev/full");
        EXPECT_EQ(answer.status, 1);
        EXPECT_NE(answer.err.find("No space left on device"), std::string::npos) << answer.err;
    }
}

TEST(CommandLine, HelpAndRefusalInTheUsersLanguage)
{
    // The locales need not be installed: the catalogue is chosen from the settings.
    const struct {
        // LC_MESSAGES beats LANG, and LANGUAGE beats both unless the locale is C. In
        // LANGUAGE=xx:sv the unknown xx is passed over for sv; de_AT falls back to de, and eo,
        // without a catalogue, to English.
        std::vector<std::string> environment;
        const char* usage;
        const char* settings;
    } cases[] = {
        {{"LANG=de_DE.UTF-8"}, "Aufruf:", "Einstellungen:"},
        {{"LANG=de_AT.UTF-8"}, "Aufruf:", "Einstellungen:"},
        {{"LC_MESSAGES=pt_BR.UTF-8", "LANG=de_DE.UTF-8"}, "uso:", "Configurações:"},
        {{"LANGUAGE=ru:fr", "LANG=de_DE.UTF-8"}, "использование:", "Настройки:"},
        {{"LANGUAGE=xx:sv", "LANG=en_US.UTF-8"}, "användning:", "Inställningar:"},
        {{"LANGUAGE=de", "LANG=C"}, "usage:", "Settings:"},  // C: LANGUAGE does not count
        {{"LANGUAGE=de", "LANG=C.UTF-8"}, "Aufruf:", "Einstellungen:"},
        {{"LANG=en_GB.UTF-8"}, "usage:", "Settings:"},
        {{"LANG=eo.UTF-8"}, "usage:", "Settings:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.environment));
        const Answer help = run({"--help"}, {}, c.environment);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with(std::string(c.usage) + " brewtick [--help | --version]\n")) << help.out;
        // The newlines on both sides require the heading to stand on a line of its own.
        EXPECT_NE(help.out.find(std::string("\n") + c.settings + "\n"), std::string::npos) << help.out;
        // The settings' names are never translated.
        EXPECT_NE(help.out.find("\n  BREWTICK_CLOCK=HH:MM "), std::string::npos) << help.out;
        const Answer refusal = run({"--bogus"}, {}, c.environment);
        EXPECT_EQ(refusal.status, 2);
        EXPECT_NE(refusal.err.find(std::string("(") + c.usage + " brewtick"), std::string::npos) << refusal.err;
        EXPECT_NE(refusal.err.find("--bogus"), std::string::npos) << refusal.err;
    }
}

// The pattern must have a capture group, since group 1 is what is collected. Duplicates collapse
// in the set.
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
    // Guards against a scan that finds little or nothing, where empty sets could compare equal.
    ASSERT_GE(read.size(), 10u);
    const std::string readme = readTextFile(fs::path(BREWTICK_SOURCE_TREE) / "README.md");
    const std::string manual = readTextFile(fs::path(BREWTICK_SOURCE_TREE) / "install" / "brewtick.1");
    ASSERT_FALSE(manual.empty());
    // The README's table rows (a row may name two), the help's setting lines, the manual's entries.
    std::string tableRows;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("| `BREWTICK_")) {
            // Keeps only the first cell, so a setting mentioned in another row's description does
            // not count as documented. The search starts at 2 to skip the row's opening bar: "|
            // `BREWTICK_A` | text |" becomes "| `BREWTICK_A`".
            tableRows += line.substr(0, line.find(" |", 2)) + "\n";
        }
    }
    // Equality works both ways: a documented name that the platform no longer reads fails too.
    EXPECT_EQ(settingsIn(tableRows, std::regex("`(BREWTICK_[A-Z_]+)`")), read);
    EXPECT_EQ(settingsIn(run({"--help"}).out, std::regex("\n  (BREWTICK_[A-Z_]+)=")), read);
    // Each match consumes the newlines on both sides, so two entries need at least one other line
    // between them for both to be found.
    EXPECT_EQ(settingsIn(manual, std::regex("\n\\.B (BREWTICK_[A-Z_]+)\n")), read);
}

}  // namespace
