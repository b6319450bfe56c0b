// WallClock.h: the wall clock, the time of day's clock (UTC milliseconds since
// 1970), kept apart from the one clock that every wait runs on.
//
// Waits and timers never follow it: it may jump (a clock set by hand or by NTP,
// a resume from suspend), and what shows it is told when it does. Real: the
// system's real-time clock. Under the manual clock it starts at the real time
// and moves only with the manual clock, until a test sets it: a jump.
#pragma once

#include <cstdint>
#include <functional>

namespace bt::kernel {

uint64_t wallClockMs();

// Manual clock only: the wall clock jumps to epochMs, and the watcher is told.
void setManualWallClock(uint64_t epochMs);

// The one watcher of the manual wall clock's jumps (nullptr removes it); the
// system's are told by the host (Host::watchWallClock). It runs on the thread
// that sets the clock, with no lock held, and must only post.
void setWallClockWatcher(std::function<void()> watcher);

}  // namespace bt::kernel
