// CaseProcesses.h: runs each selected test case of this executable in a process of
// its own, as ctest does, when the executable is started directly.
//
// The program's statics and the device exist once per process, as on the handheld,
// so the cases of one executable cannot share a process. A run that selects one
// case (ctest, or --gtest_filter=Suite.Case under a debugger) runs it in this
// process as usual; a run that selects more starts this executable again for each,
// with that case's exact filter, prints a line per case (a failing case's whole
// output), and exits nonzero when any case failed or died.
#pragma once

#include <string>
#include <vector>

namespace bt::test {

// The cases gtest's flags (filter, disabled, sharding) select, as "Suite.Case".
// Call after testing::InitGoogleTest; lists nothing on the way.
std::vector<std::string> selectedCases();

// Runs each case in a child started with `arguments` (the command line as it
// came, before gtest took its flags) plus the case's filter. Returns the exit code.
int runCasesInOwnProcesses(const std::vector<std::string>& cases, const std::vector<std::string>& arguments);

}  // namespace bt::test
