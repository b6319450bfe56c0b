// ResourceFile.cpp: parsing the .res container.
#include "platform/resources/ResourceFile.h"

#include "platform/text/CaseFolding.h"

namespace bt::res {

namespace {

// DataSize, HeaderSize, two one-ordinal names, DataVersion .. Characteristics.
constexpr uint32_t kMinHeaderSize = 32;

// Reads the record at in and moves in past it only on success. The entry's data is a view into
// blob.
std::optional<ResourceEntry> parseRecord(ByteReader& in, Bytes blob)
{
    const size_t start = in.offset();
    const uint32_t dataSize = in.u32();
    const uint32_t headerSize = in.u32();
    // Header size counts the two size words already read, hence the 8: a 32-byte header needs 24
    // more bytes. This check also keeps start + headerSize within the blob.
    if (!in.ok() || headerSize < kMinHeaderSize || headerSize > in.remaining() + 8) {
        return std::nullopt;
    }
    // The names and fields must lie inside the header itself.
    ByteReader header(blob.first(start + headerSize), in.offset());
    ResourceEntry entry;
    entry.type = header.nameOrOrdinal();
    entry.name = header.nameOrOrdinal();
    header.align(4);
    entry.dataVersion = header.u32();
    entry.memoryFlags = header.u16();
    entry.language = header.u16();
    entry.version = header.u32();
    entry.characteristics = header.u32();
    if (!header.ok() || entry.type.isNone() || entry.name.isNone()) {
        return std::nullopt;
    }
    // The data starts at the declared end of the header, not where field parsing stopped, so extra
    // header bytes are skipped.
    ByteReader body(blob, start + headerSize);
    entry.data = body.take(dataSize);
    if (!body.ok()) {
        return std::nullopt;
    }
    body.align(4);
    in = body;
    return entry;
}

}  // namespace

// One bad record discards the whole list. An empty blob must give an empty list, since
// programModule falls back on that.
std::optional<std::vector<ResourceEntry>> parseResourceFile(Bytes blob)
{
    std::vector<ResourceEntry> entries;
    ByteReader in(blob);
    while (!in.atEnd()) {
        auto entry = parseRecord(in, blob);
        if (!entry) {
            return std::nullopt;
        }
        // Such a record is dropped wherever it stands, not just at the front.
        const bool placeholder = entry->type.isOrdinal() && entry->type.ordinal() == 0 && entry->data.empty();
        if (!placeholder) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

bool matchesKey(const NameOrOrdinal& stored, const NameOrOrdinal& key)
{
    // Ordinals and names never match each other: ordinal 5 is not the name "5".
    if (stored.isOrdinal() || key.isOrdinal()) {
        return stored.isOrdinal() && key.isOrdinal() && stored.ordinal() == key.ordinal();
    }
    if (!stored.isString() || !key.isString()) {
        return false;
    }
    // The compiler stores names upper-cased; a lookup matches in any case.
    return text::equalIgnoringCase(stored.string(), key.string());
}

}  // namespace bt::res
