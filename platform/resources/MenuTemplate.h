// MenuTemplate.h: a menu resource as a tree of items.
//
// Reads both template forms: the standard one (version 0: flags, id, text) and
// the extended one (version 1: type, state, id, text, help id). The windowing
// and shell build real menus and menu bars from the tree.
#pragma once

#include "platform/resources/ByteReader.h"

#include <optional>
#include <vector>

namespace bt::res {

struct MenuItem {
    std::u16string text;
    uint32_t id = 0;
    bool popup = false;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItem> children;  // only for popups
};

struct MenuTemplate {
    std::vector<MenuItem> items;  // the top level
};

// nullopt when the template is truncated, nested too deeply or of an unknown version.
std::optional<MenuTemplate> parseMenuTemplate(Bytes data);

}  // namespace bt::res
