// SoftKeyPaint.h: what a soft key is and how a bar of them is drawn; shared by
// the program windows' bars and the empty bar the shell shows without one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bt::shell {

struct SoftKey {
    std::u16string text;
    UINT id = 0;             // the command of a command key
    HMENU popup = nullptr;   // the popup of a popup key
    UINT position = 0;       // its item's position in the bar's menu
    bool enabled = true;
};

// Key 0 is the left half of the bar, key 1 the right half.
RECT softKeyRect(const RECT& client, int key);

// The bar background, the labels centred in their halves (greyed when
// disabled), the line between them, and key `inverted` drawn pressed.
void paintSoftKeys(HDC dc, const RECT& client, const std::vector<SoftKey>& keys, int inverted);

}  // namespace bt::shell
