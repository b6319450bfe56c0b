// SdlHost.h: the host services of the desktop window, callable from any thread.
//
// It never touches SDL video itself: present() and screenResized() hand their
// work to the SDL thread as user events (presents coalesce into one pending
// rectangle), and the event loop on that thread does the drawing.
#pragma once

#include "../Device.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace bt::host::sdl {

// user.code of the events this host pushes (their type is registered once).
enum class HostEvent : int32_t { Present = 1, Resize, ProgramEnded };

class SdlHost final : public Host {
public:
    explicit SdlHost(uint32_t eventType) : m_eventType(eventType) {}

    void present(const PixelRect& rect) override;
    void screenResized(int width, int height) override;

    // The event loop's side: the rectangle gathered since the last call.
    std::optional<PixelRect> takePending();
    // Pushes a host event to the SDL thread (false when SDL has gone).
    bool post(HostEvent event);
    // After this the host drops requests: SDL may be shut down. Waits for a
    // push in progress on another thread.
    void shutDown();

private:
    uint32_t m_eventType;
    std::shared_mutex m_openMutex;
    bool m_open = true;
    std::mutex m_mutex;
    PixelRect m_pending;
    bool m_presentQueued = false;
};

}  // namespace bt::host::sdl
