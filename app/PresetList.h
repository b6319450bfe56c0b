// PresetList.h: the tea presets the whole program shares, and their registry store.
//
// The list is read from the registry once at start and written back whenever the
// user confirms a change, and at exit.
#pragma once

#include <afx.h>
#include <afxtempl.h>

// The longest preset name: the registry keeps value names of up to 255 characters.
const int cchMaxPresetName = 255;

// One kind of tea: its name (also its registry value name) and steeping minutes.
struct Preset
{
    Preset() : m_nMinutes(0) {}
    Preset(LPCTSTR lpszName, LONG nMinutes) : m_strName(lpszName), m_nMinutes(nMinutes) {}

    CString m_strName;
    LONG m_nMinutes;
};

class CPresetList
{
public:
    CPresetList();
    virtual ~CPresetList();

    // Replaces the list with the store's presets of more than 0 minutes, in the
    // registry's order; an empty store gives the one preset "Black", 4 minutes,
    // and so does a store that could not be read.
    void Load();
    // Replaces the store with the list, in order. A list that did not come from
    // the store (it could not be read) is merged into what the store holds instead,
    // so that presets the program never saw are not lost: the presets the list
    // read and no longer has are deleted, the list's presets are written, and the
    // default that stood in for the unread store is not written unchanged.
    void Save();

    // Owns the presets it points to: whoever replaces an element deletes the old one.
    CTypedPtrArray<CPtrArray, Preset*> m_presets;

private:
    CPresetList(const CPresetList&) = delete;
    CPresetList& operator=(const CPresetList&) = delete;

    void DeleteAll();
    void ForgetStore();
    void SaveMerged(HKEY hPresetsKey);
    BOOL IsStandIn(const Preset* pPreset) const;
    int FindKnown(const CString& strName) const;

    // Whether the list replaced what the store held (Load read it through).
    BOOL m_bFromStore;
    // Only while it did not: the presets the store is known to hold (read by Load
    // or written by a Save), and the default Load put in place of what it could
    // not read (null when none). Both are owned copies.
    CTypedPtrArray<CPtrArray, Preset*> m_known;
    Preset* m_pStandIn;
};

extern CPresetList thePresets;
