// StoreFaults.cpp: failure codes in words, and the once-per-fault telling.
#include "platform/registry/StoreFaults.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bt::registry {

// Puts a SQLite code and the errno behind it into words, and tells a repeated fault once. tell
// prints to stderr and queues the fault; deliver later hands the queue to the device. clear
// forgets the last fault, so the same one can be told again. One mutex guards the last fault, the
// queue and the delivery flag.
std::string describeFailure(int extendedCode, int systemError)
{
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY.
    const int primary = extendedCode & 0xFF;
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT) {
        return "the disk is full";
    }
    if (systemError == EROFS) {
        return "the file system is read-only";
    }
    // Matches the full code, so other read-only variants go on to the checks below.
    switch (extendedCode) {
    case SQLITE_READONLY_DIRECTORY:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_CANTLOCK:
        // The file could be written, but not the journal files that must go beside it.
        return "its folder is read-only";
    case SQLITE_READONLY:
        return "the file is read-only";
    default:
        break;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return "another program is using it";
    }
    if (systemError == EACCES || systemError == EPERM) {
        return "permission denied";
    }
    if (systemError == EISDIR) {
        return "it is a folder, not a file";
    }
    std::string reason = sqlite3_errstr(extendedCode);
    if (systemError != 0) {
        reason += std::string(" (") + std::strerror(systemError) + ")";
    }
    return reason;
}

void FaultReporter::tell(StoreAction action, const std::filesystem::path& file, const std::string& reason)
{
    host::StoreFault fault{action, file.string(), reason};
    const std::lock_guard lock(m_mutex);
    // Compared with the latest fault only: A, B, A prints three lines.
    if (m_last == fault) {
        return;
    }
    m_last = fault;
    std::fprintf(stderr, "brewtick: could not %s the registry store %s: %s\n",
                 action == StoreAction::Save ? "save to" : "read", fault.file.c_str(), reason.c_str());
    if (m_delivering) {
        m_pending.push_back(std::move(fault));
    }
}

void FaultReporter::clear()
{
    const std::lock_guard lock(m_mutex);
    m_last.reset();
}

void FaultReporter::deliver()
{
    std::vector<host::StoreFault> faults;
    {
        const std::lock_guard lock(m_mutex);
        faults.swap(m_pending);
    }
    // The lock is released by now, so a tell during these calls can take it and queue for the next
    // deliver.
    for (const host::StoreFault& fault : faults) {
        host::Device::instance().reportStoreFault(fault);
    }
}

void FaultReporter::stopDelivering()
{
    const std::lock_guard lock(m_mutex);
    m_delivering = false;
    // Their stderr lines are already out.
    m_pending.clear();
}

} // namespace bt::registry
