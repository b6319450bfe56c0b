// SdlHost.h: the host services of the desktop window, callable from any thread.
//
// It never touches SDL video itself. present() shows the rectangle at once
// through the window's direct presenter when there is one (no other thread
// wakes for it); otherwise it and screenResized() hand their work to the SDL
// thread as user events (presents coalesce into one pending rectangle), and
// the event loop on that thread does the drawing. Sound,
// desktop notifications and keeping the desktop awake have threads of their
// own (SdlHostServices.cpp), started when first used.
#pragma once

#include "platform/host/Device.h"
#include "platform/host/sdl/AccessibilityBus.h"
#include "platform/host/sdl/DesktopAwakeTimer.h"
#include "platform/host/sdl/DesktopBus.h"
#include "platform/host/sdl/SdlAudio.h"
#include "platform/host/sdl/WallClockWatch.h"
#include "platform/host/sdl/WindowPresenter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

namespace bt::host::sdl {

class DeviceWindow;

// user.code of the events this host pushes (their type is registered once).
// Quit: the session asked the program to end (a signal). Attention: a bubble
// wants the user while the window is behind; AttentionOver: it has gone.
// BringForward: a later launch asked for the window (SingleCopy).
enum class HostEvent : int32_t { Present = 1, Resize, ProgramEnded, Raise, Quit, Attention, AttentionOver, BringForward };

class SdlHost final : public Host {
public:
    explicit SdlHost(uint32_t eventType);
    ~SdlHost() override;

    void present(const PixelRect& rect) override;
    void screenResized(int width, int height) override;
    void playSound(const SoundClip& clip) override;
    void showDesktopNotification(const DesktopNotification& notification,
                                 std::function<void(const std::string& actionId)> onAction) override;
    void closeDesktopNotification(uint64_t key) override;
    void showStoreFault(const StoreFault& fault) override;
    void setDesktopKeptAwake(bool awake) override;
    void desktopAwakeExtended(uint64_t forMs) override { m_awakeTimer.postpone(forMs); }
    void watchWallClock(std::function<void()> onJump) override { m_wallClock.start(std::move(onJump)); }
    // The window comes to the front on the SDL thread; the device counts as
    // in front from this call on.
    void raiseDevice() override;

    // Presents go straight to presenter from now on. Call before the program
    // starts; the presenter must outlive shutDown().
    void setDirectPresenter(WindowPresenter* presenter) { m_direct = presenter; }
    // The event loop's side: the rectangle gathered since the last call.
    std::optional<PixelRect> takePending();
    // Serves the device on the desktop's accessibility bus, if there is one,
    // with extents where the window shows them. Call before the program
    // starts; the window must outlive shutDown().
    void startAccessibility(const DeviceWindow& window);
    // The tree may have changed without a present (the window's desktop focus).
    void accessibleTreeChanged();
    // Pushes a host event to the SDL thread (false when SDL has gone).
    bool post(HostEvent event);

    // A later launch's request: the SDL thread brings the window forward with
    // the launcher's token (takeForwardToken). False when SDL has gone.
    bool bringWindowForward(const std::string& token);
    std::string takeForwardToken();
    // The activation token a desktop notification's choice came with, if it
    // came in the last few seconds (the program raises itself for that choice).
    std::string takeRaiseToken();
    // The SDL thread's side: whether the desktop gives the window the keyboard focus.
    void setWindowFocused(bool focused);
    // Whether the window has the focus, or gets it within timeout. Any thread but the SDL one.
    bool waitForWindowFocus(std::chrono::milliseconds timeout);
    // Readable once an event was pushed: the SDL thread waits on it beside the
    // desktop's connection, and drains it with drainWake().
    int wakeFd() const { return m_wakeFd; }
    void drainWake();
    // After this the host drops requests: SDL may be shut down. Waits for a
    // push in progress on another thread, and ends the sound, bus and
    // keep-awake threads.
    void shutDown();

private:
    uint32_t m_eventType;
    std::shared_mutex m_openMutex;
    bool m_open = true;
    int m_wakeFd = -1;  // an eventfd
    WindowPresenter* m_direct = nullptr;
    std::mutex m_mutex;
    PixelRect m_pending;
    bool m_presentQueued = false;
    std::condition_variable m_focusChanged;
    bool m_windowFocused = false;
    std::string m_forwardToken;
    std::string m_raiseToken;
    std::chrono::steady_clock::time_point m_raiseTokenTime;

    void shutDownServices();
    // The SDL thread shows rect later (no direct presenter).
    void queuePresent(const PixelRect& rect);
    DesktopBus* bus();  // connected on first use; nullptr after shutDown
    SdlAudio m_audio;
    DesktopAwakeTimer m_awakeTimer;
    WallClockWatch m_wallClock;
    std::mutex m_busMutex;
    std::unique_ptr<DesktopBus> m_bus;
    bool m_busClosed = false;
    std::unique_ptr<AccessibilityBus> m_accessibility;  // ended in shutDown, after m_open
};

}  // namespace bt::host::sdl
