// TestMain.cpp: the entry of every test process.
//
// One selected case runs here, in its own temporary device data folder (the
// registry store lives there), removed at exit unless BREWTICK_KEEP_TEST_DATA is
// set; then its path is the last line on stderr. The locale is C.UTF-8, so the
// device is in English on every tester's machine. More than one selected case run
// each in a process of their own (CaseProcesses.h).
#include "tests/support/CaseProcesses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        const std::vector<std::string> cases = bt::test::selectedCases();
        if (cases.size() > 1) {
            return bt::test::runCasesInOwnProcesses(cases, arguments);
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "brewtick-test-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (dir == nullptr) {
        return 2;
    }
    setenv("BREWTICK_DATA_HOME", dir, 1);
    // The device speaks the tester's language otherwise; a case that wants one sets
    // it. UTF-8 still, for the desktop tools the window tests type with.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME"}) {
        unsetenv(name);
    }
    setenv("LANG", "C.UTF-8", 1);
    const int result = RUN_ALL_TESTS();
    if (std::getenv("BREWTICK_KEEP_TEST_DATA") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    } else {
        std::fprintf(stderr, "test data kept in %s\n", dir);
    }
    return result;
}
