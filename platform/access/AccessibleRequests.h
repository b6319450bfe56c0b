// AccessibleRequests.h: what a reader asks of the windows beyond reading them
// and tapping: text typed into an edit, its caret and selection moved, a value
// chosen. Each goes to the window's own thread as the messages a user's input
// would bring (the edit's selection, then its characters; the value query's
// choice), so the program sees what it sees from keys and taps. They post and
// return at once: a reader never waits for the device, nor the device for it.
#pragma once

#include "platform/host/AccessibleTree.h"

#include <string>

namespace bt::access {

// Any thread; take the windowing lock for the lookup only. False for a node
// that is no such window (gone, read-only, out of range).
bool editWindowText(const std::string& id, const host::AccessibleTextEdit& edit);
bool chooseWindowValue(const std::string& id, int value);

}  // namespace bt::access
