// CaseProcessesProbe.cpp: a test executable for CaseProcessesTests to start, with cases
// that pass only in a process of their own, one that fails and one that dies.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Set by the first case to run in this process.
bool g_caseRan = false;

void claimProcess()
{
    EXPECT_FALSE(g_caseRan) << "another case ran in this process first";
    g_caseRan = true;
}

TEST(Probe, First) { claimProcess(); }
TEST(Probe, Second) { claimProcess(); }
TEST(Probe, Fails) { ADD_FAILURE() << "probe failure"; }
TEST(Probe, Dies) { std::abort(); }

}  // namespace
