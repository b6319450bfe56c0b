// SdlHostServices.cpp: the SDL host's sound, desktop notifications, keeping
// the desktop awake and raising the window.
#include "SdlHost.h"

namespace bt::host::sdl {

SdlHost::SdlHost(uint32_t eventType)
    : m_eventType(eventType), m_awakeTimer([] { return Device::instance().updateDesktopAwake(); })
{
}

void SdlHost::playSound(const SoundClip& clip)
{
    m_audio.play(clip);
}

void SdlHost::showDesktopNotification(const DesktopNotification& notification,
                                      std::function<void(const std::string& actionId)> onAction)
{
    if (DesktopBus* desktop = bus()) {
        desktop->show(notification, std::move(onAction));
    }
}

void SdlHost::closeDesktopNotification(uint64_t key)
{
    if (DesktopBus* desktop = bus()) {
        desktop->close(key);
    }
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
        m_bus = std::make_unique<DesktopBus>();
    }
    return m_bus.get();
}

void SdlHost::shutDownServices()
{
    m_awakeTimer.shutDown();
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
