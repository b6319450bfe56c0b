// NotificationMarkup.cpp: the entities a notification body needs.
#include "platform/host/NotificationMarkup.h"

namespace bt::host {

// Makes one pass into a new string, so the ampersand of an entity just written is never escaped
// again; other bytes are copied unchanged.
std::string escapeNotificationMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

}  // namespace bt::host
