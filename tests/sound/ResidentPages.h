// ResidentPages.h: how much of a loaded library's read-only segments is
// resident in this process, as /proc/self/smaps tells it.
#pragma once

#include <cstddef>
#include <string_view>

namespace bt::test {

struct Resident {
    size_t kb = 0;           // all resident pages
    size_t anonymousKb = 0;  // of them, copies this process wrote
};

// Over the non-writable mappings of the files whose name starts with library.
Resident residentReadOnly(std::string_view library);

}  // namespace bt::test
