// FontLibrary.h: maps logical fonts to installed faces through fontconfig.
//
// "Tahoma", an empty face name and the system font map to a sans face
// (DejaVu Sans, else fontconfig's sans-serif); a face that is not installed
// falls back the same way, so resolving never fails while any font exists.
// Instances are made once per (file, size, synthesis) and kept.
#pragma once

#include "platform/graphics/FontInstance.h"

#include <api/gdi.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace bt::gfx {

class FontLibrary {
public:
    static FontLibrary& instance();

    // Null only when no font at all can be opened.
    std::shared_ptr<FontInstance> resolve(const LOGFONTW& logfont);

private:
    FontLibrary();
    ~FontLibrary();
    using Key = std::tuple<std::string, int, int, int>;  // file, face index, height, synthesis

    std::mutex m_mutex;
    std::shared_ptr<FreeType> m_freeType;
    std::map<Key, std::shared_ptr<FontInstance>> m_instances;
};

}  // namespace bt::gfx
