// RecordingHost.h: the headless host that records what the program handed the
// device: sounds played, keys injected, idle-timer resets (at the kernel's time),
// store faults, and the desktop notifications that mirror the device's bubble.
//
// A test installs it with the device profile before anything touches the device,
// and answers a notification as the user would, through its action callback. The
// desktop's clock is the kernel's, so the keep-awake hold follows the manual clock.
#pragma once

#include "platform/host/Device.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bt::test {

class RecordingHost : public host::Host {
public:
    // Installs a device with this host and the profile; returns the host.
    static RecordingHost& install(const host::Profile& profile = host::Profile{});
    // The installed device's host, which must be a RecordingHost.
    static RecordingHost& installed();

    uint64_t nowMs() const override;
    void playSound(const host::SoundClip& clip) override;
    void keyInjected(const host::KeyInjection& key) override;
    void setDesktopKeptAwake(bool awake) override;
    void desktopAwakeExtended(uint64_t forMs) override;
    // Records the fault, then calls the hook set with onStoreFault on the thread that met it.
    void showStoreFault(const host::StoreFault& fault) override;
    void showDesktopNotification(const host::DesktopNotification& notification,
                                 std::function<void(const std::string& actionId)> onAction) override;
    void closeDesktopNotification(uint64_t key) override;

    // What a test does the moment the device tells of a store fault (before the
    // program has gone on); set before the program starts.
    void onStoreFault(std::function<void(const host::StoreFault&)> hook);

    // Every clip played, oldest first.
    std::vector<host::SoundClip> playedSounds() const;
    std::vector<host::KeyInjection> injectedKeys() const;
    uint64_t idleResetCount() const;
    std::optional<uint64_t> lastIdleResetMs() const;  // empty before the first reset
    std::vector<host::StoreFault> storeFaults() const;

    // The notification showing now, if any.
    std::optional<host::DesktopNotification> notification() const;
    int notificationsShown() const;
    // Chooses the showing notification's action with this label, as a click on
    // the desktop would. False when there is no such action.
    bool chooseAction(const std::string& label);

private:
    void idleTimerReset();  // caller holds m_mutex

    mutable std::mutex m_mutex;
    std::vector<host::SoundClip> m_sounds;
    std::vector<host::KeyInjection> m_keys;
    uint64_t m_idleResets = 0;
    std::optional<uint64_t> m_lastIdleReset;
    std::vector<host::StoreFault> m_storeFaults;
    int m_shown = 0;
    std::optional<host::DesktopNotification> m_notification;
    std::function<void(const std::string&)> m_onAction;
    std::function<void(const host::StoreFault&)> m_onStoreFault;
};

}  // namespace bt::test
