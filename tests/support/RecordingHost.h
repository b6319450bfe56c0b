// RecordingHost.h: the headless host, keeping the desktop notifications that mirror
// the device's bubble (the device itself records sounds, idle resets and keys).
//
// A test installs it with the device profile before anything touches the device,
// and answers a notification as the user would, through its action callback.
#pragma once

#include "platform/host/Device.h"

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

    void showDesktopNotification(const host::DesktopNotification& notification,
                                 std::function<void(const std::string& actionId)> onAction) override;
    void closeDesktopNotification(uint64_t key) override;

    // The notification showing now, if any.
    std::optional<host::DesktopNotification> notification() const;
    int notificationsShown() const;
    // Chooses the showing notification's action with this label, as a click on
    // the desktop would. False when there is no such action.
    bool chooseAction(const std::string& label);

private:
    mutable std::mutex m_mutex;
    int m_shown = 0;
    std::optional<host::DesktopNotification> m_notification;
    std::function<void(const std::string&)> m_onAction;
};

}  // namespace bt::test
