// CaseProcessesTests.cpp: a test executable run directly, as under a debugger: each
// selected case in a process of its own, failures and deaths told, one case in place.
#include "tests/host/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace bt::test {
namespace {

TEST(CaseProcesses, EachSelectedCaseRunsInAProcessOfItsOwnAndFailuresCount)
{
    const struct {
        const char* filter;
        int exitCode;
        std::vector<std::string> printed;
        std::vector<std::string> notPrinted;
    } cases[] = {
        {"Probe.First:Probe.Second", 0,
         {"Running 2 tests, each in a process of its own", "[       OK ] Probe.First", "[       OK ] Probe.Second"},
         {"another case ran"}},
        {"Probe.*", 1,
         {"[  FAILED  ] Probe.Fails (exit status 1", "probe failure", "[  FAILED  ] Probe.Dies (killed by",
          "[  PASSED  ] 2 tests.", "[  FAILED  ] 2 tests, listed below:"},
         {"another case ran"}},
        // One case runs in place, with gtest's own report: the one to debug.
        {"Probe.Fails", 1, {"Running 1 test from 1 test suite", "probe failure"}, {"process of its own"}},
        {"Probe.First", 0, {"[  PASSED  ] 1 test."}, {"process of its own"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto output = testDataDir() / "probe.out";
        ChildProcess probe({CASE_PROCESSES_PROBE, std::string("--gtest_filter=") + c.filter}, {}, {},
                           output.string(), output.string());
        ASSERT_TRUE(probe.started());
        EXPECT_EQ(c.exitCode, probe.waitFor(std::chrono::seconds(60)));
        const std::string printed = readTextFile(output);
        for (const std::string& text : c.printed) {
            EXPECT_NE(std::string::npos, printed.find(text)) << "no \"" << text << "\" in:\n" << printed;
        }
        for (const std::string& text : c.notPrinted) {
            EXPECT_EQ(std::string::npos, printed.find(text)) << "\"" << text << "\" in:\n" << printed;
        }
    }
}

}  // namespace
}  // namespace bt::test
