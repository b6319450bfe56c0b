// NotifyApi.cpp: the shell's bubble calls of api/notify.h.
#include <api/notify.h>

#include "platform/shell/notify/NotifyShell.h"

using bt::shell::notify::NotificationKey;
using bt::shell::notify::NotificationRecord;
using bt::shell::notify::NotifyShell;

LRESULT SHNotificationAdd(SHNOTIFICATIONDATA* pndAdd)
{
    if (pndAdd == nullptr) {
        return E_INVALIDARG;
    }
    std::optional<NotificationRecord> record = NotificationRecord::copy(*pndAdd);
    if (!record) {
        return E_INVALIDARG;
    }
    return NotifyShell::instance().add(std::move(*record));
}

LRESULT SHNotificationRemove(const CLSID* pclsid, DWORD dwID)
{
    if (pclsid == nullptr) {
        return E_INVALIDARG;
    }
    // Nothing was ever added when the shell's thread has not started.
    NotifyShell* shell = NotifyShell::running();
    return shell != nullptr ? shell->remove(NotificationKey{*pclsid, dwID}) : E_FAIL;
}
