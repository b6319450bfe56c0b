// SdlMain.cpp: the brewtick executable — the one place that chooses the host.
//
// The SDL2 host owns the process's main thread (its event loop); the program's
// user-interface thread runs the framework's entry.
#include "platform/host/sdl/RunProgram.h"

#include <afxwin.h>

int main()
{
    return bt::host::sdl::runProgram([] { return AfxWinMain(); });
}
