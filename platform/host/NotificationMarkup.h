// NotificationMarkup.h: text made safe for a desktop notification's body, which
// desktops read as a small markup language.
#pragma once

#include <string>
#include <string_view>

namespace bt::host {

// &, < and > as entities, so the text shows as written (a bubble's words, a file's path).
std::string escapeNotificationMarkup(std::string_view text);

}  // namespace bt::host
