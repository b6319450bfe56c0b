// ResourceFile.h: the binary .res container, split into its resources.
//
// A .res file is a sequence of records, each a header (data size, header size,
// type, name, data version, memory flags, language, version, characteristics)
// followed by the data, every record DWORD-aligned. The parser checks every
// size against the bytes it was given and rejects the whole blob when one is off.
#pragma once

#include "platform/resources/ByteReader.h"

#include <optional>
#include <vector>

namespace bt::res {

struct ResourceEntry {
    NameOrOrdinal type;
    NameOrOrdinal name;
    uint32_t dataVersion = 0;
    uint16_t memoryFlags = 0;
    uint16_t language = 0;
    uint32_t version = 0;
    uint32_t characteristics = 0;
    Bytes data;  // a view into the blob handed to parseResourceFile
};

// The resources of a .res blob in file order, without the empty leading record
// that resource compilers write; nullopt when any record is truncated or its
// sizes do not fit. The entries view the blob, which must outlive them.
std::optional<std::vector<ResourceEntry>> parseResourceFile(Bytes blob);

// Whether a stored type or name answers a lookup key: ordinals by value,
// strings without regard to case (resource compilers store names upper-cased).
bool matchesKey(const NameOrOrdinal& stored, const NameOrOrdinal& key);

}  // namespace bt::res
