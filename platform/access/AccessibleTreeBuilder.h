// AccessibleTreeBuilder.h: the device's windows as a screen reader's tree.
//
// One pass under the windowing lock turns the shown windows into a snapshot
// (host/AccessibleTree.h): the application; a frame for each shown top-level
// window of the program (dialogs, message boxes as alerts), with the title
// bar's clock and OK and the window's soft keys inside the active one; the
// popup menus, drop-down lists and bubbles while they are up. A window's role
// comes from its class; what a control draws inside itself (rows, items,
// keys) comes from the parts it published when it last painted.
#pragma once

#include "platform/host/AccessibleTree.h"

namespace bt::access {

// The tree as the windows are now. Any thread; takes the windowing lock.
host::AccessibleSnapshot buildAccessibleTree();

// Makes buildAccessibleTree the device's tree source (host::readAccessibleTree).
void installAccessibleTree();

}  // namespace bt::access
