// RegistryWriter.cpp: a child process for the durability tests.
//
//   registry_writer sequence <kill-at-step>   run the change sequence, SIGKILL itself before
//                                             that step (-1: never)
//   registry_writer counter <tag> <rounds>    per round: open, increment "Counter", add
//                                             "<tag><round>", close
//   registry_writer pause <sleep|wait|message>  open, write "Paused", wait once the given way,
//                                             say "paused" on stdout, then wait until killed
//                                             with the key still open
//   registry_writer leave                     open, write "Left", exit normally with the key open
//   registry_writer busy                      open, write "Busy", say "holding", run without a
//                                             platform wait until stdin ends, close
// Exits 0 when every registry call succeeded.
#include "tests/registry/DurabilityScenario.h"
#include "tests/registry/RegistryTestSupport.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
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

bool say(const char* line)
{
    const auto length = static_cast<ssize_t>(std::strlen(line));
    return ::write(STDOUT_FILENO, line, static_cast<size_t>(length)) == length;
}

// Each of the waits a program's thread makes: the first is short, so that it
// returns, the second lasts until the parent kills the process.
void pauseBy(const std::string& how, DWORD milliseconds)
{
    if (how == "sleep") {
        Sleep(milliseconds);
    } else if (how == "wait") {
        const HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        WaitForSingleObject(never, milliseconds);
        CloseHandle(never);
    } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    }
}

int runPause(const std::string& how)
{
    Key key(HKEY_CURRENT_USER, u"Software\\Shared");
    if (setDword(key.get(), u"Paused", 1) != ERROR_SUCCESS) {
        return 1;
    }
    pauseBy(how, 1);
    if (!say("paused\n")) {
        return 1;
    }
    pauseBy(how, INFINITE);
    return 1;
}

int runLeave()
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) != ERROR_SUCCESS
        || setDword(key, u"Left", 1) != ERROR_SUCCESS) {
        return 1;
    }
    std::exit(0);
}

int runBusy()
{
    Key key(HKEY_CURRENT_USER, u"Software\\Shared");
    if (setDword(key.get(), u"Busy", 1) != ERROR_SUCCESS || !say("holding\n")) {
        return 1;
    }
    // A long change sequence: this thread neither waits on the platform nor closes its
    // key until the parent is done with its calls and closes the pipe.
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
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
    if (argc == 3 && std::strcmp(argv[1], "pause") == 0) {
        return runPause(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "leave") == 0) {
        return runLeave();
    }
    if (argc == 2 && std::strcmp(argv[1], "busy") == 0) {
        return runBusy();
    }
    return 2;
}
