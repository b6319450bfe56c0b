// CmdTarget.cpp: the object root, runtime classes, message-map lookup and command routing.
#include <afxwin.h>

// Provides the root runtime class and the search that turns a message or command into a handler.
// Message maps form a chain from the most derived class to the root, and the first match wins, so
// a derived entry hides its base's. Plain messages are only looked up here; commands and
// notifications are looked up and then either reported to the caller or run.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CObject::CObject() = default;
CObject::~CObject() = default;

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

// The root of every map chain.
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The null pfn marks the end of an entry array and the null base function the end of the
    // chain, so this map matches nothing and stops the search.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

namespace {

// Each entry array must end with a null pfn: nothing else bounds the inner loop.
template <class Match>
const AFX_MSGMAP_ENTRY* findEntry(const AFX_MSGMAP* pMap, Match match)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; pEntry++) {
            if (match(*pEntry)) {
                return pEntry;
            }
        }
    }
    return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMsg) const
{
    return findEntry(GetMessageMap(), [nMsg](const AFX_MSGMAP_ENTRY& entry) {
        // Requiring zero code and ids keeps an entry meant for one command or control from being
        // taken as the handler of the whole message.
        return entry.nMessage == nMsg && entry.nCode == 0 && entry.nID == 0 && entry.nLastID == 0;
    });
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Notifications arrive as MAKELONG(code, WM_NOTIFY); commands and control
    // notifications carry their code alone.
    UINT nMsg = WM_COMMAND;
    UINT nEntryCode = static_cast<UINT>(nCode);
    // The update code is not a packed pair, so it is compared whole. Otherwise MAKELONG(5,
    // WM_NOTIFY) gives message WM_NOTIFY and code 5, while a plain 5 has a zero high word and
    // stays WM_COMMAND.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        const UINT nHigh = HIWORD(static_cast<UINT>(nCode));
        nEntryCode = LOWORD(static_cast<UINT>(nCode));
        if (nHigh != 0) {
            nMsg = nHigh;
        }
    }
    const AFX_MSGMAP_ENTRY* pEntry = findEntry(GetMessageMap(), [&](const AFX_MSGMAP_ENTRY& entry) {
        return entry.nMessage == nMsg && entry.nCode == nEntryCode && entry.nID != 0 && nID >= entry.nID &&
               nID <= entry.nLastID;
    });
    if (pEntry == nullptr) {
        return FALSE;
    }
    // With pHandlerInfo the call is a question: the handler is reported but not run.
    // CCmdUI::DoUpdate uses this to enable an item that has a handler.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = pEntry;
        return TRUE;
    }

    // The handler may delete this target: nothing below touches it afterwards.
    LRESULT lResult = 0;
    if (nMsg == WM_NOTIFY) {
        AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        // The handler writes its result straight to the notification's pResult, so pExtra must
        // point to an AFX_NOTIFY here.
        pEntry->pfn(this, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(pNotify->pNMHDR), pNotify->pResult);
        return TRUE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI) {
        pEntry->pfn(this, WM_COMMAND, 0, reinterpret_cast<LPARAM>(pExtra), &lResult);
        return TRUE;
    }
    pEntry->pfn(this, WM_COMMAND, 0, 0, &lResult);
    return TRUE;
}
