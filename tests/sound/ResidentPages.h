// ResidentPages.h: how much of a loaded library's read-only segments is
// resident in this process, as /proc/self/smaps tells it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bt::test {

struct Resident {
    size_t kb = 0;           // all resident pages
    size_t anonymousKb = 0;  // of them, copies this process wrote
};

struct Mapping {
    unsigned long start = 0, end = 0;
    bool writable = false, executable = false;
    std::string path;
    size_t rssKb = 0, anonymousKb = 0;
};

// The non-writable mappings the loader made of the libraries whose file name
// starts with library, in address order.
std::vector<Mapping> loadedReadOnly(std::string_view library);

// Over the non-writable mappings of the loaded libraries whose file name
// starts with library.
Resident residentReadOnly(std::string_view library);

}  // namespace bt::test
