// MenuApi.cpp: the menu calls of api/menu.h over the menu table, and menus
// built from menu resources.
#include "platform/shell/MenuTable.h"

#include "platform/resources/MenuTemplate.h"

#include <windows.h>

#include <algorithm>

using bt::shell::MenuItemData;
using bt::shell::MenuTable;

namespace {

MenuTable& table() { return MenuTable::instance(); }

// Returns false so that callers can set the error and return in one statement; GetMenuItemCount
// uses only the error and returns its own -1.
bool failMenu()
{
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
}

// Copies the parsed items into a new menu, calling itself for each popup so that the submenu
// exists before the item pointing to it is inserted.
HMENU build(const std::vector<bt::res::MenuItem>& items)
{
    const HMENU menu = table().create();
    for (const bt::res::MenuItem& from : items) {
        MenuItemData item;
        item.text = from.text;
        item.id = from.id;
        item.flags = (from.separator ? MF_SEPARATOR : 0) | (from.grayed ? MF_GRAYED : 0) |
                     (from.checked ? MF_CHECKED : 0);
        if (from.popup) {
            // A popup is reached through its submenu handle, so whatever id the template gave is
            // dropped.
            item.flags |= MF_POPUP;
            item.id = 0;
            item.submenu = build(from.children);
        }
        // SIZE_MAX lies past any real position and stands for the end, which keeps the template's
        // order.
        table().insert(menu, SIZE_MAX, std::move(item));
    }
    return menu;
}

// uIDNewItem is a submenu handle when MF_POPUP is set and a command id otherwise; a plain
// separator keeps neither id nor text. A value is returned on each path, which InsertMenu relies
// on when it dereferences the result.
std::optional<MenuItemData> newItem(UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    MenuItemData item;
    // The mask keeps call-only bits such as MF_BYPOSITION out of the stored flags.
    item.flags = uFlags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP);
    if (item.flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(uIDNewItem);
    } else if (!(item.flags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(uIDNewItem);
    }
    if (lpNewItem && !(item.flags & MF_SEPARATOR)) {
        item.text = lpNewItem;
    }
    return item;
}

}  // namespace

// Builds a fresh menu on each call. A missing resource and one that does not parse report the same
// error.
HMENU LoadMenu(HINSTANCE hInstance, LPCWSTR lpMenuName)
{
    const HRSRC found = FindResource(hInstance, lpMenuName, RT_MENU);
    const void* data = found ? LockResource(LoadResource(hInstance, found)) : nullptr;
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto bytes = bt::res::Bytes(static_cast<const std::byte*>(data), SizeofResource(hInstance, found));
    const std::optional<bt::res::MenuTemplate> parsed = bt::res::parseMenuTemplate(bytes);
    if (!parsed) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return build(parsed->items);
}

HMENU CreatePopupMenu() { return table().create(); }

BOOL DestroyMenu(HMENU hMenu) { return table().destroy(hMenu) ? TRUE : failMenu(); }

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    HMENU sub = nullptr;
    // A negative position is turned away before the cast, which would make -1 a huge unsigned
    // index. The result stays null for an item without a popup.
    if (nPos >= 0) {
        table().withItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION, [&](MenuItemData& item) { sub = item.submenu; });
    }
    return sub;
}

int GetMenuItemCount(HMENU hMenu)
{
    const auto snapshot = table().snapshot(hMenu);
    if (!snapshot) {
        failMenu();
        // -1 sets a bad handle apart from an empty menu, which gives 0.
        return -1;
    }
    return static_cast<int>(snapshot->items.size());
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    UINT id = static_cast<UINT>(-1);
    if (nPos >= 0) {
        table().withItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION, [&](MenuItemData& item) {
            // A popup gives -1, the same answer as a position that was not found; a separator
            // gives 0.
            id = item.submenu ? static_cast<UINT>(-1) : item.separator() ? 0 : item.id;
        });
    }
    return id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    UINT state = static_cast<UINT>(-1);
    HMENU sub = nullptr;
    table().withItem(hMenu, uId, uFlags, [&](MenuItemData& item) {
        state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
        sub = item.submenu;
    });
    if (sub) {
        // For a popup the item count goes into bits 8 to 15: three items with only MF_POPUP (0x10)
        // set give 0x310. The count is taken after withItem has returned, so the table is not
        // entered again from inside the callback, and a failed count of -1 becomes 0.
        state |= static_cast<UINT>(std::max(GetMenuItemCount(sub), 0) & 0xFF) << 8;
    }
    return state;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    // -1 means no item was found; otherwise the caller gets the old grayed and disabled bits.
    BOOL previous = -1;
    table().withItem(hMenu, uIDEnableItem, uEnable & MF_BYPOSITION, [&](MenuItemData& item) {
        previous = static_cast<BOOL>(item.flags & (MF_GRAYED | MF_DISABLED));
        // MF_ENABLED is 0, so clearing both bits and adding none enables the item; its other flags
        // are kept.
        item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    });
    return previous;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    // The largest UINT serves as a position beyond the last item, leaving it to insert() to place
    // the item at the end.
    return InsertMenu(hMenu, static_cast<UINT>(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    // Checked first so that a bad menu reports an invalid handle, while a refused insertion below
    // reports an invalid parameter.
    if (!table().valid(hMenu)) {
        return failMenu();
    }
    // Stays at this value when no item has the given command, so the new item then goes to the
    // end.
    size_t position = SIZE_MAX;
    if (uFlags & MF_BYPOSITION) {
        position = uPosition;
    } else {
        // Before the item with that command among this menu's own items.
        const auto snapshot = table().snapshot(hMenu);
        // The snapshot is tested although the handle was valid above, as it is a separate lookup
        // that can come back empty.
        for (size_t i = 0; snapshot && i < snapshot->items.size(); ++i) {
            if (!snapshot->items[i].submenu && snapshot->items[i].id == uPosition) {
                position = i;
                break;
            }
        }
    }
    std::optional<MenuItemData> item = newItem(uFlags, uIDNewItem, lpNewItem);
    if (!table().insert(hMenu, position, std::move(*item))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

