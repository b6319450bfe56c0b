// WaylandPresenter.cpp: wl_shm buffers in one memfd, up to three of them, each
// the whole window; a present fills one the compositor has released.
#include "platform/host/sdl/WaylandPresenter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bt::host::sdl {

struct WaylandPresenter::Setup {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_shm* shm = nullptr;
    wl_shm_pool* pool = nullptr;
    int scale = 1;
    int bufferScale = 1;
    uint32_t* memory = nullptr;
    std::size_t bytes = 0;
    std::size_t bufferPixels = 0;
};

namespace {

constexpr int kBufferCount = 3;

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)version;
    auto** shm = static_cast<wl_shm**>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && *shm == nullptr) {
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}
void onGlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemoved};

void onRelease(void* data, wl_buffer*)
{
    static_cast<WaylandPresenter::Buffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener{onRelease};

// Shared memory of `bytes` for the compositor's buffers. XRGB8888 is every
// compositor's: the framebuffer's own 0x00RRGGBB words.
bool makePool(wl_shm* shm, std::size_t bytes, wl_shm_pool** pool, uint32_t** memory)
{
    if (bytes > 0x7FFFFFFF) {
        return false;
    }
    const int fd = memfd_create("brewtick-window", MFD_CLOEXEC);
    void* mapped = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
        mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (mapped == MAP_FAILED) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    *memory = static_cast<uint32_t*>(mapped);
    *pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    close(fd);  // the pool holds the compositor's copy of it
    return true;
}

PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

std::unique_ptr<WaylandPresenter> WaylandPresenter::open(wl_display* display, wl_surface* surface, int scale,
                                                         int bufferScale, int maxWidth, int maxHeight,
                                                         std::string* why)
{
    Setup setup;
    setup.display = display;
    setup.surface = surface;
    setup.scale = std::max(scale, 1);
    setup.bufferScale = std::max(bufferScale, 1);
    setup.queue = wl_display_create_queue(display);
    const auto fail = [&](std::string reason) {
        *why = std::move(reason);
        if (setup.pool != nullptr) {
            wl_shm_pool_destroy(setup.pool);
        }
        if (setup.memory != nullptr) {
            munmap(setup.memory, setup.bytes);
        }
        if (setup.shm != nullptr) {
            wl_shm_destroy(setup.shm);
        }
        wl_event_queue_destroy(setup.queue);
        return nullptr;
    };
    // The registry is asked on our queue, so the SDL thread's dispatch never sees its answers.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), setup.queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &kRegistryListener, &setup.shm);
    const int answered = wl_display_roundtrip_queue(display, setup.queue);
    wl_registry_destroy(registry);
    if (answered < 0) {
        return fail("the compositor did not answer");
    }
    if (setup.shm == nullptr) {
        return fail("the compositor offers no shared memory (wl_shm)");
    }
    const auto side = static_cast<std::size_t>(std::max(maxWidth, maxHeight)) * setup.scale;
    setup.bufferPixels = static_cast<std::size_t>(std::max(maxWidth, 0)) * std::max(maxHeight, 0) * setup.scale *
                         setup.scale;
    if (setup.bufferPixels == 0 || side > 0x7FFF) {
        return fail("the window does not fit one shared buffer");
    }
    setup.bytes = setup.bufferPixels * sizeof(uint32_t) * kBufferCount;
    if (!makePool(setup.shm, setup.bytes, &setup.pool, &setup.memory)) {
        return fail("no shared memory for the window");
    }
    return std::unique_ptr<WaylandPresenter>(new WaylandPresenter(setup));
}

WaylandPresenter::WaylandPresenter(const Setup& setup)
    : m_display(setup.display), m_surface(setup.surface), m_queue(setup.queue), m_shm(setup.shm),
      m_pool(setup.pool), m_scale(setup.scale), m_bufferScale(setup.bufferScale), m_memory(setup.memory), m_bytes(setup.bytes),
      m_bufferPixels(setup.bufferPixels)
{
}

WaylandPresenter::~WaylandPresenter()
{
    std::lock_guard lock(m_mutex);
    dropBuffers();
    wl_shm_pool_destroy(m_pool);
    wl_shm_destroy(m_shm);
    wl_display_flush(m_display);
    munmap(m_memory, m_bytes);
    wl_event_queue_destroy(m_queue);
}

void WaylandPresenter::dropBuffers()
{
    for (Buffer& b : m_buffers) {
        if (b.buffer != nullptr) {
            wl_buffer_destroy(b.buffer);
        }
        b = Buffer{};
    }
    m_lastSent = nullptr;
}

bool WaylandPresenter::grow(std::size_t pixels)
{
    // With room to spare: a window dragged larger grows it again and again.
    const std::size_t bufferPixels = std::max(pixels, m_bufferPixels + m_bufferPixels / 2);
    const std::size_t bytes = bufferPixels * sizeof(uint32_t) * kBufferCount;
    wl_shm_pool* pool = nullptr;
    uint32_t* memory = nullptr;
    if (!makePool(m_shm, bytes, &pool, &memory)) {
        return false;
    }
    // Buffers the compositor still holds keep the old pool's memory alive there.
    dropBuffers();
    wl_shm_pool_destroy(m_pool);
    munmap(m_memory, m_bytes);
    m_pool = pool;
    m_memory = memory;
    m_bytes = bytes;
    m_bufferPixels = bufferPixels;
    m_layoutWidth = 0;
    return true;
}

void WaylandPresenter::layOut(int width, int height)
{
    // A buffer the compositor still shows stays readable: a destroyed wl_buffer
    // keeps its contents there until the next one is attached.
    dropBuffers();
    const int stride = width * m_scale * static_cast<int>(sizeof(uint32_t));
    for (int i = 0; i < kBufferCount; ++i) {
        Buffer& b = m_buffers[static_cast<std::size_t>(i)];
        const auto offset = static_cast<std::size_t>(i) * m_bufferPixels;
        b.pixels = m_memory + offset;
        b.buffer = wl_shm_pool_create_buffer(m_pool, static_cast<int32_t>(offset * sizeof(uint32_t)), width * m_scale,
                                             height * m_scale, stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    }
    m_layoutWidth = width;
    m_layoutHeight = height;
}

WaylandPresenter::Buffer* WaylandPresenter::freeBuffer()
{
    // Releases the SDL thread has read off the connection are handled here.
    wl_display_dispatch_queue_pending(m_display, m_queue);
    for (Buffer& b : m_buffers) {
        if (!b.busy && &b != m_lastSent) {
            return &b;
        }
    }
    // All held (a compositor that keeps what it shows until the next frame is
    // drawn): the one sent last is written again, and its commit below
    // asks for the new pixels, so the window still ends with this frame.
    return m_lastSent;
}

void WaylandPresenter::copy(const Framebuffer& screen, const PixelRect& rect, Buffer& buffer) const
{
    const int stride = screen.width() * m_scale;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uint32_t* source = screen.row(y);
        uint32_t* first = buffer.pixels + static_cast<std::size_t>(y) * m_scale * stride;
        if (m_scale == 1) {
            std::memcpy(first + rect.left, source + rect.left,
                        static_cast<std::size_t>(rect.right - rect.left) * sizeof(uint32_t));
            continue;
        }
        for (int x = rect.left; x < rect.right; ++x) {
            std::fill_n(first + x * m_scale, m_scale, source[x]);
        }
        for (int dy = 1; dy < m_scale; ++dy) {
            std::memcpy(first + dy * stride + rect.left * m_scale, first + rect.left * m_scale,
                        static_cast<std::size_t>(rect.right - rect.left) * m_scale * sizeof(uint32_t));
        }
    }
}

void WaylandPresenter::show(const Framebuffer& screen, const PixelRect& requested, Refresh refresh)
{
    (void)refresh;  // the compositor keeps what it was sent: nothing is ever uncovered
    std::lock_guard lock(m_mutex);
    if (m_failed) {
        return;
    }
    PixelRect sent;
    {
        std::lock_guard screenLock(screen.mutex());
        const int width = screen.width();
        const int height = screen.height();
        const PixelRect rect{std::max(requested.left, 0), std::max(requested.top, 0),
                             std::min(requested.right, width), std::min(requested.bottom, height)};
        if (rect.empty()) {
            return;
        }
        if (const auto pixels = static_cast<std::size_t>(width) * height * m_scale * m_scale;
            pixels > m_bufferPixels && !grow(pixels)) {
            if (!m_toldTooLarge) {
                m_toldTooLarge = true;
                std::fprintf(stderr, "brewtick: no shared memory for a %dx%d window; it shows its last picture\n",
                             width * m_scale, height * m_scale);
            }
            return;
        }
        if (width != m_layoutWidth || height != m_layoutHeight) {
            layOut(width, height);
        }
        Buffer* buffer = freeBuffer();
        const PixelRect whole{0, 0, width, height};
        const PixelRect toCopy = buffer->fresh ? whole : unite(rect, buffer->stale);
        copy(screen, toCopy, *buffer);
        for (Buffer& other : m_buffers) {
            if (&other != buffer && !other.fresh) {
                other.stale = unite(other.stale, rect);
            }
        }
        buffer->stale = {};
        buffer->fresh = false;
        buffer->busy = true;
        // A buffer just made may show more than rect: all of it is new to the window.
        sent = m_lastSent == nullptr ? whole : rect;
        m_lastSent = buffer;
        wl_surface_attach(m_surface, buffer->buffer, 0, 0);
    }
    // SDL leaves the buffer's scale to us (its window is not high-DPI).
    wl_surface_set_buffer_scale(m_surface, m_bufferScale);
    const int left = sent.left * m_scale;
    const int top = sent.top * m_scale;
    const int right = sent.right * m_scale;
    const int bottom = sent.bottom * m_scale;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl_surface_damage_buffer(m_surface, left, top, right - left, bottom - top);
    } else {
        // In the surface's units, rounded outwards.
        const int b = m_bufferScale;
        wl_surface_damage(m_surface, left / b, top / b, (right + b - 1) / b - left / b, (bottom + b - 1) / b - top / b);
    }
    wl_surface_commit(m_surface);
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        m_failed = true;
        std::fprintf(stderr, "brewtick: the window cannot be drawn any more: the compositor's connection failed (%s)\n",
                     std::strerror(errno));
    }
}

}  // namespace bt::host::sdl
