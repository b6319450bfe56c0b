// RecordingHost.cpp: records under a lock; the program calls in from its own threads.
#include "tests/support/RecordingHost.h"

#include "platform/kernel/Wait.h"

#include <cassert>
#include <memory>

namespace bt::test {

// Stands in for the desktop: calls from the program's threads are stored under one mutex, and the
// test's thread reads them back as copies, so a returned list does not change while the program
// goes on. Hooks and action callbacks are copied under the lock but called after it is released,
// because they may call back into this host and the mutex is not recursive. Times come from the
// kernel's clock.
RecordingHost& RecordingHost::install(const host::Profile& profile)
{
    auto owned = std::make_unique<RecordingHost>();
    // Taken before the move, which leaves owned null; the object itself stays at the same address.
    RecordingHost& host = *owned;
    host::Device::install(std::move(owned), profile);
    return host;
}

RecordingHost& RecordingHost::installed()
{
    auto* host = dynamic_cast<RecordingHost*>(&host::Device::instance().host());
    assert(host != nullptr && "the device was not installed with a RecordingHost");
    return *host;
}

uint64_t RecordingHost::nowMs() const { return kernel::nowMs(); }

void RecordingHost::playSound(const host::SoundClip& clip)
{
    std::lock_guard lock(m_mutex);
    m_sounds.push_back(clip);
}

void RecordingHost::keyInjected(const host::KeyInjection& key)
{
    std::lock_guard lock(m_mutex);
    m_keys.push_back(key);
}

// The device tells of each idle-timer reset by one of these two calls: the
// first holds the desktop awake, each later one extends the hold.
void RecordingHost::setDesktopKeptAwake(bool awake)
{
    std::lock_guard lock(m_mutex);
    // Only a change to awake counts as a reset; letting the desktop sleep again leaves the count
    // and the last time as they were.
    if (awake) {
        idleTimerReset();
    }
}

void RecordingHost::desktopAwakeExtended(uint64_t forMs)
{
    (void)forMs;
    std::lock_guard lock(m_mutex);
    idleTimerReset();
}

// Must not lock by itself: both callers already hold m_mutex, and locking it twice on one thread
// is undefined.
void RecordingHost::idleTimerReset()
{
    ++m_idleResets;
    m_lastIdleReset = kernel::nowMs();
}

void RecordingHost::showStoreFault(const host::StoreFault& fault)
{
    std::function<void(const host::StoreFault&)> hook;
    {
        // The fault is recorded before the hook runs, so a hook that calls storeFaults already
        // finds it there.
        std::lock_guard lock(m_mutex);
        m_storeFaults.push_back(fault);
        hook = m_onStoreFault;
    }
    if (hook) {
        hook(fault);
    }
}

std::vector<host::SoundClip> RecordingHost::playedSounds() const
{
    std::lock_guard lock(m_mutex);
    return m_sounds;
}

std::vector<host::KeyInjection> RecordingHost::injectedKeys() const
{
    std::lock_guard lock(m_mutex);
    return m_keys;
}

uint64_t RecordingHost::idleResetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_idleResets;
}

std::optional<uint64_t> RecordingHost::lastIdleResetMs() const
{
    std::lock_guard lock(m_mutex);
    return m_lastIdleReset;
}

std::vector<host::StoreFault> RecordingHost::storeFaults() const
{
    std::lock_guard lock(m_mutex);
    return m_storeFaults;
}

void RecordingHost::showDesktopNotification(const host::DesktopNotification& notification,
                                            std::function<void(const std::string& actionId)> onAction)
{
    std::lock_guard lock(m_mutex);
    // Counts every show, including one that replaces a notification still up; closing never lowers
    // it.
    m_shown++;
    m_notification = notification;
    m_onAction = std::move(onAction);
}

void RecordingHost::closeDesktopNotification(uint64_t key)
{
    std::lock_guard lock(m_mutex);
    // A close for a replaced notification is ignored: after showing key 1 and then key 2, closing
    // 1 leaves 2 and its callback in place.
    if (m_notification && m_notification->key == key) {
        m_notification.reset();
        m_onAction = nullptr;
    }
}

void RecordingHost::onStoreFault(std::function<void(const host::StoreFault&)> hook)
{
    std::lock_guard lock(m_mutex);
    m_onStoreFault = std::move(hook);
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
    // Empty when no label matched, and also when the notification came without a callback; both
    // count as no such action.
    if (!onAction) {
        return false;
    }
    onAction(id);  // outside the lock: the shell may close the notification from inside
    return true;
}

}  // namespace bt::test
