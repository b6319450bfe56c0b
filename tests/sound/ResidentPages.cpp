// ResidentPages.cpp: /proc/self/smaps, summed by mapping.
#include "tests/sound/ResidentPages.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bt::test {

Resident residentReadOnly(std::string_view library)
{
    Resident resident;
    std::ifstream smaps("/proc/self/smaps");
    bool counted = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first, second;
        fields >> first >> second;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string offset, device, inode, path;
            fields >> offset >> device >> inode >> path;
            const std::string_view file = std::string_view(path).substr(path.rfind('/') + 1);
            counted = second.find('w') == std::string::npos && file.starts_with(library);
        } else if (counted && first == "Rss:") {
            resident.kb += std::stoul(second);
        } else if (counted && first == "Anonymous:") {
            resident.anonymousKb += std::stoul(second);
        }
    }
    return resident;
}

}  // namespace bt::test
