// WaylandPresenter.h: shows framebuffer rectangles in the device window on a
// Wayland display, straight from the thread that drew them.
//
// SDL makes the window's surface and leaves its contents to us (without a
// renderer it has no window surface on Wayland). A present copies the changed
// rectangle into a shared-memory buffer (wl_shm), attaches it, marks the
// rectangle damaged and commits: no reply is waited for. The compositor may
// read a buffer until it releases it, so a present writes into one it has let
// go of, bringing that buffer up to date with what was sent since it was
// last shown. The buffers' release events come on a queue of our own, read
// off the connection by the SDL thread's wait and handled here.
#pragma once

#include "platform/host/sdl/WindowPresenter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_shm_pool;
struct wl_surface;

namespace bt::host::sdl {

class WaylandPresenter final : public WindowPresenter {
public:
    // For SDL's surface of the window on display, showing a screen of
    // maxWidth x maxHeight pixels (or turned) at scale buffer pixels each, in
    // a buffer of bufferScale pixels per desktop unit (the output's scale).
    // Empty, with the reason in *why, when the display cannot be drawn this way.
    static std::unique_ptr<WaylandPresenter> open(wl_display* display, wl_surface* surface, int scale,
                                                  int bufferScale, int maxWidth, int maxHeight, std::string* why);
    ~WaylandPresenter() override;
    WaylandPresenter(const WaylandPresenter&) = delete;
    WaylandPresenter& operator=(const WaylandPresenter&) = delete;

    void show(const Framebuffer& screen, const PixelRect& rect, Refresh refresh) override;

    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;  // the window's pixels: the screen times scale
        bool busy = false;           // the compositor has not let go of it
        PixelRect stale;             // device pixels it lacks of what was sent since
        bool fresh = true;           // holds nothing yet
    };

private:
    struct Setup;
    explicit WaylandPresenter(const Setup& setup);
    // Caller holds m_mutex. Buffers for a screen of this size.
    void layOut(int width, int height);
    // Caller holds m_mutex. A pool for buffers of at least `pixels` each (a
    // larger window); false, keeping the old one, when none can be made.
    bool grow(std::size_t pixels);
    void dropBuffers();
    Buffer* freeBuffer();
    // Caller holds both locks: scales rect of the screen into buffer.
    void copy(const Framebuffer& screen, const PixelRect& rect, Buffer& buffer) const;

    std::mutex m_mutex;  // one present at a time
    wl_display* m_display;
    wl_surface* m_surface;
    wl_event_queue* m_queue;
    wl_shm* m_shm;
    wl_shm_pool* m_pool;
    int m_scale;
    int m_bufferScale;
    uint32_t* m_memory;
    std::size_t m_bytes;
    std::size_t m_bufferPixels;  // window pixels of one buffer, in either orientation
    std::array<Buffer, 3> m_buffers{};
    Buffer* m_lastSent = nullptr;
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
    bool m_failed = false;
    bool m_toldTooLarge = false;
};

}  // namespace bt::host::sdl
