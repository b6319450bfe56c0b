// DesktopTwin.cpp: a bubble as the host's desktop notification.
#include "platform/shell/notify/DesktopTwin.h"

#include "platform/text/Encoding.h"

#include "platform/host/NotificationMarkup.h"

#include "platform/graphics/HandleTable.h"

#include <algorithm>

namespace bt::shell::notify {

namespace {

// Turns a notification record into a host notification and reads the command back out of the
// action the user picks. The record's title and text become UTF-8, and each choice goes through
// addAction, which drops empty labels and repeated commands. The id "cmd:N" is the only link back
// from a picked action to its command.
void addAction(host::DesktopNotification& out, int command, const std::u16string& label)
{
    const std::string id = "cmd:" + std::to_string(command);
    const bool known = std::any_of(out.actions.begin(), out.actions.end(),
                                   [&id](const host::DesktopNotification::Action& a) { return a.id == id; });
    if (!known && !label.empty()) {
        out.actions.push_back({id, text::utf8FromUtf16(label)});
    }
}

}  // namespace

host::DesktopNotification desktopTwinOf(const NotificationRecord& record, HICON icon)
{
    host::DesktopNotification out;
    // The shell closes the notification by this same hash, so both sides must take it from the
    // record's key.
    out.key = record.key.hash();
    out.title = text::utf8FromUtf16(record.title);
    out.body = host::escapeNotificationMarkup(text::utf8FromUtf16(record.document.plainText()));
    // Body choices go in before soft keys, so their label wins for a shared command: a link "Open"
    // and a soft key "OK", both with command 5, leave one action cmd:5 labelled "Open".
    for (const Choice& choice : record.document.choices()) {
        addAction(out, choice.command, choice.label);
    }
    if (record.form == RecordForm::WithSoftKeys) {
        for (const SoftKey& key : record.softKeys) {
            addAction(out, static_cast<int>(key.command), key.title);
        }
    }
    // A null or unknown handle finds no image, and the icon fields keep their defaults.
    if (const auto image = gfx::HandleTable::instance().findAs<gfx::IconObject>(icon, gfx::ObjectKind::Icon)) {
        out.iconWidth = image->width;
        out.iconHeight = image->height;
        out.iconArgb = image->argb;
    }
    return out;
}

std::optional<int> commandOfAction(const std::string& actionId) { return parseCommand(actionId); }

}  // namespace bt::shell::notify
