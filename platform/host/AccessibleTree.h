// AccessibleTree.h: the device's windows as a screen reader sees them, handed
// from the layers that know windows to a host that serves them to the desktop.
//
// The tree is a snapshot: plain values, built in one short pass under the
// windowing lock by the source the layer above installs, then read by the host
// on its own thread without any lock. Roles and states use the numbers of the
// desktop's accessibility protocol (AT-SPI2), so a host passes them through.
#pragma once

#include "platform/host/Framebuffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bt::host {

enum class AccessibleRole : uint32_t {
    Alert = 2,
    ComboBox = 11,
    Dialog = 16,
    Frame = 23,
    Image = 27,
    Label = 29,
    List = 31,
    ListItem = 32,
    MenuItem = 35,
    Panel = 39,
    PopupMenu = 41,
    PushButton = 43,
    Separator = 50,
    Slider = 51,
    Table = 55,
    TableCell = 56,
    TableColumnHeader = 57,
    Text = 61,
    Unknown = 67,
    Application = 75,
    Link = 88,
    TableRow = 90,
    Notification = 101,
    TitleBar = 104,
};

// Bit numbers of the protocol's state set.
enum class AccessibleState : uint32_t {
    Active = 1,
    Checked = 4,
    Editable = 7,
    Enabled = 8,
    Expandable = 9,
    Expanded = 10,
    Focusable = 11,
    Focused = 12,
    Modal = 16,
    Selectable = 22,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    SingleLine = 26,
    Visible = 30,
    ManagesDescendants = 31,
    HasPopup = 42,
};

using AccessibleStates = uint64_t;
constexpr AccessibleStates stateBit(AccessibleState state)
{
    return AccessibleStates{1} << static_cast<uint32_t>(state);
}

struct AccessibleNode {
    // Names the thing while it exists, the same in every snapshot: a host
    // builds its object path from it. Letters, digits and '_' only.
    std::string id;
    int parent = -1;  // index in the snapshot; -1 for the application
    std::vector<int> children;
    AccessibleRole role = AccessibleRole::Unknown;
    std::string name;  // UTF-8
    AccessibleStates states = 0;
    PixelRect extents;  // screen pixels of the device
    // What it reads as text (labels, edits); empty when it has none.
    bool hasText = false;
    std::string text;
    int caret = -1;  // in characters, for the edit
    int selectionStart = 0, selectionEnd = 0;  // characters; equal: nothing selected
    // A number it shows and lets a reader choose (a bar of steps).
    bool hasValue = false;
    int value = 0, lowest = 0, highest = 0;
    // Its one action, a tap at tapAt (screen pixels): empty when it has none.
    std::string action;
    int tapX = 0, tapY = 0;
    std::string keyBinding;  // "F1" for the left soft key
    // In a table: the cell's row (-1 for a header) and column.
    int row = -2, column = -1;
    // The label that names and describes it, and the reverse (indices; -1: none).
    int labelledBy = -1;
    int labelFor = -1;
};

struct AccessibleSnapshot {
    std::vector<AccessibleNode> nodes;  // [0] is the application
    int focus = -1;   // the node with the device's keyboard focus
    int active = -1;  // the frame of the active window

    int find(const std::string& id) const
    {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].id == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// Installed once by the layer that builds the tree. snapshot: the tree now
// (any thread; takes the windowing lock for the pass). republish: asks every
// window to paint again, so what it draws is published (any thread, returns
// at once). Without a source the tree is the application alone.
//
// What a reader asks beyond a tap goes to the window's own thread as that
// window's messages and returns at once (any thread; true when asked of a
// thing that can do it, not that it was done): editText selects the
// characters start..end of an editable thing and, with insert, types it over
// them; chooseValue picks a value of a thing with one.
struct AccessibleTextEdit {
    int start = 0, end = 0;
    std::optional<std::string> insert;  // UTF-8; none: only select
};
struct AccessibleTreeSource {
    std::function<AccessibleSnapshot()> snapshot;
    std::function<void()> republish;
    std::function<bool(const std::string& id, const AccessibleTextEdit& edit)> editText;
    std::function<bool(const std::string& id, int value)> chooseValue;
};
void setAccessibleTreeSource(AccessibleTreeSource source);
AccessibleSnapshot readAccessibleTree();
bool editAccessibleText(const std::string& id, const AccessibleTextEdit& edit);
bool chooseAccessibleValue(const std::string& id, int value);

// Set by a host while a reader can ask for the tree: the controls and the
// shell publish what they draw only then, so nobody pays while nobody reads.
// Turning it on asks the windows to publish again.
// Inline: every paint asks, readers or not.
void setAccessibilityActive(bool active);
extern std::atomic<bool> g_accessibilityActive;
inline bool accessibilityActive() { return g_accessibilityActive.load(std::memory_order_relaxed); }

}  // namespace bt::host
