// SdlHostServices.cpp: the SDL host's sound, desktop notifications, keeping
// the desktop awake and raising the window.
#include "platform/host/sdl/SdlHost.h"

#include "platform/host/NotificationMarkup.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace bt::host::sdl {

SdlHost::SdlHost(uint32_t eventType)
    : m_eventType(eventType),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_awakeTimer([] { return Device::instance().updateDesktopAwake(); })
{
}

SdlHost::~SdlHost()
{
    shutDown();
    close(m_wakeFd);
}

void SdlHost::playSound(const SoundClip& clip)
{
    m_audio.play(clip);
}

void SdlHost::showDesktopNotification(const DesktopNotification& notification,
                                      std::function<void(const std::string& actionId)> onAction)
{
    // The window asks for attention too: the task bar shows it, bus or no bus.
    post(HostEvent::Attention);
    if (DesktopBus* desktop = bus()) {
        desktop->show(notification, std::move(onAction));
    }
}

void SdlHost::closeDesktopNotification(uint64_t key)
{
    post(HostEvent::AttentionOver);
    if (DesktopBus* desktop = bus()) {
        desktop->close(key);
    }
}

void SdlHost::showStoreFault(const StoreFault& fault)
{
    DesktopNotification notification;
    // Bubbles are keyed by a hash of their ids, which is not 0 in practice:
    // a second fault replaces the first one's notice.
    notification.key = 0;
    notification.title = fault.action == StoreFault::Action::Save ? "Brewtick could not save your presets"
                                                                  : "Brewtick could not read your presets";
    notification.body = escapeNotificationMarkup(fault.reason + ": " + fault.file);
    // It tells of something past: it stays when the program ends at once.
    notification.keepAfterExit = true;
    showDesktopNotification(notification, nullptr);
}

void SdlHost::setDesktopKeptAwake(bool awake)
{
    if (DesktopBus* desktop = bus()) {
        desktop->setInhibited(awake);
    }
    if (awake) {
        m_awakeTimer.start();
    } else {
        m_awakeTimer.stop();
    }
}

void SdlHost::raiseDevice()
{
    setDeviceInFront(true);
    post(HostEvent::Raise);
}

DesktopBus* SdlHost::bus()
{
    std::lock_guard lock(m_busMutex);
    if (!m_bus && !m_busClosed) {
        m_bus = std::make_unique<DesktopBus>([this](const std::string& token) {
            std::lock_guard tokenLock(m_mutex);
            m_raiseToken = token;
            m_raiseTokenTime = std::chrono::steady_clock::now();
        });
    }
    return m_bus.get();
}

void SdlHost::shutDownServices()
{
    m_accessibility.reset();
    m_awakeTimer.shutDown();
    m_wallClock.shutDown();
    m_audio.shutDown();
    std::unique_ptr<DesktopBus> desktop;
    {
        std::lock_guard lock(m_busMutex);
        m_busClosed = true;
        desktop = std::move(m_bus);
    }
    // Destroyed outside the lock: its thread may be running an action handler
    // that calls back into this host.
    desktop.reset();
}

}  // namespace bt::host::sdl
