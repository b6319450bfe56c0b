// api/menu.h: menus: HMENU objects built from menu resources or by hand, their
// items' states, and the modal popup (owned by platform/shell).
//
// A menu owns its submenus: DestroyMenu and DeleteMenu destroy them with it,
// RemoveMenu hands the submenu back to the caller. Every call is safe from any
// thread; a destroyed or bogus handle fails with ERROR_INVALID_MENU_HANDLE.
#pragma once

#include <windef.h>
#include <winerror.h>

// Item flags: how an item is found, what it is, its state.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_POPUP 0x00000010L
#define MF_HILITE 0x00000080L
#define MF_UNHILITE 0x00000000L

// Where a popup opens from its point (the menu bar's popup soft keys).
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L

// A menu resource of the module (NULL: the program's); NULL with
// ERROR_RESOURCE_NAME_NOT_FOUND when there is none or it is malformed.
HMENU LoadMenu(HINSTANCE hInstance, LPCWSTR lpMenuName);
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);

// Positions count from 0. MF_BYCOMMAND searches submenus too.
HMENU GetSubMenu(HMENU hMenu, int nPos);  // NULL when the item opens no submenu
int GetMenuItemCount(HMENU hMenu);        // -1 for a bad handle
// The item's command id; 0 for a separator, (UINT)-1 for a submenu or no such item.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// MF_GRAYED/MF_DISABLED/MF_CHECKED/MF_SEPARATOR/MF_POPUP of the item; for a
// submenu the item count is in the high byte. (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// The previous MF_GRAYED/MF_DISABLED bits, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);

// uFlags: MF_STRING, MF_SEPARATOR or MF_POPUP (uIDNewItem is then the submenu,
// which the menu takes over), with MF_GRAYED/MF_DISABLED/MF_CHECKED.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);

#define LoadMenuW LoadMenu
#define AppendMenuW AppendMenu
#define InsertMenuW InsertMenu
