// StoreFile.h: opening registry.db: refusing what is not a file, reading what
// cannot be written, and setting aside a file that is not a store.
//
// registry.db must be a regular file or absent: a symbolic link (SQLite would
// follow it, to a device or anywhere else, and put its journal beside the
// target), a folder or a device is refused. A store that can be read but not
// written (a read-only file or folder, a full disk) is opened read-only, so
// that what it holds still loads; the reason comes with it, for the first write
// that fails. A file that SQLite rejects as a database, that fails its
// integrity check, or whose tables are not this store's is renamed to
// registry.db.corrupt-<unix time> (with -<n> added when that name is taken;
// nothing is overwritten or deleted), together with its journal files, and a
// fresh store takes its place. Exactly one line on stderr says where the old
// file went.
#pragma once

#include "platform/registry/RegistryStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bt::registry {

inline constexpr const char* kStoreFileName = "registry.db";

struct OpenedStore {
    std::unique_ptr<RegistryStore> store;
    // Without a store: Busy (another process held the folder or the store too
    // long) or Fault.
    StoreError error = StoreError::Fault;
    // Without a store, why not; with a read-only one, why it cannot be written;
    // empty otherwise.
    std::string reason;
};

// The store in the given folder, created when missing.
OpenedStore openStoreFile(const std::filesystem::path& folder);

} // namespace bt::registry
