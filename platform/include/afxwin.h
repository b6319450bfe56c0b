// afxwin.h: the framework's window classes: CWnd and its controls, the frame, the
// dialog, the application object, menus, and the framework's global helpers.
//
// The classes are thin: a method checks its precondition and sends one message or
// makes one API call; behaviour lives in the windowing layer and the controls.
// A window object is attached to its HWND from its first message on (windows of
// framework-registered classes) or right after creation (system classes) and
// detached when the window gets WM_NCDESTROY. Every window object lives on the
// thread that owns its window; members that only send messages are safe from
// any thread.
#pragma once

#include <afx.h>
#include <afxgdi.h>
#include <afxgeom.h>
#include <afxmsgmap.h>
#include <api/dialog.h>

#include <string.h>

// The framework's standard command and window ids.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_UNDO 0xE12B
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDS_APP_TITLE 0xE000
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Frame styles, carried in the frame's window style.
#define FWS_ADDTOTITLE 0x00008000L

struct CCreateContext
{
};

namespace bt::fw {
struct WndInternals;
}

// Per-thread framework state.
struct _AFX_THREAD_STATE
{
    // The popup menu the shell is tracking on this thread now, or null.
    HMENU m_hTrackingMenu;
    // The message being dispatched to a window object now (what Default() passes on).
    MSG m_lastSentMsg;
};
_AFX_THREAD_STATE* AfxGetThreadState();

class CMenu : public CObject
{
public:
    CMenu();
    // Destroys a menu it holds (menus are the shell's; see DestroyMenu).
    virtual ~CMenu();

    HMENU m_hMenu;

    static CMenu* FromHandle(HMENU hMenu);
    operator HMENU() const { return m_hMenu; }

    UINT GetMenuItemCount() const;
    // The item's command id; 0 for a separator, (UINT)-1 for a submenu entry.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
};

class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    // Destroys a window still attached.
    virtual ~CWnd();

    HWND m_hWnd;

    // Insert-after markers for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The window's object, or a temporary one (owned by the framework, deleted at
    // the thread's next idle moment) for a window without one. Null for null.
    static CWnd* FromHandle(HWND hWnd);
    // The window's attached object, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through this object's map; what
    // the map does not serve goes to the window's original procedure.
    BOOL SubclassWindow(HWND hWnd);

    // PreCreateWindow, then CreateWindowEx. FALSE when the window was not made;
    // PostNcDestroy has then run (a self-deleting object is gone).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();

    // Message handling: WindowProc dispatches through the map (OnWndMsg) and
    // gives the rest to DefWindowProc, the original procedure or the default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The default processing of the message being handled now.
    LRESULT Default();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;

    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPRECT lpRect) const;
    // pwndTo null: screen coordinates.
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;

    CWnd* SetFocus();
    CWnd* SetCapture();
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;

    DWORD GetStyle() const;
    CWnd* GetTopLevelParent() const;

    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // After the window is gone and the object detached; frames delete themselves here.
    virtual void PostNcDestroy();

    // Default handlers: each passes the message on to Default().
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

    // The window's procedure before SubclassWindow; null: the system default.
    WNDPROC m_pfnSuper;

private:
    friend struct bt::fw::WndInternals;
    // The insert-after markers: pseudo handles, never attached.
    explicit CWnd(HWND hWndMarker);
    // WM_NCDESTROY: restore the procedure, detach, end the loop for the main window, PostNcDestroy.
    void OnNcDestroy();
    // For a window whose creation this object is waiting for.
    void AttachDuringCreate(HWND hWnd);
    // Reflected control colours: the child's CtlColor entry, if it has one.
    BOOL ReflectCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// The window procedure of every framework-registered class and of subclassed windows.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

class CFrameWnd : public CWnd
{
    DECLARE_DYNAMIC(CFrameWnd)

public:
    CFrameWnd();
    virtual ~CFrameWnd();

    // Asks for the default place: the frame then fills the work area.
    static const CRect rectDefault;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = FWS_ADDTOTITLE,
                const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
                DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
    // Title from the first "\n" field of string nIDResource, accelerator table
    // nIDResource, then Create. On failure the window is gone and, the frame
    // deleting itself, so is this object.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = FWS_ADDTOTITLE, CWnd* pParentWnd = NULL,
                           CCreateContext* pContext = NULL);
    // Sizes the child AFX_IDW_PANE_FIRST to the client area.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The frame's own map, then the application's.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // Translates the frame's accelerators.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    CString m_strTitle;
    HACCEL m_hAccelTable;

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Deletes the frame object.
    virtual void PostNcDestroy();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The dialog's control nIDC; a missing control is a programmer error.
    HWND PrepareCtrl(int nIDC);
};

// Attaches rControl to the dialog's control nIDC (once), so its messages reach rControl's map.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    // pParentWnd null: the main window owns the dialog.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    // Builds the dialog from its template, disables the owner and pumps every
    // message until EndDialog; the window is destroyed before it returns. The
    // EndDialog result, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Ends the modal run with nResult once the current message is handled.
    void EndDialog(int nResult);
    // DoDataExchange in the given direction.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Runs from WM_INITDIALOG: UpdateData(FALSE). TRUE gives the focus to the
    // first control that takes it.
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The dialog's map, then its owner's route, then the application's.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    LPCTSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

protected:
    // IDOK: UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL: EndDialog(IDCANCEL).
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MESSAGE_MAP()

private:
    friend struct bt::fw::WndInternals;
    BOOL m_bModalRunning;
    int m_nModalResult;
};

INT_PTR AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic();
    virtual ~CStatic();

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // STM_SETIMAGE with IMAGE_BITMAP; the previous bitmap.
    HBITMAP SetBitmap(HBITMAP hBitmap);
};

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox();
    virtual ~CComboBox();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Each sends the one CB_ message of its name and returns its result (CB_ERR on failure).
    int AddString(LPCTSTR lpszString);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    void* GetItemDataPtr(int nIndex) const;
};

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)

public:
    // The one application object of the process; AfxWinMain drives it.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    CWnd* m_pMainWnd;
    int m_nCmdShow;
    HINSTANCE m_hInstance;
    LPCTSTR m_pszAppName;
    LPCTSTR m_pszRegistryKey;
    LPCTSTR m_pszProfileName;
    MSG m_msgCur;

    virtual BOOL InitInstance();
    // The message loop: until WM_QUIT, then ExitInstance's result.
    virtual int Run();
    // The WM_QUIT code.
    virtual int ExitInstance();
    // Called when the queue is empty; the base deletes temporary wrappers. TRUE for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    // The message's window chain (frame accelerators), up to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();

    // Names the company key for the framework's own settings; the profile name is the app name.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Resolves the default application name once the program runs.
    void InitAppName();

protected:
    // ID_APP_EXIT: WM_CLOSE to the main window.
    afx_msg void OnAppExit();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;
};

// The process entry the hosts call on the user-interface thread: InitInstance,
// then (on TRUE) the message loop until the main window is gone, then
// ExitInstance, whose result it returns. -1 without an application object.
int AfxWinMain();

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// A class name registered for this argument set (registered on first use; the
// same pointer for the same arguments for the life of the process).
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL,
                            HICON hIcon = NULL);
// A message box owned by the active window (else the main window), titled with
// the application's name. The button pressed (IDOK, IDYES, ...).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
