// ListCtrl.cpp: CListCtrl, CHeaderCtrl and CEdit, each method one message to the control.
#include <afxcmn.h>

#include "platform/framework/HandleMap.h"

// Turns method calls on list, header and edit controls into window messages sent to m_hWnd, and
// the replies into return values. Column and item details travel in an LVCOLUMN or LVITEM on the
// stack, which works because SendMessage returns only once the message has been handled. Methods
// that hand back a child control pass the replied handle through typedFromHandle, which may yield
// a temporary of the calling thread, so callers must not keep that pointer past the next idle
// pass. The message methods need a live window and assert it.
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// The window's own object when it is of type T, else this thread's temporary T.
template <class T>
T* typedFromHandle(HWND hwnd)
{
    if (hwnd == nullptr) {
        return nullptr;
    }
    // dynamic_cast of null is null, so an unmapped window and one whose object is of another class
    // both fall through to the temporary.
    if (T* pWnd = dynamic_cast<T*>(bt::fw::permanentWindow(hwnd))) {
        return pWnd;
    }
    // Wrappers are keyed by handle and type, so repeated calls on one thread return the same
    // pointer until the temporaries are deleted.
    return bt::fw::temporaries().wrap<T>(hwnd);
}

}  // namespace

CEdit::CEdit() = default;
CEdit::~CEdit() = default;

CHeaderCtrl::CHeaderCtrl() = default;
CHeaderCtrl::~CHeaderCtrl() = default;

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpRect)));
}

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl() = default;

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    ASSERT(::IsWindow(m_hWnd));
    // A zero wParam means no mask: the whole extended style is replaced, and bits absent from
    // dwNewStyle are switched off. The reply is the previous style.
    return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    ASSERT(::IsWindow(m_hWnd));
    LVCOLUMN column = {};
    // The control reads just the fields named in mask, so width and subitem, where -1 means not
    // given, add their bits only when supplied.
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol),
                                          reinterpret_cast<LPARAM>(&column)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    ASSERT(::IsWindow(m_hWnd));
    // The width travels in the low 16 bits of lParam, so a cx of -1 is sent as 0xFFFF.
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    ASSERT(::IsWindow(m_hWnd));
    LVITEM item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    // The reply is the index the item really got, which in a sorted list can differ from nItem, or
    // -1 on failure.
    return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
}

int CListCtrl::GetItemCount() const
{
    ASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    ASSERT(::IsWindow(m_hWnd));
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszText);
    // This message takes the row from wParam and always means text, so neither iItem nor mask is
    // filled in.
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMTEXT, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    ASSERT(::IsWindow(m_hWnd));
    // The control copies at most the buffer less one: grow until the text fits.
    CString strText;
    // A reply that fills the buffer may have been cut short, so it is fetched again at double the
    // size: 62 characters fit in 64 and return at once, while 63 lead to a second try with 128.
    for (int nSize = 64;; nSize *= 2) {
        LVITEM item = {};
        item.iSubItem = nSubItem;
        // Fetched anew on each pass, since growing the string may move its characters.
        item.pszText = strText.GetBuffer(nSize);
        item.cchTextMax = nSize;
        const int nLength = static_cast<int>(
            ::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        // Trims the string from buffer size to text length. A failed or empty reply passes 0,
        // because a negative length would make ReleaseBuffer search for a terminator instead.
        strText.ReleaseBuffer(nLength > 0 ? nLength : 0);
        if (nLength < nSize - 1) {
            return strText;
        }
    }
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    ASSERT(::IsWindow(m_hWnd));
    LVITEM item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    ASSERT(::IsWindow(m_hWnd));
    LVITEM item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed read returns 0, which callers cannot tell from an item whose stored data is 0.
    if (!::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) {
        return 0;
    }
    return static_cast<DWORD_PTR>(item.lParam);
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    ASSERT(::IsWindow(m_hWnd));
    // An nItem of -1 starts the search before the first item, and a reply of -1 means no further
    // match. To walk all matches, pass each result back in as nItem.
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    ASSERT(::IsWindow(m_hWnd));
    // The rectangle is input as well as output: the message expects the subitem index in top and
    // the wanted area code in left, then overwrites both with the result. Whatever the caller had
    // in ref is lost.
    ref.top = iSubItem;
    ref.left = nArea;
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem),
                      reinterpret_cast<LPARAM>(static_cast<LPRECT>(&ref))));
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    ASSERT(::IsWindow(m_hWnd));
    // If editing cannot start the reply is a null handle, which typedFromHandle turns into a null
    // pointer, so callers must check it.
    return typedFromHandle<CEdit>(reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_EDITLABEL,
                                                                       static_cast<WPARAM>(nItem), 0)));
}

CEdit* CListCtrl::GetEditControl() const
{
    ASSERT(::IsWindow(m_hWnd));
    // Null when no label is being edited.
    return typedFromHandle<CEdit>(reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_GETEDITCONTROL, 0, 0)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    ASSERT(::IsWindow(m_hWnd));
    return typedFromHandle<CHeaderCtrl>(reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0)));
}
