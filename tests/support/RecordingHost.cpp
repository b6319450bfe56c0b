// RecordingHost.cpp: records under a lock; the program calls in from its own threads.
#include "tests/support/RecordingHost.h"

#include <memory>

namespace bt::test {

// Holds the latest notification and its action callback as a pair: showing replaces both, closing
// clears both, and the test's queries and chosen action read them under the same mutex. The count
// of shown notifications only grows, so one that was replaced or closed still counts.
RecordingHost& RecordingHost::install(const host::Profile& profile)
{
    auto owned = std::make_unique<RecordingHost>();
    // Taken before the move, which leaves owned empty; the reference is good only while the device
    // keeps the host.
    RecordingHost& host = *owned;
    host::Device::install(std::move(owned), profile);
    return host;
}

void RecordingHost::showDesktopNotification(const host::DesktopNotification& notification,
                                            std::function<void(const std::string& actionId)> onAction)
{
    std::lock_guard lock(m_mutex);
    m_shown++;
    m_notification = notification;
    m_onAction = std::move(onAction);
}

void RecordingHost::closeDesktopNotification(uint64_t key)
{
    std::lock_guard lock(m_mutex);
    // A close that names an older key leaves a newer notification in place.
    if (m_notification && m_notification->key == key) {
        m_notification.reset();
        m_onAction = nullptr;
    }
}

std::optional<host::DesktopNotification> RecordingHost::notification() const
{
    std::lock_guard lock(m_mutex);
    return m_notification;
}

int RecordingHost::notificationsShown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

bool RecordingHost::chooseAction(const std::string& label)
{
    std::function<void(const std::string&)> onAction;
    std::string id;
    {
        std::lock_guard lock(m_mutex);
        if (!m_notification) {
            return false;
        }
        for (const auto& action : m_notification->actions) {
            if (action.label == label) {
                id = action.id;
                onAction = m_onAction;
            }
        }
    }
    // Empty when no label matched, and also when the notification came without a callback.
    if (!onAction) {
        return false;
    }
    onAction(id);  // outside the lock: the shell may close the notification from inside
    return true;
}

}  // namespace bt::test
