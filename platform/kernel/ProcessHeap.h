// ProcessHeap.h: the handheld's one heap per process.
//
// Every thread of a device process allocates from the process's heap. glibc
// instead gives threads arenas of their own, each keeping its own free pages;
// the hosts that run the real program ask for one arena, as the device has one
// heap. The tests leave it as glibc chooses.
#pragma once

namespace bt::kernel {

// Call before the process starts its second thread.
void useOneProcessHeap();

}  // namespace bt::kernel
