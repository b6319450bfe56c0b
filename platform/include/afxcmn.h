// afxcmn.h: the framework's faces on the common controls: the report-view list
// (CListCtrl), its header (CHeaderCtrl) and the edit control it edits labels with (CEdit).
//
// Like every framework window class these only forward: each method sends the one
// control message of its name. The list's behaviour lives in platform/controls.
#pragma once

#include <afxwin.h>
#include <commctrl.h>

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit();
    virtual ~CEdit();

};

class CHeaderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CHeaderCtrl)

public:
    CHeaderCtrl();
    virtual ~CHeaderCtrl();

    // HDM_GETITEMRECT: item nIndex's rectangle in the header's client coordinates.
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
};

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)

public:
    CListCtrl();
    virtual ~CListCtrl();

    // LVM_SETEXTENDEDLISTVIEWSTYLE with mask 0 (all bits); the previous style.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    // The new column's index, or -1. nWidth -1 leaves the width to the control.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL SetColumnWidth(int nCol, int cx);

    // Text only; the new item's index, or -1.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem);
    int GetItemCount() const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // The next item after nItem (-1: from the start) with the LVNI_ flags, or -1.
    int GetNextItem(int nItem, int nFlags) const;
    // nArea LVIR_BOUNDS or LVIR_LABEL, in the list's client coordinates.
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;

    // Starts editing nItem's label (-1 ends any edit); the edit control or null.
    CEdit* EditLabel(int nItem);
    // The label edit in progress, or null.
    CEdit* GetEditControl() const;
    CHeaderCtrl* GetHeaderCtrl() const;
};
