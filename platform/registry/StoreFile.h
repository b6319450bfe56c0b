// StoreFile.h: opening registry.db, and setting aside a file that is not a store.
//
// A file that SQLite rejects as a database, that fails its integrity check, or whose
// tables are not this store's is renamed to registry.db.corrupt-<unix time>
// (with -<n> added when that name is taken; nothing is overwritten or deleted),
// together with its journal files, and a fresh store takes its place. Exactly
// one line on stderr says where the old file went.
#pragma once

#include "RegistryStore.h"

#include <filesystem>
#include <memory>

namespace bt::registry {

inline constexpr const char* kStoreFileName = "registry.db";

// The store in the given folder, created when missing; nullptr when the file
// cannot be opened or set aside (the caller reports an I/O failure).
std::unique_ptr<RegistryStore> openStoreFile(const std::filesystem::path& folder);

} // namespace bt::registry
