// SdlMain.cpp: the brewtick executable — the one place that chooses the host.
//
// The SDL2 host owns the process's main thread (its event loop); the program's
// user-interface thread runs the framework's entry. Arguments are the Linux
// executable's own (CommandLine.h): the handheld program never sees them.
#include "platform/access/AccessibleTreeBuilder.h"
#include "platform/entry/CommandLine.h"
#include "platform/entry/MessageCatalogue.h"
#include "platform/entry/ProgramIcon.h"
#include "platform/host/sdl/RunProgram.h"
#include "platform/kernel/Processor.h"

#include <afxwin.h>

#include <malloc.h>

int main(int argc, char** argv)
{
    // One heap for every thread, set before any thread allocates: the program's
    // threads share one processor, so an arena per thread buys nothing, and each
    // would keep what its thread freed (the sound's and the desktop's short-lived
    // threads left a few hundred kB behind after every tea).
    mallopt(M_ARENA_MAX, 1);
    bt::entry::useUsersLanguage();
    if (const auto status = bt::entry::answerCommandLine(std::span(argv + 1, argc - 1), stdout, stderr)) {
        return *status;
    }
    bt::access::installAccessibleTree();
    return bt::host::sdl::runProgram(
        [] {
            bt::kernel::runOnDeviceProcessor();
            return AfxWinMain();
        },
        bt::entry::programIcon());
}
