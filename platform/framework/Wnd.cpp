// Wnd.cpp: window objects: attaching to windows, creation, destruction and the
// dispatch of messages through message maps (with control-colour reflection).
#include "platform/framework/Dispatch.h"
#include "platform/framework/HandleMap.h"

// Ties CWnd objects to window handles and routes their messages. Attach and Detach change m_hWnd
// and the permanent handle map together, and the lookups, the destructor and creation all rely on
// that map. WindowProc offers a message to OnWndMsg, which tries command routing, colour
// reflection or the message map; what nobody handles goes on to DefWindowProc. OnNcDestroy ends
// the binding and calls PostNcDestroy last, the point where an object may delete itself.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Stores the marker without a map entry, so the destructor's permanentWindow test keeps it from
// calling DestroyWindow on a value such as HWND_BOTTOM.
CWnd::CWnd(HWND hWndMarker) : m_hWnd(hWndMarker), m_pfnSuper(nullptr)
{
}

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr)
{
}

CWnd::~CWnd()
{
    // A window that outlives its object would send to freed memory.
    if (m_hWnd != nullptr && bt::fw::permanentWindow(m_hWnd) == this) {
        const HWND hwnd = m_hWnd;
        ::DestroyWindow(hwnd);
        // OnNcDestroy normally detaches during the call and clears m_hWnd, hence the saved handle.
        // An entry still present, as after a failed DestroyWindow, would point to a dead object.
        if (bt::fw::permanentWindow(hwnd) == this) {
            Detach();
        }
    }
}

// Prefers the attached object, so that its own state and message map are used; a handle without
// one gets a wrapper from temporaries().
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* pWnd = bt::fw::permanentWindow(hWnd)) {
        return pWnd;
    }
    return bt::fw::temporaries().wrap<CWnd>(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return bt::fw::permanentWindow(hWnd);
}

// Keeps handle and object one to one: neither may already be bound. The test repeats the asserts
// because ASSERT may compile to nothing.
BOOL CWnd::Attach(HWND hWndNew)
{
    ASSERT(m_hWnd == nullptr);
    ASSERT(bt::fw::permanentWindow(hWndNew) == nullptr);
    if (hWndNew == nullptr || m_hWnd != nullptr || bt::fw::permanentWindow(hWndNew) != nullptr) {
        return FALSE;
    }
    m_hWnd = hWndNew;
    bt::fw::mapWindow(hWndNew, this);
    return TRUE;
}

// Leaves the window alive and its procedure as it is; the caller gets the handle, or null if
// nothing was attached.
HWND CWnd::Detach()
{
    const HWND hwnd = m_hWnd;
    if (hwnd != nullptr) {
        bt::fw::unmapWindow(hwnd);
    }
    m_hWnd = nullptr;
    return hwnd;
}

void CWnd::AttachDuringCreate(HWND hWnd)
{
    Attach(hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attaching comes before the procedure is swapped, so a message arriving through AfxWndProc
    // already finds its object.
    if (!::IsWindow(hWnd) || !Attach(hWnd)) {
        return FALSE;
    }
    const WNDPROC pfnOld =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // Were AfxWndProc saved as its own predecessor, DefWindowProc would call back into it without
    // end. Left null, m_pfnSuper selects the system default.
    if (pfnOld != &AfxWndProc) {
        m_pfnSuper = pfnOld;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns corners into a size: left 10 and right 110 give a width of 100. For a child window the
    // menu argument carries the control ID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// After FALSE the object may already have deleted itself in PostNcDestroy, so a caller must not
// touch a self-deleting one.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // An override may change any field or refuse creation, so the call below reads its arguments
    // back from cs.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    bt::fw::PendingCreate pending;
    pending.wnd = this;
    // Creation messages arrive before CreateWindowEx returns a handle; the pending record names
    // the object they belong to. It lives on this stack and must be popped straight after the
    // call.
    bt::fw::pushPendingCreate(&pending);
    const HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                       cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                       cs.lpCreateParams);
    bt::fw::popPendingCreate();

    // This path reads pending and the map, not members, since the object may be gone. An object
    // still mapped has not been through its final cleanup yet.
    if (hwnd == nullptr) {
        if (!pending.attached) {
            // No message ever reached the object: clean up as its destruction would.
            PostNcDestroy();
        } else if (CWnd* pStill = bt::fw::permanentWindow(pending.hwnd)) {
            bt::fw::WndInternals::ncDestroy(pStill);
        }
        // Otherwise WM_NCDESTROY has run PostNcDestroy: the object may be gone.
        return FALSE;
    }
    if (!pending.attached) {
        // A class with a procedure of its own (a control): its creation messages
        // went there; from now on the map sees them first.
        SubclassWindow(hwnd);
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    const HWND hwnd = m_hWnd;
    if (hwnd == nullptr) {
        return FALSE;
    }
    // The object may be deleted during the call (frames delete themselves).
    return ::DestroyWindow(hwnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    }
    return TRUE;
}

void CWnd::PostNcDestroy()
{
}

void CWnd::OnNcDestroy()
{
    const HWND hwnd = m_hWnd;
    // Restores the old procedure only while AfxWndProc is still the installed one; otherwise a
    // procedure placed on top later would be cut out.
    if (m_pfnSuper != nullptr && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == &AfxWndProc) {
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    Detach();
    CWinApp* pApp = AfxGetApp();
    // Losing the main window ends the message loop; the pointer is cleared first so that nothing
    // reaches the object through it.
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Must stay last: an override may delete this object.
    PostNcDestroy();
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    UNREFERENCED_PARAMETER(pMsg);
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) {
        lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_hWnd;
    // A subclassed control keeps its native behaviour only if unhandled messages reach its earlier
    // procedure.
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProc(m_pfnSuper, hwnd, message, wParam, lParam);
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

// Replays the message stored in the thread state, so changes a handler made to its own arguments
// have no effect here.
LRESULT CWnd::Default()
{
    const MSG& msg = bt::fw::threadState().m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// TRUE means handled, with *pResult set where the handler gives a result; FALSE sends the message
// to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT lResult = 0;
        if (!OnNotify(wParam, lParam, &lResult)) {
            return FALSE;
        }
        *pResult = lResult;
        return TRUE;
    }
    // The control gets the first say, then this window's WM_CTLCOLOR entry; failing both, the
    // lookup below tries the exact message, such as WM_CTLCOLOREDIT.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        if (ReflectCtlColor(message, wParam, lParam, pResult)) {
            return TRUE;
        }
        if (const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_CTLCOLOR)) {
            pEntry->pfn(this, message, wParam, lParam, pResult);
            return TRUE;
        }
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message);
    if (pEntry == nullptr) {
        return FALSE;
    }
    pEntry->pfn(this, message, wParam, lParam, pResult);
    return TRUE;
}

BOOL CWnd::ReflectCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* pChild = bt::fw::permanentWindow(reinterpret_cast<HWND>(lParam));
    // A window can be asked about its own colours, as a dialog is; that is no reflection.
    if (pChild == nullptr || pChild == this) {
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* pEntry = pChild->FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR);
    if (pEntry == nullptr) {
        return FALSE;
    }
    LRESULT lResult = 0;
    pEntry->pfn(pChild, message, wParam, lParam, &lResult);
    // A null brush counts as declined, which leaves the choice to the parent.
    if (lResult == 0) {
        return FALSE;
    }
    *pResult = lResult;
    return TRUE;
}

// With a control, wParam 0x03000065 gives ID 101 and code 0x300. With lParam 0, accelerator
// 0x00010065 becomes CN_COMMAND for ID 101. ID 0 is not routed.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID == 0) {
        return FALSE;
    }
    // Menus (0) and accelerators (1) carry no control: both are plain commands.
    int nCode = HIWORD(wParam);
    if (lParam == 0) {
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UNREFERENCED_PARAMETER(wParam);
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR == nullptr) {
        return FALSE;
    }
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // Packs the low 16 bits of the code under WM_NOTIFY: NM_CLICK (-2) becomes 0x004EFFFE. The
    // notify struct is on the stack, so handlers may use it only during the call.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    UNREFERENCED_PARAMETER(lpCreateStruct);
    return static_cast<int>(Default());
}

// These base handlers end in Default, so a derived handler that calls its base still gets the
// standard processing.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT nType, int cx, int cy) { UNREFERENCED_PARAMETER(nType); UNREFERENCED_PARAMETER(cx); UNREFERENCED_PARAMETER(cy); Default(); }
void CWnd::OnLButtonDown(UINT nFlags, CPoint point) { UNREFERENCED_PARAMETER(nFlags); UNREFERENCED_PARAMETER(point); Default(); }
void CWnd::OnLButtonUp(UINT nFlags, CPoint point) { UNREFERENCED_PARAMETER(nFlags); UNREFERENCED_PARAMETER(point); Default(); }
void CWnd::OnMouseMove(UINT nFlags, CPoint point) { UNREFERENCED_PARAMETER(nFlags); UNREFERENCED_PARAMETER(point); Default(); }

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    UNREFERENCED_PARAMETER(pDC);
    UNREFERENCED_PARAMETER(pWnd);
    UNREFERENCED_PARAMETER(nCtlColor);
    return reinterpret_cast<HBRUSH>(Default());
}

