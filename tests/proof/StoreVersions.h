// StoreVersions.h: the preset stores the proof tests write and expect, shared by the
// tests and the child program they start: version 0 is the store a child starts
// from, version k > 0 what a child told to change with k leaves at its exit.
#pragma once

#include "tests/program/ProgramFixture.h"

#include <string>
#include <vector>

namespace bt::test {

inline std::u16string presetName(int index)
{
    std::u16string name = u"Tea ";
    for (char ch : std::to_string(1000 + index).substr(1)) {
        name += static_cast<char16_t>(ch);
    }
    return name;
}

inline DWORD presetMinutes(int index, int version) { return static_cast<DWORD>((index * 7 + version * 13) % 60 + 1); }

// The n presets of a version, plus the one a change adds at the end.
inline std::vector<StoredPreset> storeVersion(int count, int version)
{
    std::vector<StoredPreset> presets;
    for (int i = 0; i < count; i++) {
        presets.push_back({presetName(i), presetMinutes(i, version)});
    }
    if (version > 0) {
        presets.push_back({u"Added " + presetName(version), static_cast<DWORD>(version)});
    }
    return presets;
}

}  // namespace bt::test
