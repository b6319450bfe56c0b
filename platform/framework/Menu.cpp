// Menu.cpp: CMenu, a face on the shell's menus.
#include "platform/framework/HandleMap.h"

// Forwards menu calls to the handle in m_hMenu. The destructor destroys a menu still held, so the
// wrappers FromHandle makes, also for GetSubMenu, are temporaries whose handle is cleared before
// deletion.
CMenu::CMenu() : m_hMenu(nullptr)
{
}

CMenu::~CMenu()
{
    if (m_hMenu != nullptr) {
        ::DestroyMenu(m_hMenu);
    }
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    return hMenu != nullptr ? bt::fw::temporaries().wrap<CMenu>(hMenu) : nullptr;
}

UINT CMenu::GetMenuItemCount() const
{
    ASSERT(m_hMenu != nullptr);
    const int nCount = ::GetMenuItemCount(m_hMenu);
    // The system reports failure as -1; returning 0 keeps loops over the unsigned count from
    // running away.
    return nCount < 0 ? 0 : static_cast<UINT>(nCount);
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    ASSERT(m_hMenu != nullptr);
    return ::GetMenuItemID(m_hMenu, nPos);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    ASSERT(m_hMenu != nullptr);
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    ASSERT(m_hMenu != nullptr);
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
