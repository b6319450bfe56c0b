// ProcessThreads.cpp: reads /proc/<pid>/task.
#include "tests/support/ProcessThreads.h"

#include <fstream>

namespace bt::test {

// Walks a process's task folder in /proc and keeps each thread's folder path, from which the
// status lookups read afresh on every call. Two readings of one thread can therefore differ, and
// once a thread has ended its fields read as empty and its switch count as -1.
std::vector<ProcessThread> processThreads(pid_t pid)
{
    const std::filesystem::path tasks =
        std::filesystem::path("/proc") / (pid == 0 ? std::string("self") : std::to_string(pid)) / "task";
    std::vector<ProcessThread> threads;
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        ProcessThread thread{{}, task.path()};
        std::getline(std::ifstream(task.path() / "comm"), thread.name);
        threads.push_back(std::move(thread));
    }
    return threads;
}

std::string statusField(const ProcessThread& thread, std::string_view field)
{
    std::ifstream status(thread.task / "status");
    for (std::string line; std::getline(status, line);) {
        // The colon must follow the name directly, so asking for "Cpus_allowed" does not stop at
        // "Cpus_allowed_list:".
        if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 && line[field.size()] == ':') {
            const std::size_t value = line.find_first_not_of(" \t", field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

long voluntarySwitches(const ProcessThread& thread)
{
    const std::string value = statusField(thread, "voluntary_ctxt_switches");
    return value.empty() ? -1 : std::stol(value);
}

}  // namespace bt::test
