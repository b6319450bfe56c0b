// MenuTemplate.cpp: parsing the two menu template forms.
#include "platform/resources/MenuTemplate.h"

namespace bt::res {

namespace {

// Template flag bits of the standard form.
constexpr uint16_t kGrayed = 0x0001;
constexpr uint16_t kChecked = 0x0008;
constexpr uint16_t kPopup = 0x0010;
constexpr uint16_t kEnd = 0x0080;
constexpr uint16_t kSeparatorFlag = 0x0800;
// Extended form: type, state and the per-item resource info word.
constexpr uint32_t kExTypeSeparator = 0x0800;
constexpr uint32_t kExStateGrayed = 0x0003;
constexpr uint32_t kExStateChecked = 0x0008;
constexpr uint16_t kExInfoPopup = 0x0001;
constexpr uint16_t kExInfoEnd = 0x0080;

// Deep enough for any real menu; keeps hostile data from exhausting the stack.
constexpr int kMaxDepth = 16;

bool parseLevel(ByteReader& in, std::vector<MenuItem>& out, int depth)
{
    if (depth > kMaxDepth) {
        return false;
    }
    for (;;) {
        MenuItem item;
        const uint16_t flags = in.u16();
        item.popup = (flags & kPopup) != 0;
        if (!item.popup) {
            item.id = in.u16();
        }
        item.text = in.string();
        if (!in.ok()) {
            return false;
        }
        item.grayed = (flags & kGrayed) != 0;
        item.checked = (flags & kChecked) != 0;
        // A resource compiler writes a separator as an item with no id and no text.
        item.separator = !item.popup && ((flags & kSeparatorFlag) != 0 || (item.id == 0 && item.text.empty()));
        if (item.popup && !parseLevel(in, item.children, depth + 1)) {
            return false;
        }
        out.push_back(std::move(item));
        if ((flags & kEnd) != 0) {
            return true;
        }
    }
}

bool parseLevelEx(ByteReader& in, std::vector<MenuItem>& out, int depth)
{
    if (depth > kMaxDepth) {
        return false;
    }
    for (;;) {
        MenuItem item;
        const uint32_t type = in.u32();
        const uint32_t state = in.u32();
        item.id = in.u32();
        const uint16_t info = in.u16();
        item.text = in.string();
        in.align(4);
        item.popup = (info & kExInfoPopup) != 0;
        if (item.popup) {
            in.u32();  // help id
        }
        if (!in.ok()) {
            return false;
        }
        item.separator = (type & kExTypeSeparator) != 0;
        item.grayed = (state & kExStateGrayed) != 0;
        item.checked = (state & kExStateChecked) != 0;
        if (item.popup && !parseLevelEx(in, item.children, depth + 1)) {
            return false;
        }
        out.push_back(std::move(item));
        if ((info & kExInfoEnd) != 0) {
            return true;
        }
    }
}

}  // namespace

std::optional<MenuTemplate> parseMenuTemplate(Bytes data)
{
    ByteReader in(data);
    const uint16_t version = in.u16();
    const uint16_t offset = in.u16();
    if (!in.ok()) {
        return std::nullopt;
    }
    MenuTemplate menu;
    if (version == 0) {
        in.skip(offset);
        if (!parseLevel(in, menu.items, 0)) {
            return std::nullopt;
        }
        return menu;
    }
    if (version == 1) {
        // The offset counts from the end of the offset word and skips the help id.
        ByteReader items(data, size_t{4} + offset);
        if (!items.ok() || !parseLevelEx(items, menu.items, 0)) {
            return std::nullopt;
        }
        return menu;
    }
    return std::nullopt;
}

}  // namespace bt::res
