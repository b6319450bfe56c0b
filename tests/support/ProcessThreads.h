// ProcessThreads.h: a process's threads as /proc shows them, for tests that
// check which threads run, how often they wake and where they are placed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bt::test {

struct ProcessThread {
    std::string name;             // as the thread named itself (comm); empty once it has ended
    std::filesystem::path task;   // its /proc/<pid>/task folder, named by its thread id
};

// This process's threads, or another's (pid 0 is this process).
std::vector<ProcessThread> processThreads(pid_t pid = 0);

// The value of one field of the thread's status ("Cpus_allowed_list"), or empty.
std::string statusField(const ProcessThread& thread, std::string_view field);

// Voluntary context switches of the thread so far (its wake-ups), or -1.
long voluntarySwitches(const ProcessThread& thread);

}  // namespace bt::test
