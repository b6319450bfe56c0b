// ProcessThreads.cpp: reads /proc/self/task.
#include "tests/support/ProcessThreads.h"

#include <fstream>

namespace bt::test {

std::vector<ProcessThread> processThreads()
{
    std::vector<ProcessThread> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ProcessThread thread{{}, task.path()};
        std::getline(std::ifstream(task.path() / "comm"), thread.name);
        threads.push_back(std::move(thread));
    }
    return threads;
}

long voluntarySwitches(const ProcessThread& thread)
{
    std::ifstream status(thread.task / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

}  // namespace bt::test
