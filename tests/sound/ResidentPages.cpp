// ResidentPages.cpp: /proc/self/smaps, summed over the mappings the loader
// made: a run of adjacent mappings of the file that holds its code (a
// sanitizer's symbolizer maps parts of the same files for itself). Nothing of
// the library itself is read, so asking touches none of its pages.
#include "tests/sound/ResidentPages.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bt::test {

namespace {

std::vector<Mapping> mappings()
{
    std::vector<Mapping> all;
    std::ifstream smaps("/proc/self/smaps");
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first, second;
        fields >> first >> second;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            Mapping mapping;
            mapping.start = std::stoul(first, nullptr, 16);
            mapping.end = std::stoul(first.substr(first.find('-') + 1), nullptr, 16);
            mapping.writable = second.find('w') != std::string::npos;
            mapping.executable = second.find('x') != std::string::npos;
            std::string offset, device, inode;
            fields >> offset >> device >> inode >> mapping.path;
            all.push_back(mapping);
        } else if (!all.empty() && first == "Rss:") {
            all.back().rssKb = std::stoul(second);
        } else if (!all.empty() && first == "Anonymous:") {
            all.back().anonymousKb = std::stoul(second);
        }
    }
    return all;
}

}  // namespace

std::vector<Mapping> loadedReadOnly(std::string_view library)
{
    const std::vector<Mapping> all = mappings();
    std::vector<Mapping> found;
    for (size_t first = 0; first < all.size();) {
        size_t end = first + 1;
        while (end < all.size() && all[end].path == all[first].path && all[end].start == all[end - 1].end) {
            ++end;
        }
        const std::string& path = all[first].path;
        bool code = false;
        for (size_t i = first; i < end; ++i) {
            code = code || all[i].executable;
        }
        if (code && std::string_view(path).substr(path.rfind('/') + 1).starts_with(library)) {
            for (size_t i = first; i < end; ++i) {
                if (!all[i].writable) {
                    found.push_back(all[i]);
                }
            }
        }
        first = end;
    }
    return found;
}

Resident residentReadOnly(std::string_view library)
{
    Resident resident;
    for (const Mapping& mapping : loadedReadOnly(library)) {
        resident.kb += mapping.rssKb;
        resident.anonymousKb += mapping.anonymousKb;
    }
    return resident;
}

}  // namespace bt::test
