// ProgramIcon.cpp: the module's first icon group, decoded as the graphics layer
// decodes any icon.
#include "platform/entry/ProgramIcon.h"

#include "platform/graphics/Images.h"
#include "platform/resources/IconGroup.h"

namespace bt::entry {

namespace {

// Larger than any icon image: the nearest is then the largest.
constexpr int kLargest = 256;

}  // namespace

host::sdl::WindowIcon programIcon()
{
    const res::ResourceModule& module = res::programModule();
    for (const res::ResourceEntry& entry : module.entries()) {
        if (!entry.type.isOrdinal() || entry.type.ordinal() != static_cast<uint16_t>(res::ResourceType::GroupIcon) ||
            !entry.name.isOrdinal()) {
            continue;
        }
        const auto image = res::loadIcon(module, entry.name.ordinal(), kLargest, kLargest);
        const auto decoded = image ? gfx::decodeDib(reinterpret_cast<const uint8_t*>(image->bytes.data()),
                                                    image->bytes.size(), true)
                                   : std::nullopt;
        if (!decoded) {
            return {};
        }
        return {decoded->width, decoded->height, decoded->argb};
    }
    return {};
}

}  // namespace bt::entry
