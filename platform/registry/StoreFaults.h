// StoreFaults.h: telling the user that the store could not be opened or written.
//
// A fault gives one line on stderr naming the file and the reason, and goes to
// the device, which records it and has the desktop show a notification. The
// same fault is told once until the store works again, so a failing store does
// not repeat itself on every call. The line is printed at once, under the
// registry's lock; the device hears of it only after that lock is released
// (deliver), since the host takes locks of its own.
#pragma once

#include "platform/host/Device.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bt::registry {

using StoreAction = host::StoreFault::Action;

// What SQLite's extended result code and the system error behind it mean for
// the user: "the disk is full", "another program is using it", ...
std::string describeFailure(int extendedCode, int systemError);

class FaultReporter {
public:
    void tell(StoreAction action, const std::filesystem::path& file, const std::string& reason);
    // The store worked again: the next fault is told even if it is the last one again.
    void clear();
    // Hands the faults told since the last call to the device. Without the registry's lock.
    void deliver();
    // From now on faults go to stderr only: the process is ending, and the device
    // and its host may be gone.
    void stopDelivering();

private:
    std::mutex m_mutex;  // deliver runs outside the registry's lock
    std::optional<host::StoreFault> m_last;
    std::vector<host::StoreFault> m_pending;
    bool m_delivering = true;
};

} // namespace bt::registry
