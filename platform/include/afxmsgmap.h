// afxmsgmap.h: the framework's object root (CObject, CRuntimeClass), command targets,
// message maps and command update (CCmdUI).
//
// A message map is a static table per class, chained to its base class's table.
// Each entry names a message (or a command id range with a notification code) and a
// small function that unpacks wParam/lParam and calls the class's handler. The
// macros below build those entries; each one's handler signature is written above it.
// Included by afxwin.h; the macros need the window and DC classes declared there.
#pragma once

#include <afx.h>

#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CObject;
class CMenu;
class CWnd;

// The runtime-class record of DECLARE_DYNAMIC classes: name, size, schema, base.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();  // null: no dynamic creation
    const CRuntimeClass* m_pBaseClass;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                         \
public:                                                     \
    static const CRuntimeClass class##class_name;           \
    virtual const CRuntimeClass* GetRuntimeClass() const;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                 \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         0xFFFF, nullptr, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CObject
{
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

protected:
    CObject();

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// Message maps ------------------------------------------------------------------

// Unpacks one message for one handler. nMsg is the message as it arrived (for
// the control-colour entries, which serve several messages); *pResult receives
// the handler's result where it has one.
typedef void (*AFX_PMSG)(CCmdTarget* pTarget, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// A window message: nCode, nID and nLastID are 0. A command or notification:
// nMessage is WM_COMMAND or WM_NOTIFY, nCode the notification code, ids the range.
struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// OnCmdMsg's extra data for WM_NOTIFY (nCode = MAKELONG(code, WM_NOTIFY)).
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// Control-colour entries: one pseudo message for every WM_CTLCOLORxxx, and the
// reflected form a child receives when its parent is asked for its colours.
#define WM_CTLCOLOR 0x0019
#define WM_REFLECT_BASE 0xBC00
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

#define afx_msg

#define DECLARE_MESSAGE_MAP()                           \
protected:                                              \
    static const AFX_MSGMAP* GetThisMessageMap();       \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                       \
    {                                                                                     \
        typedef theClass ThisClass;                                                       \
        typedef baseClass TheBaseClass;                                                   \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>, "map chained to a class that is not a base"); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                 \
            {0, 0, 0, 0, nullptr}                                                         \
        };                                                                                \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                               \
    }

#define AFX_THIS_(p) static_cast<ThisClass*>(p)
#define AFX_MSG_ENTRY_(msg, body) \
    {static_cast<UINT>(msg), 0, 0, 0, [](CCmdTarget* p_, UINT m_, WPARAM w_, LPARAM l_, LRESULT* r_) { \
        (void)m_; (void)w_; (void)l_; (void)r_; body; }},

// int OnCreate(LPCREATESTRUCT lpCreateStruct)
#define ON_WM_CREATE() AFX_MSG_ENTRY_(WM_CREATE, *r_ = AFX_THIS_(p_)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l_)))
// void OnDestroy()
#define ON_WM_DESTROY() AFX_MSG_ENTRY_(WM_DESTROY, AFX_THIS_(p_)->OnDestroy())
// void OnClose()
#define ON_WM_CLOSE() AFX_MSG_ENTRY_(WM_CLOSE, AFX_THIS_(p_)->OnClose())
// void OnPaint()
#define ON_WM_PAINT() AFX_MSG_ENTRY_(WM_PAINT, AFX_THIS_(p_)->OnPaint())
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() \
    AFX_MSG_ENTRY_(WM_SIZE, AFX_THIS_(p_)->OnSize(static_cast<UINT>(w_), LOWORD(l_), HIWORD(l_)))
// void OnSetFocus(CWnd* pOldWnd)
#define ON_WM_SETFOCUS() \
    AFX_MSG_ENTRY_(WM_SETFOCUS, AFX_THIS_(p_)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))))
// void OnLButtonDown(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDOWN() \
    AFX_MSG_ENTRY_(WM_LBUTTONDOWN, AFX_THIS_(p_)->OnLButtonDown(static_cast<UINT>(w_), CPoint(GET_X_LPARAM(l_), GET_Y_LPARAM(l_))))
// void OnLButtonUp(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONUP() \
    AFX_MSG_ENTRY_(WM_LBUTTONUP, AFX_THIS_(p_)->OnLButtonUp(static_cast<UINT>(w_), CPoint(GET_X_LPARAM(l_), GET_Y_LPARAM(l_))))
// void OnMouseMove(UINT nFlags, CPoint point)
#define ON_WM_MOUSEMOVE() \
    AFX_MSG_ENTRY_(WM_MOUSEMOVE, AFX_THIS_(p_)->OnMouseMove(static_cast<UINT>(w_), CPoint(GET_X_LPARAM(l_), GET_Y_LPARAM(l_))))
// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENUPOPUP() \
    AFX_MSG_ENTRY_(WM_INITMENUPOPUP, AFX_THIS_(p_)->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(w_)), LOWORD(l_), HIWORD(l_)))
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), for every WM_CTLCOLORxxx a window gets
#define ON_WM_CTLCOLOR()                                                                                   \
    AFX_MSG_ENTRY_(WM_CTLCOLOR, *r_ = reinterpret_cast<LRESULT>(AFX_THIS_(p_)->OnCtlColor(                \
                                    CDC::FromHandle(reinterpret_cast<HDC>(w_)), CWnd::FromHandle(reinterpret_cast<HWND>(l_)), \
                                    m_ - WM_CTLCOLORMSGBOX)))
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor), when the parent is asked for this control's colours;
// a non-null brush is the answer, null lets the parent decide
#define ON_WM_CTLCOLOR_REFLECT()                                                                           \
    AFX_MSG_ENTRY_(WM_REFLECT_BASE + WM_CTLCOLOR, *r_ = reinterpret_cast<LRESULT>(AFX_THIS_(p_)->CtlColor( \
                                    CDC::FromHandle(reinterpret_cast<HDC>(w_)), m_ - WM_CTLCOLORMSGBOX)))
// LRESULT memberFxn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY_(message, *r_ = AFX_THIS_(p_)->memberFxn(w_, l_))
// LRESULT memberFxn(WPARAM wParam, LPARAM lParam), for the number RegisterWindowMessage gave
// nMessageVariable (registered before the map is first searched)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) ON_MESSAGE(nMessageVariable, memberFxn)

#define AFX_CMD_ENTRY_(msg, code, id, body)                                                              \
    {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),      \
     [](CCmdTarget* p_, UINT m_, WPARAM w_, LPARAM l_, LRESULT* r_) { (void)m_; (void)w_; (void)l_; (void)r_; body; }},

// void memberFxn(), for a menu, accelerator or button command
#define ON_COMMAND(id, memberFxn) AFX_CMD_ENTRY_(WM_COMMAND, CN_COMMAND, id, AFX_THIS_(p_)->memberFxn())
// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_CMD_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, AFX_THIS_(p_)->memberFxn(reinterpret_cast<CCmdUI*>(l_)))
// void memberFxn(), for notification code wNotifyCode from control id
#define ON_CONTROL(wNotifyCode, id, memberFxn) AFX_CMD_ENTRY_(WM_COMMAND, wNotifyCode, id, AFX_THIS_(p_)->memberFxn())
// void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    AFX_CMD_ENTRY_(WM_NOTIFY, static_cast<WORD>(wNotifyCode), id, AFX_THIS_(p_)->memberFxn(reinterpret_cast<NMHDR*>(l_), r_))

#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)

// Command targets ------------------------------------------------------------------

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    virtual ~CCmdTarget();

    // Routes a command (CN_COMMAND, a control notification, MAKELONG(code, WM_NOTIFY))
    // or a command-update request (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) through
    // this target's map chain. With pHandlerInfo, only reports whether a handler
    // exists (and which) without calling it. TRUE when handled or found.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    DECLARE_MESSAGE_MAP()

public:
    // The entry of window message nMsg in this target's map chain, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMsg) const;
};

// Command update: set up for one menu item (or one window, m_pOther) and ask a
// target's route whether and how to show it.
class CCmdUI
{
public:
    CCmdUI();

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;
    CMenu* m_pSubMenu;      // set when the item opens a submenu: Enable leaves such items alone
    CMenu* m_pParentMenu;
    CWnd* m_pOther;         // a window to enable instead of a menu item
    BOOL m_bEnableChanged;
    UINT m_nIndexMax;

    void Enable(BOOL bOn = TRUE);

    // Asks pTarget's route for an update handler of m_nID. When none changed the
    // enabled state and bDisableIfNoHndler is set, enables the item exactly when a
    // command handler on the route serves m_nID. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
