// DesktopTwin.h: the desktop notification that mirrors a bubble while the
// device's window is not in front: its title, its body as escaped plain
// text, its icon's pixels and its choices as actions "cmd:N".
#pragma once

#include "platform/shell/notify/NotificationRecord.h"

#include "platform/host/Device.h"

#include <optional>
#include <string>

namespace bt::shell::notify {

// icon is the shell's copy (may be null).
host::DesktopNotification desktopTwinOf(const NotificationRecord& record, HICON icon);

// The command of an action id made by desktopTwinOf; none for any other id.
std::optional<int> commandOfAction(const std::string& actionId);

}  // namespace bt::shell::notify
