// AcceleratorTable.cpp: parsing the eight-byte accelerator entries.
#include "platform/resources/AcceleratorTable.h"

namespace bt::res {

namespace {

// Reads entries of four 16-bit words until one carries the last-entry bit; if the data runs out
// first, the entries read so far are dropped.
constexpr uint16_t kLastEntry = 0x80;
constexpr uint16_t kFlagMask = 0x7F;

}  // namespace

std::optional<std::vector<Accelerator>> parseAcceleratorTable(Bytes data)
{
    std::vector<Accelerator> table;
    ByteReader in(data);
    for (;;) {
        const uint16_t flags = in.u16();
        Accelerator entry;
        // Flags 0x91 are stored as 0x11; the 0x80 bit ends the table below.
        entry.flags = static_cast<uint8_t>(flags & kFlagMask);
        entry.key = in.u16();
        entry.command = in.u16();
        in.u16();  // padding
        if (!in.ok()) {
            return std::nullopt;
        }
        table.push_back(entry);
        if ((flags & kLastEntry) != 0) {
            return table;
        }
    }
}

}  // namespace bt::res
