// PresetsDialog.cpp: rows of working presets; names edited in place, minutes in a drop-down
// over the cell; OK writes the cells back into the presets in row order.
#include "dialogs/PresetsDialog.h"

#include <commctrl.h>

#include "app/ScreenDensity.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CPresetsDialog, CMenuBarDialog)
    // void OnSize(UINT nType, int cx, int cy)
    ON_WM_SIZE()
    // void OnPresetNew()
    ON_COMMAND(ID_PRESET_NEW, OnPresetNew)
    // void OnPresetEdit()
    ON_COMMAND(ID_PRESET_EDIT, OnPresetEdit)
    // void OnPresetRename()
    ON_COMMAND(ID_PRESET_RENAME, OnPresetRename)
    // void OnPresetDelete()
    ON_COMMAND(ID_PRESET_DELETE, OnPresetDelete)
    // void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_PRESET_LIST, OnEndLabelEdit)
    // void OnSelEndOkMinutes()
    ON_CBN_SELENDOK(IDC_MINUTES_COMBO, OnSelEndOkMinutes)
END_MESSAGE_MAP()

static const int kDefaultNewMinutes = 3;
static const int kMinMinutes = 1;
static const int kMaxMinutes = 7;

CPresetsDialog::CPresetsDialog(CWnd* pParent)
    : CMenuBarDialog(IDD_PRESETS, pParent), m_list(IDS_NO_PRESETS)
{
    m_pCombo = NULL;
}

CPresetsDialog::~CPresetsDialog()
{
    CloseMinutesCombo();
}

void CPresetsDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PRESET_LIST, m_list);
}

BOOL CPresetsDialog::OnInitDialog()
{
    CMenuBarDialog::OnInitDialog();

    m_ownedPresets.SetSize(m_presets.GetSize());
    for (int i = 0; i < m_presets.GetSize(); i++) {
        m_ownedPresets.SetAt(i, m_presets.GetAt(i));
    }

    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CString strName, strMinutes;
    strName.LoadString(IDS_NAME);
    strMinutes.LoadString(IDS_MINUTES);
    m_list.InsertColumn(0, strName, LVCFMT_LEFT);
    m_list.InsertColumn(1, strMinutes, LVCFMT_RIGHT);

    for (int i = 0; i < m_presets.GetSize(); i++) {
        Preset* pPreset = m_presets.GetAt(i);
        m_list.InsertItem(i, pPreset->m_strName);
        SetMinutesCell(i, pPreset->m_nMinutes);
        m_list.SetItemData(i, (DWORD_PTR)pPreset);
    }

    CRect rcList;
    m_list.GetClientRect(&rcList);
    const int nAvailable = rcList.Width() - GetSystemMetrics(SM_CXVSCROLL);
    m_list.SetColumnWidth(0, (int)(nAvailable * 0.7));
    m_list.SetColumnWidth(1, (int)(nAvailable * 0.3));
    return TRUE;
}

void CPresetsDialog::OnSize(UINT nType, int cx, int cy)
{
    CMenuBarDialog::OnSize(nType, cx, cy);
    if (m_list.m_hWnd != NULL) {
        m_list.SetWindowPos(NULL, 0, ScaleY(24), cx, cy - ScaleY(24), SWP_NOZORDER);
    }
}

int CPresetsDialog::GetSelectedRow() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CPresetsDialog::SetMinutesCell(int nRow, int nMinutes)
{
    CString strMinutes;
    strMinutes.Format(_T("%d"), nMinutes);
    m_list.SetItemText(nRow, 1, strMinutes);
}

BOOL CPresetsDialog::ParseMinutes(const CString& strText, int* pnMinutes)
{
    return _stscanf(strText, _T("%d"), pnMinutes) == 1;
}

void CPresetsDialog::OnPresetNew()
{
    m_list.InsertItem(0, _T(""));
    SetMinutesCell(0, kDefaultNewMinutes);
    m_list.SetItemData(0, 0);
    m_list.SetFocus();
    m_list.EditLabel(0);
}

void CPresetsDialog::EndNameEdit()
{
    // Taking the focus from the edit ends it as confirmed: a new row is named (and
    // moves to the end) or removed before any row is looked up by its index.
    if (m_list.GetEditControl() != NULL) {
        SetFocus();
    }
}

void CPresetsDialog::OnPresetEdit()
{
    EndNameEdit();
    const int nRow = GetSelectedRow();
    if (nRow < 0 || m_pCombo != NULL) {
        return;
    }

    CRect rcCell;
    m_list.GetSubItemRect(nRow, 1, LVIR_BOUNDS, rcCell);
    m_list.MapWindowPoints(this, &rcCell);
    rcCell.bottom = rcCell.top + ScaleY(150);

    m_pCombo = new CComboBox;
    m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS, rcCell,
                     this, IDC_MINUTES_COMBO);
    for (int n = kMinMinutes; n <= kMaxMinutes; n++) {
        CString strItem;
        strItem.Format(_T("%d"), n);
        m_pCombo->AddString(strItem);
    }

    int nMinutes = 1;
    ParseMinutes(m_list.GetItemText(nRow, 1), &nMinutes);
    m_pCombo->SetCurSel(nMinutes - 1);

    m_pCombo->SendMessage(WM_SETFONT, (WPARAM)SendMessage(WM_GETFONT), TRUE);
    m_pCombo->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    m_pCombo->SetFocus();
}

void CPresetsDialog::OnSelEndOkMinutes()
{
    const int nRow = GetSelectedRow();
    if (nRow < 0 || m_pCombo == NULL) {
        return;
    }
    SetMinutesCell(nRow, m_pCombo->GetCurSel() + 1);
    m_pCombo->ShowWindow(SW_HIDE);
    CloseMinutesCombo();
}

void CPresetsDialog::CloseMinutesCombo()
{
    if (m_pCombo == NULL) {
        return;
    }
    m_pCombo->DestroyWindow();
    delete m_pCombo;
    m_pCombo = NULL;
}

void CPresetsDialog::OnPresetRename()
{
    EndNameEdit();
    const int nRow = GetSelectedRow();
    m_list.SetFocus();
    m_list.EditLabel(nRow);
}

void CPresetsDialog::OnPresetDelete()
{
    EndNameEdit();
    const int nRow = GetSelectedRow();
    if (nRow < 0) {
        return;
    }
    if (AfxMessageBox(IDS_DELETE_PRESET, MB_YESNO) != IDYES) {
        return;
    }
    Preset* pPreset = (Preset*)m_list.GetItemData(nRow);
    m_list.DeleteItem(nRow);
    if (pPreset != NULL) {
        ForgetPreset(pPreset);
        delete pPreset;
    }
}

void CPresetsDialog::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVDISPINFO* pDispInfo = (NMLVDISPINFO*)pNMHDR;
    *pResult = 0;

    const int nRow = pDispInfo->item.iItem;
    // The registry keeps names of at most cchMaxPresetName characters: a longer
    // name is cut to that here, where it shows, or Save could not keep the preset.
    CString strName(pDispInfo->item.pszText != NULL ? pDispInfo->item.pszText : _T(""));
    LPCTSTR pszText = pDispInfo->item.pszText;
    if (strName.GetLength() > cchMaxPresetName) {
        // The cut keeps a character outside the basic plane whole or drops it whole:
        // half of its surrogate pair is no character, neither in the row nor as a value name.
        int nKeep = cchMaxPresetName;
        if (strName[nKeep - 1] >= 0xD800 && strName[nKeep - 1] <= 0xDBFF) {
            nKeep--;
        }
        strName = strName.Left(nKeep);
        pszText = strName;
    }
    Preset* pPreset = (Preset*)m_list.GetItemData(nRow);

    if (pPreset != NULL) {
        if (pszText == NULL) {
            return;
        }
        if (pszText[0] == 0) {
            // Its preset drops out of the result; it is released when the dialog ends.
            m_list.DeleteItem(nRow);
            return;
        }
        m_list.SetItemText(nRow, 0, pszText);
        return;
    }

    if (pszText == NULL || pszText[0] == 0) {
        m_list.DeleteItem(nRow);
        return;
    }

    Preset* pNew = new Preset;
    pNew->m_strName = pszText;
    pNew->m_nMinutes = kDefaultNewMinutes;
    m_ownedPresets.Add(pNew);

    m_list.DeleteItem(nRow);
    const int nNewRow = m_list.GetItemCount();
    m_list.InsertItem(nNewRow, pNew->m_strName);
    SetMinutesCell(nNewRow, pNew->m_nMinutes);
    m_list.SetItemData(nNewRow, (DWORD_PTR)pNew);
}

void CPresetsDialog::OnOK()
{
    // A name still being typed counts as confirmed, so a new row never reaches the
    // loop below without its preset.
    EndNameEdit();

    m_presets.SetSize(0);
    m_presets.SetSize(m_list.GetItemCount());
    int nStored = 0;
    for (int i = 0; i < m_list.GetItemCount(); i++) {
        Preset* pPreset = (Preset*)m_list.GetItemData(i);
        if (pPreset == NULL) {
            continue;
        }
        pPreset->m_strName = m_list.GetItemText(i, 0);
        int nMinutes = pPreset->m_nMinutes;
        if (ParseMinutes(m_list.GetItemText(i, 1), &nMinutes)) {
            pPreset->m_nMinutes = nMinutes;
        }
        m_presets.SetAt(nStored++, pPreset);
    }
    m_presets.SetSize(nStored);

    CloseMinutesCombo();

    // Presets whose rows went away (emptied names) are released now; the rest go
    // to whoever accepts the result.
    for (int i = 0; i < m_ownedPresets.GetSize(); i++) {
        Preset* pOwned = m_ownedPresets.GetAt(i);
        BOOL bInResult = FALSE;
        for (int j = 0; j < m_presets.GetSize() && !bInResult; j++) {
            bInResult = (m_presets.GetAt(j) == pOwned);
        }
        if (!bInResult) {
            delete pOwned;
        }
    }
    m_ownedPresets.RemoveAll();

    CMenuBarDialog::OnOK();
}

void CPresetsDialog::ForgetPreset(Preset* pPreset)
{
    // The copies it was given are in m_presets too, which a Cancel releases.
    for (int i = 0; i < m_presets.GetSize(); i++) {
        if (m_presets.GetAt(i) == pPreset) {
            m_presets.SetAt(i, NULL);
        }
    }
    for (int i = 0; i < m_ownedPresets.GetSize(); i++) {
        if (m_ownedPresets.GetAt(i) == pPreset) {
            m_ownedPresets.RemoveAt(i);
            return;
        }
    }
}

void CPresetsDialog::ReleasePresets()
{
    // Copies given to a dialog that never opened are only in m_presets.
    for (int i = 0; i < m_presets.GetSize(); i++) {
        Preset* pPreset = m_presets.GetAt(i);
        BOOL bOwned = FALSE;
        for (int j = 0; j < m_ownedPresets.GetSize() && !bOwned; j++) {
            bOwned = (m_ownedPresets.GetAt(j) == pPreset);
        }
        if (!bOwned) {
            delete pPreset;
        }
    }
    for (int i = 0; i < m_ownedPresets.GetSize(); i++) {
        delete m_ownedPresets.GetAt(i);
    }
    m_ownedPresets.RemoveAll();
    m_presets.RemoveAll();
}
