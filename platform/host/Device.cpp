// Device.cpp: the one device of the process, its input routing, rotation,
// and keeping the desktop awake. It keeps no record of what the program did:
// what it hands to the host is all there is (a test host records it).
#include "platform/host/Device.h"

#include "platform/host/Settings.h"

#include <algorithm>
#include <chrono>

namespace bt::host {

namespace {

// Holds the process's single device and passes input, rotation, sounds and faults between the
// program, the host and the input sink. Records are changed under the state lock, which is
// released before the clock, host or sink is called, so these may query the device. Sink calls and
// keep-awake calls instead run under locks of their own, which keeps them in order. The keep-awake
// state starts with an idle reset and ends in a later update call that finds the time-out over.
std::mutex g_deviceMutex;
std::unique_ptr<Device> g_device;
std::atomic<Device*> g_current{nullptr};

}  // namespace

uint64_t Host::nowMs() const
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Host::setCloseHandler(std::function<void()> handler)
{
    bool pending = false;
    {
        std::lock_guard lock(m_closeMutex);
        m_closeHandler = handler;
        // The waiting request is read before the flag is cleared. Installing an empty handler
        // leaves the request waiting for the next real one.
        pending = m_closePending && handler;
        m_closePending = m_closePending && !handler;
    }
    // Run after the lock is released, so the handler can call back into the close functions
    // without deadlock.
    if (pending) {
        handler();
    }
}

bool Host::requestClose()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(m_closeMutex);
        handler = m_closeHandler;
        // Several requests without a handler collapse into this one flag, so the next handler runs
        // once for all of them.
        m_closePending = !handler;
    }
    if (!handler) {
        return false;
    }
    handler();
    return true;
}

Device::Device(std::unique_ptr<Host> host, const Profile& profile)
    : m_profile(profile),
      m_screen(profile.currentWidth(), profile.currentHeight()),
      m_host(std::move(host))
{
}

Device& Device::instance()
{
    // Fast path without the mutex; the acquire load pairs with the release store, so a thread that
    // sees the pointer also sees the finished device.
    if (Device* device = g_current.load(std::memory_order_acquire)) {
        return *device;
    }
    std::lock_guard lock(g_deviceMutex);
    // Checked again under the lock, since another thread may have created the device between the
    // load above and this point.
    if (!g_device) {
        g_device.reset(new Device(std::make_unique<Host>(), Settings::fromEnvironment().profile()));
        g_current.store(g_device.get(), std::memory_order_release);
    }
    return *g_device;
}

void Device::install(std::unique_ptr<Host> host, const Profile& profile)
{
    std::lock_guard lock(g_deviceMutex);
    g_device.reset(new Device(std::move(host), profile));
    g_current.store(g_device.get(), std::memory_order_release);
}

Profile Device::profile() const
{
    std::lock_guard lock(m_mutex);
    return m_profile;
}

void Device::setInputSink(InputSink* sink)
{
    std::lock_guard lock(m_sinkMutex);
    m_sink = sink;
}

void Device::inject(const InputEvent& event)
{
    // The lock is held through the callback and is recursive, so a sink can inject further events
    // from inside onInput on the same thread.
    std::lock_guard lock(m_sinkMutex);
    if (m_sink != nullptr) {
        m_sink->onInput(event);
    }
}

void Device::rotate()
{
    // Rotations are serialised here; the profile lock is not held across the
    // resize, since drawing code may ask for the profile with the screen locked.
    std::lock_guard rotating(m_rotateMutex);
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(m_mutex);
        m_profile.landscape = !m_profile.landscape;
        width = m_profile.currentWidth();
        height = m_profile.currentHeight();
    }
    applyScreenSize(width, height);
}

void Device::resizeScreen(int width, int height)
{
    std::lock_guard resizing(m_rotateMutex);
    {
        std::lock_guard lock(m_mutex);
        if (width == m_profile.currentWidth() && height == m_profile.currentHeight()) {
            return;
        }
        m_profile.landscape = width > height;
        m_profile.screenWidth = std::min(width, height);
        m_profile.screenHeight = std::max(width, height);
    }
    applyScreenSize(width, height);
}

void Device::applyScreenSize(int width, int height)
{
    m_screen.resize(width, height);
    m_host->screenResized(width, height);
    std::lock_guard lock(m_sinkMutex);
    if (m_sink != nullptr) {
        m_sink->onScreenResized(width, height);
    }
}

void Device::resetIdleTimer()
{
    // Read outside the lock: a host's clock may take locks of its own.
    const uint64_t now = m_host->nowMs();
    uint64_t idleTimeMs = 0;
    {
        std::lock_guard lock(m_mutex);
        idleTimeMs = m_profile.idleTimeMs;
        m_lastIdleReset = std::max(now, m_lastIdleReset.value_or(0));
    }
    std::lock_guard awake(m_awakeMutex);
    if (!m_desktopAwake) {
        m_desktopAwake = true;
        m_host->setDesktopKeptAwake(true);
    } else {
        m_host->desktopAwakeExtended(idleTimeMs);
    }
}

std::optional<uint64_t> Device::updateDesktopAwake()
{
    const uint64_t now = m_host->nowMs();
    std::lock_guard awake(m_awakeMutex);
    if (!m_desktopAwake) {
        return std::nullopt;
    }
    // Read under the keep-awake lock: a reset that lands after this read
    // takes the lock next and keeps the desktop awake again.
    uint64_t due = 0;
    {
        std::lock_guard lock(m_mutex);
        due = m_lastIdleReset.value_or(0) + m_profile.idleTimeMs;
    }
    if (now < due) {
        return due - now;
    }
    m_desktopAwake = false;
    m_host->setDesktopKeptAwake(false);
    return std::nullopt;
}

bool Device::desktopKeptAwake() const
{
    std::lock_guard awake(m_awakeMutex);
    return m_desktopAwake;
}

void Device::playSound(SoundClip clip) { m_host->playSound(clip); }

void Device::reportStoreFault(const StoreFault& fault) { m_host->showStoreFault(fault); }

void Device::injectKey(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra)
{
    m_host->keyInjected({vk, scan, flags, extra});
    InputEvent event{(flags & kKeyUpFlag) != 0 ? InputKind::KeyUp : InputKind::KeyDown};
    event.key = vk;
    inject(event);
}

}  // namespace bt::host
