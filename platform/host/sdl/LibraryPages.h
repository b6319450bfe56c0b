// LibraryPages.h: giving back the pages of a library's code that a burst of work
// touched, once the work is over.
//
// The sound server's client libraries are linked into SDL, so leaving SDL's
// audio does not unload them: the code and constant pages an alarm ran stay
// mapped, and counted in the program's resident memory, for the rest of the
// run although nothing runs them until the next alarm. They are clean pages of
// the page cache, shared with every other program that uses the libraries, so
// unmapping them here frees nothing for the others and costs the next alarm
// only minor faults to map them again from the page cache.
#pragma once

#include <span>
#include <string_view>

namespace bt::host::sdl {

// Unmaps from this process the resident pages of the read-only segments (code
// and constants) of every loaded library whose file name starts with one of
// names. Only pages that are still the file's own are let go: a page this
// process has written (a debugger's breakpoint) is kept. Returns how many
// bytes were let go. Any thread; the libraries may be in use meanwhile (a
// page let go is read again when next run).
size_t releaseLibraryCode(std::span<const std::string_view> names);

}  // namespace bt::host::sdl
