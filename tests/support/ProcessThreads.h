// ProcessThreads.h: this process's threads as /proc shows them, for tests that
// check which threads run and how often they wake.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bt::test {

struct ProcessThread {
    std::string name;             // as the thread named itself (comm)
    std::filesystem::path task;   // its /proc/self/task folder
};

std::vector<ProcessThread> processThreads();

// Voluntary context switches of the thread so far (its wake-ups), or -1.
long voluntarySwitches(const ProcessThread& thread);

}  // namespace bt::test
