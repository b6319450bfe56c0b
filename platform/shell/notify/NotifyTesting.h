// NotifyTesting.h: what the test driver may see of the bubbles that exist.
//
// Internal to the platform: the program never includes this.
#pragma once

#include <api/notify.h>
#include <api/user.h>

#include <array>
#include <string>
#include <vector>

namespace bt::shell::notify {

struct ShownBubble {
    struct Key {
        std::u16string title;
        WPARAM command = 0;
        DWORD flags = 0;
        RECT rect{};  // screen pixels; empty while the key does not show
    };
    struct Choice {
        int command = 0;
        std::u16string label;
        RECT rect{};  // screen pixels of its first piece; empty while hidden
    };
    CLSID clsid{};
    DWORD id = 0;
    DWORD cbStruct = 0;  // the form it was added in: 56 or 88
    std::u16string title;
    std::u16string html;
    HWND sink = nullptr;
    bool visible = false;      // the bubble itself, not only its icon
    RECT bubbleRect{};         // screen pixels; empty while hidden
    RECT iconRect{};           // its icon in the title bar, screen pixels
    int iconWidth = 0;         // the shell's copy of the image; 0 without an icon
    int iconHeight = 0;
    std::array<Key, 2> softKeys;  // 88-byte form only
    std::vector<Choice> choices;  // the HTML's "cmd:N" links and buttons
};

// Every notification that exists, oldest first. Any thread.
std::vector<ShownBubble> shownBubbles();

}  // namespace bt::shell::notify
