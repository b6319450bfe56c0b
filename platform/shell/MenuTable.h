// MenuTable.h: the HMENU objects behind api/menu.h.
//
// A menu is a list of items; a popup item owns its submenu, which has a handle
// of its own. All menus live in one table under one mutex, so any thread may
// use any menu; handles are never reused, so a stale HMENU stays invalid.
#pragma once

#include <windef.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bt::shell {

struct MenuItemData {
    std::u16string text;
    UINT id = 0;
    UINT flags = 0;        // MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP
    HMENU submenu = nullptr;

    bool separator() const;
    bool inert() const;    // greyed or disabled
};

// What the popup and the menu bar draw from: a copy, taken under the lock.
struct MenuSnapshot {
    std::vector<MenuItemData> items;
};

class MenuTable {
public:
    static MenuTable& instance();

    HMENU create();
    // Destroys the menu and its submenus; false for a bad handle.
    bool destroy(HMENU menu);
    bool valid(HMENU menu) const;
    std::optional<MenuSnapshot> snapshot(HMENU menu) const;

    // Runs f on the item named by (item, flags), MF_BYCOMMAND searching
    // submenus; false (f not called) when there is none.
    bool withItem(HMENU menu, UINT item, UINT flags, const std::function<void(MenuItemData&)>& f);
    // Inserts before position (or appends when position is past the end);
    // the item's submenu, if any, must be a valid menu.
    bool insert(HMENU menu, size_t position, MenuItemData item);

private:
    MenuTable() = default;
    struct Menu {
        std::vector<MenuItemData> items;
    };
    Menu* find(HMENU menu) const;
    MenuItemData* locate(HMENU menu, UINT item, UINT flags, Menu** owner, size_t* index, int depth);
    void destroyLocked(HMENU menu, int depth);

    mutable std::mutex m_mutex;
    std::map<uintptr_t, std::unique_ptr<Menu>> m_menus;
    uintptr_t m_nextHandle = 0x20000;
};

}  // namespace bt::shell
