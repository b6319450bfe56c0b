// PresetsDialog.h: edits copies of the presets — new, minutes, rename, delete — in a list.
#pragma once

#include <afxtempl.h>

#include "app/PresetList.h"
#include "dialogs/EmptyListCtrl.h"
#include "dialogs/MenuBarDialog.h"

class CPresetsDialog : public CMenuBarDialog
{
public:
    explicit CPresetsDialog(CWnd* pParent = NULL);
    virtual ~CPresetsDialog();

    // Releases every working preset; for a dialog that did not end with OK.
    void ReleasePresets();

    CEmptyListCtrl m_list;
    CTypedPtrArray<CPtrArray, Preset*> m_presets;
    CComboBox* m_pCombo;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();

    void EndNameEdit();
    int GetSelectedRow() const;
    void SetMinutesCell(int nRow, int nMinutes);
    void CloseMinutesCombo();
    void ForgetPreset(Preset* pPreset);
    static BOOL ParseMinutes(const CString& strText, int* pnMinutes);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPresetNew();
    afx_msg void OnPresetEdit();
    afx_msg void OnPresetRename();
    afx_msg void OnPresetDelete();
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelEndOkMinutes();
    DECLARE_MESSAGE_MAP()

private:
    // Every working preset this dialog is responsible for: the copies it was
    // given and the presets made for newly named rows, until Delete releases
    // one or OK hands them on.
    CTypedPtrArray<CPtrArray, Preset*> m_ownedPresets;
};
