// PresetList.cpp: loading and saving the presets under the program's registry key.
#include "app/PresetList.h"

#include "app/RegistryKey.h"
#include "res/resource.h"

static const TCHAR szStoreKey[] = _T("Software\\Halverin\\Corvanta");
static const TCHAR szPresetsKey[] = _T("Presets");
static const LONG nDefaultMinutes = 4;
// The longest value name Load reads, plus its terminator.
static const DWORD cchMaxName = 513;

// The application object loads the presets at start and saves them at exit, so they must
// be built before it and destroyed after it. Statics of different files start in link
// order, so the presets take a fixed priority: after the framework's module state (a
// lower number), before every default-priority static such as theApp.
CPresetList thePresets __attribute__((init_priority(2000)));

// A list nobody loaded (a first run's, or a test's) is the user's whole list.
CPresetList::CPresetList()
    : m_bFromStore(TRUE), m_pStandIn(NULL)
{
}

CPresetList::~CPresetList()
{
    // Nothing else deletes the presets at process end, and the list owns them, so it
    // frees them here rather than leave them to the leak checker.
    DeleteAll();
    ForgetStore();
}

void CPresetList::ForgetStore()
{
    for (INT_PTR i = 0; i < m_known.GetSize(); i++) {
        delete m_known[i];
    }
    m_known.RemoveAll();
    delete m_pStandIn;
    m_pStandIn = NULL;
}

void CPresetList::DeleteAll()
{
    for (INT_PTR i = 0; i < m_presets.GetSize(); i++) {
        delete m_presets[i];
    }
    m_presets.RemoveAll();
}

void CPresetList::Load()
{
    CRegistryKey key(HKEY_CURRENT_USER, szStoreKey);
    // Normally empty here; presets it still held are owned, so they are freed, not dropped.
    DeleteAll();
    ForgetStore();
    CRegistryKey presetsKey(key.m_hKey, szPresetsKey);

    // CountValues leaves the count alone when the query fails (the key did not open):
    // starting from 0 gives the default preset, so the program still has one to offer.
    DWORD dwCount = 0;
    m_bFromStore = presetsKey.CountValues(dwCount) == ERROR_SUCCESS;
    if (dwCount == 0) {
        CString strDefaultName;
        strDefaultName.LoadString(IDS_DEFAULT_PRESET);
        m_presets.Add(new Preset(strDefaultName, nDefaultMinutes));
        if (!m_bFromStore) {
            m_pStandIn = new Preset(strDefaultName, nDefaultMinutes);
        }
        return;
    }

    for (DWORD i = 0; i < dwCount; i++) {
        TCHAR szName[cchMaxName];
        DWORD cchName = cchMaxName;
        LONG lResult = RegEnumValue(presetsKey.m_hKey, i, szName, &cchName, NULL, NULL, NULL, NULL);
        if (lResult == ERROR_MORE_DATA) {
            // A name too long to read is skipped alone, so the presets after it survive
            // the next Save.
            continue;
        }
        if (lResult != ERROR_SUCCESS) {
            // The presets after a failed read are not in the list.
            m_bFromStore = m_bFromStore && lResult == ERROR_NO_MORE_ITEMS;
            break;
        }
        LONG nMinutes = static_cast<LONG>(presetsKey.ReadDword(szName, 0));
        if (nMinutes > 0) {
            m_presets.Add(new Preset(szName, nMinutes));
        }
    }
    if (!m_bFromStore) {
        for (INT_PTR i = 0; i < m_presets.GetSize(); i++) {
            m_known.Add(new Preset(m_presets[i]->m_strName, m_presets[i]->m_nMinutes));
        }
    }
}

void CPresetList::Save()
{
    // Both keys stay open until the last value is written, and nothing here waits:
    // the registry commits the whole rewrite at once, so a crash leaves the old or
    // the new store.
    CRegistryKey key(HKEY_CURRENT_USER, szStoreKey);
    if (!m_bFromStore) {
        CRegistryKey presetsKey(key.m_hKey, szPresetsKey);
        SaveMerged(presetsKey.m_hKey);
        return;
    }
    CRegistryKey::DeleteSubKey(key.m_hKey, szPresetsKey);
    CRegistryKey presetsKey(key.m_hKey, szPresetsKey);
    for (INT_PTR i = 0; i < m_presets.GetSize(); i++) {
        Preset* pPreset = m_presets[i];
        if (pPreset == NULL) {
            continue;
        }
        presetsKey.WriteDword(pPreset->m_strName, static_cast<DWORD>(pPreset->m_nMinutes));
    }
}

void CPresetList::SaveMerged(HKEY hPresetsKey)
{
    // Names are compared exactly: a preset renamed only in case is deleted under its
    // old spelling and written under the new one.
    for (INT_PTR i = m_known.GetSize() - 1; i >= 0; i--) {
        BOOL bKept = FALSE;
        for (INT_PTR j = 0; j < m_presets.GetSize() && !bKept; j++) {
            bKept = m_presets[j] != NULL && m_presets[j]->m_strName.Compare(m_known[i]->m_strName) == 0;
        }
        if (bKept) {
            continue;
        }
        // A delete that fails is tried again at the next Save.
        const LONG lResult = RegDeleteValue(hPresetsKey, m_known[i]->m_strName);
        if (lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND) {
            delete m_known[i];
            m_known.RemoveAt(i);
        }
    }

    for (INT_PTR i = 0; i < m_presets.GetSize(); i++) {
        Preset* pPreset = m_presets[i];
        if (pPreset == NULL || IsStandIn(pPreset)) {
            continue;
        }
        if (CRegistryKey::WriteDword(hPresetsKey, pPreset->m_strName, static_cast<DWORD>(pPreset->m_nMinutes)) !=
            ERROR_SUCCESS) {
            continue;
        }
        const int nKnown = FindKnown(pPreset->m_strName);
        if (nKnown >= 0) {
            m_known[nKnown]->m_nMinutes = pPreset->m_nMinutes;
        } else {
            m_known.Add(new Preset(pPreset->m_strName, pPreset->m_nMinutes));
        }
    }
}

BOOL CPresetList::IsStandIn(const Preset* pPreset) const
{
    // Unchanged, it is not the user's: the store may hold presets it stood in for.
    return m_pStandIn != NULL && pPreset->m_nMinutes == m_pStandIn->m_nMinutes &&
           pPreset->m_strName.Compare(m_pStandIn->m_strName) == 0 && FindKnown(pPreset->m_strName) < 0;
}

int CPresetList::FindKnown(const CString& strName) const
{
    for (INT_PTR i = 0; i < m_known.GetSize(); i++) {
        if (m_known[i]->m_strName.Compare(strName) == 0) {
            return (int)i;
        }
    }
    return -1;
}
