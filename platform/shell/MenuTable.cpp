// MenuTable.cpp: menus, their items, lookup by command or position.
#include "platform/shell/MenuTable.h"

#include <api/menu.h>

namespace bt::shell {

namespace {
// Deeper nesting than this is a cycle or a fault, never a real menu.
constexpr int kMaxDepth = 16;
}

bool MenuItemData::separator() const { return (flags & MF_SEPARATOR) != 0; }
bool MenuItemData::inert() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }

MenuTable& MenuTable::instance()
{
    static MenuTable* table = new MenuTable();  // menus may be used during static destruction
    return *table;
}

// The handle is a counter value used as the map key, not an address: the first menu gets 0x20000,
// the next 0x20004. It must never be dereferenced.
HMENU MenuTable::create()
{
    std::lock_guard lock(m_mutex);
    const uintptr_t key = m_nextHandle;
    m_nextHandle += 4;
    m_menus.emplace(key, std::make_unique<Menu>());
    return reinterpret_cast<HMENU>(key);
}

// The caller must hold m_mutex, and the pointer is good only while the lock is held and the entry
// stays in the table.
MenuTable::Menu* MenuTable::find(HMENU menu) const
{
    const auto it = m_menus.find(reinterpret_cast<uintptr_t>(menu));
    return it == m_menus.end() ? nullptr : it->second.get();
}

void MenuTable::destroyLocked(HMENU menu, int depth)
{
    const auto it = m_menus.find(reinterpret_cast<uintptr_t>(menu));
    if (it == m_menus.end() || depth > kMaxDepth) {
        return;
    }
    // Taking the menu out of the table before visiting its submenus means a cycle finds its own
    // handle gone and stops. owned keeps the items alive for the loop.
    std::unique_ptr<Menu> owned = std::move(it->second);
    m_menus.erase(it);
    for (const MenuItemData& item : owned->items) {
        if (item.submenu) {
            destroyLocked(item.submenu, depth + 1);
        }
    }
}

bool MenuTable::destroy(HMENU menu)
{
    std::lock_guard lock(m_mutex);
    if (!find(menu)) {
        return false;
    }
    // The recursion has its own function because m_mutex is not recursive and is already held
    // here.
    destroyLocked(menu, 0);
    return true;
}

bool MenuTable::valid(HMENU menu) const
{
    std::lock_guard lock(m_mutex);
    return find(menu) != nullptr;
}

std::optional<MenuSnapshot> MenuTable::snapshot(HMENU menu) const
{
    std::lock_guard lock(m_mutex);
    const Menu* m = find(menu);
    if (!m) {
        return std::nullopt;
    }
    return MenuSnapshot{m->items};
}

// Searches depth first and returns the first match. Owner and index are written only on success,
// and the result points into the owner's vector, so it must not outlive the lock or a change to
// the items.
MenuItemData* MenuTable::locate(HMENU menu, UINT item, UINT flags, Menu** owner, size_t* index, int depth)
{
    Menu* m = find(menu);
    if (!m || depth > kMaxDepth) {
        return nullptr;
    }
    // Positions count separators and popup items too, and address this menu alone.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) {
            return nullptr;
        }
        *owner = m;
        *index = item;
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemData& candidate = m->items[i];
        // A popup item's own id is never compared, so it can be reached by position but not by
        // command.
        if (candidate.submenu) {
            if (MenuItemData* inner = locate(candidate.submenu, item, flags, owner, index, depth + 1)) {
                return inner;
            }
        } else if (!candidate.separator() && candidate.id == item) {
            *owner = m;
            *index = i;
            return &candidate;
        }
    }
    return nullptr;
}

bool MenuTable::withItem(HMENU menu, UINT item, UINT flags, const std::function<void(MenuItemData&)>& f)
{
    std::lock_guard lock(m_mutex);
    Menu* owner = nullptr;
    size_t index = 0;
    MenuItemData* found = locate(menu, item, flags, &owner, &index, 0);
    if (!found) {
        return false;
    }
    // f runs with m_mutex held, so it must not call back into the table.
    f(*found);
    return true;
}

bool MenuTable::insert(HMENU menu, size_t position, MenuItemData item)
{
    std::lock_guard lock(m_mutex);
    Menu* m = find(menu);
    if (!m || (item.submenu && (!find(item.submenu) || item.submenu == menu))) {
        return false;
    }
    // Clamping keeps the iterator below in range: with 3 items, position 9 becomes 3, the end.
    if (position > m->items.size()) {
        position = m->items.size();
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    return true;
}

}  // namespace bt::shell
