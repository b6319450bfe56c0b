// AcceleratorTable.h: an accelerator resource as a list of key bindings.
#pragma once

#include "platform/resources/ByteReader.h"

#include <optional>
#include <vector>

namespace bt::res {

struct Accelerator {
    // Flag bits as stored: FVIRTKEY 0x01, FNOINVERT 0x02, FSHIFT 0x04, FCONTROL 0x08, FALT 0x10.
    uint8_t flags = 0;
    uint16_t key = 0;  // a virtual-key code with FVIRTKEY, else a character
    uint16_t command = 0;
};

// The entries up to the one marked last; nullopt when the data ends before it.
std::optional<std::vector<Accelerator>> parseAcceleratorTable(Bytes data);

}  // namespace bt::res
