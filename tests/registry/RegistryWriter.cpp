// RegistryWriter.cpp: a child process for the durability tests.
//
//   registry_writer sequence <kill-at-step>   run the change sequence, SIGKILL itself before
//                                             that step (-1: never)
//   registry_writer counter <tag> <rounds>    per round: open, increment "Counter", add
//                                             "<tag><round>", close
//   registry_writer hold <ms>                 open, write "Held", say "open" on stdout, keep
//                                             the key open that long, close
// Exits 0 when every registry call succeeded.
#include "tests/registry/DurabilityScenario.h"
#include "tests/registry/RegistryTestSupport.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

using namespace bt::registry::test;

namespace {

int runSequence(int killAt)
{
    runChangeSequence([killAt](int step) {
        if (step == killAt) {
            std::raise(SIGKILL);
        }
    });
    return 0;
}

int runCounter(const std::string& tag, int rounds)
{
    const std::u16string prefix(tag.begin(), tag.end());
    for (int round = 0; round < rounds; ++round) {
        Key key(HKEY_CURRENT_USER, u"Software\\Shared");
        if (key.status() != ERROR_SUCCESS) {
            return 1;
        }
        DWORD counter = 0;
        DWORD size = sizeof counter;
        const LONG read = RegQueryValueEx(key.get(), u"Counter", nullptr, nullptr,
                                          reinterpret_cast<BYTE*>(&counter), &size);
        if (read != ERROR_SUCCESS && read != ERROR_FILE_NOT_FOUND) {
            return 1;
        }
        const std::string number = std::to_string(round);
        if (setDword(key.get(), u"Counter", counter + 1) != ERROR_SUCCESS
            || setDword(key.get(), prefix + std::u16string(number.begin(), number.end()), static_cast<DWORD>(round))
                   != ERROR_SUCCESS
            || key.close() != ERROR_SUCCESS) {
            return 1;
        }
    }
    return 0;
}

int runHold(int milliseconds)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Shared");
    if (setDword(key.get(), u"Held", 1) != ERROR_SUCCESS) {
        return 1;
    }
    if (::write(STDOUT_FILENO, "open\n", 5) != 5) {
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return key.close() == ERROR_SUCCESS ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "sequence") == 0) {
        return runSequence(std::atoi(argv[2]));
    }
    if (argc == 4 && std::strcmp(argv[1], "counter") == 0) {
        return runCounter(argv[2], std::atoi(argv[3]));
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        return runHold(std::atoi(argv[2]));
    }
    return 2;
}
