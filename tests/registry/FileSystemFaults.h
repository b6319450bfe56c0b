// FileSystemFaults.h: the store's file system failing as it does on a desktop,
// for tests that may run as root (where file modes stop nothing).
//
// It replaces system calls of SQLite's unix VFS (SQLite's own fault-injection
// hook), so SQLite meets exactly the errors that a read-only file, a read-only
// folder or a full disk give it. Install before any connection is opened (the
// call table is not guarded); faults then switch at any time, from any thread.
#pragma once

#include "platform/host/Device.h"

#include <filesystem>
#include <ostream>

namespace bt::registry::test {

enum class FileSystemFault {
    None,
    ReadOnlyFile,    // registry.db cannot be opened for writing (EACCES)
    ReadOnlyFolder,  // nothing can be created or removed in the folder (EACCES)
    DiskFull,        // no write may grow a file (ENOSPC)
};

// Puts the wrappers in place for files in folder. Once per process.
void installFileSystemFaults(const std::filesystem::path& folder);
void setFileSystemFault(FileSystemFault fault);

} // namespace bt::registry::test

namespace bt::host {

// For the tests' messages: what the device was told.
inline void PrintTo(const StoreFault& fault, std::ostream* out)
{
    *out << (fault.action == StoreFault::Action::Save ? "save " : "read ") << fault.file << ": " << fault.reason;
}

} // namespace bt::host
