// ComboState.h: the state of a drop-down-list combo box, shared by the closed
// field (ComboBox.cpp) and its dropped-down list (ComboDropList.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bt::ctl {

struct ComboItem {
    std::u16string text;
    LPARAM data = 0;
};

struct ComboState {
    // Content
    std::vector<ComboItem> items;
    int selected = -1;
    // Look and size
    HFONT font = nullptr;
    int fullHeight = 0;  // the height asked for, the dropped-down list included
    bool focused = false;
    // The dropped-down list, while it is open
    HWND list = nullptr;
    int hot = -1;
    int top = 0;
    bool tracking = false;
    // Set when the window went away during tracking: the tracking loop frees the state.
    bool orphaned = false;
};

// Sizes derived from the font, in pixels.
int comboItemHeight(const ComboState& s);
int comboClosedHeight(HWND combo, const ComboState& s);

// Drops the list down and tracks it until a choice or a cancel; sends the
// notifications. A navigation key that dropped it (firstKey) moves the
// highlight at once. Returns false when the combo box was destroyed meanwhile.
bool trackDropList(HWND combo, ComboState& s, WPARAM firstKey = 0);

}  // namespace bt::ctl
