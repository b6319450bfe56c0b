// X11Presenter.cpp: a memfd shared with the X server, filled by scaled copies
// and shown by MIT-SHM put-image requests.
//
// The image is never waited for: a present that overwrites pixels the server
// is still reading for an earlier request is followed by its own request for
// those pixels, so the window always ends with the last frame. The image
// holds what the window was last sent, so a present sends only the pixels
// that differ from it (a new second on the countdown changes a digit or two,
// not the whole label).
#include "platform/host/sdl/X11Presenter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bt::host::sdl {

struct X11Presenter::Setup {
    uint32_t window = 0;
    uint8_t depth = 0;
    int scale = 1;
    std::size_t capacity = 0;  // pixels
    uint32_t gc = 0;
    uint32_t segment = 0;
    uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
};

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply>
std::unique_ptr<Reply, FreeReply> take(Reply* reply)
{
    return std::unique_ptr<Reply, FreeReply>(reply);
}

// The window takes 32-bit pixels laid out as the framebuffer's 0x00RRGGBB.
// SDL may choose a DirectColor visual (for gamma ramps), with a linear
// colormap: the same pixel values then show the same colours.
bool takesFramebufferPixels(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsbFirst != (std::endian::native == std::endian::little)) {
        return false;
    }
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        thirtyTwoBits = thirtyTwoBits || (f.data->depth == depth && f.data->bits_per_pixel == 32);
    }
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual) {
                    const bool rgb = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                                     v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
                    return thirtyTwoBits && rgb &&
                           v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                           v.data->blue_mask == 0xFF;
                }
            }
        }
    }
    return false;
}

// Why the window cannot be drawn this way, or empty; sets *depth.
std::string inspect(xcb_connection_t* c, uint32_t window, uint8_t* depth)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0) {
        return "the X server has no MIT-SHM";
    }
    // Asked together, answered in one round trip.
    const auto version = xcb_shm_query_version(c);
    const auto geometry = xcb_get_geometry(c, window);
    const auto attributes = xcb_get_window_attributes(c, window);
    const auto versionReply = take(xcb_shm_query_version_reply(c, version, nullptr));
    const auto geometryReply = take(xcb_get_geometry_reply(c, geometry, nullptr));
    const auto attributesReply = take(xcb_get_window_attributes_reply(c, attributes, nullptr));
    if (!versionReply || !geometryReply || !attributesReply) {
        return "the X server did not answer for the window";
    }
    // File descriptors came with MIT-SHM 1.2.
    if (versionReply->major_version < 1 || (versionReply->major_version == 1 && versionReply->minor_version < 2)) {
        return "the X server's MIT-SHM cannot take a file";
    }
    if (!takesFramebufferPixels(c, geometryReply->depth, attributesReply->visual)) {
        return "the window's pixels are not 32-bit RGB";
    }
    *depth = geometryReply->depth;
    return {};
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::open(uint32_t xWindow, int scale, int maxWidth, int maxHeight,
                                                 std::string* why)
{
    // The same display SDL opened: $DISPLAY.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    Setup setup;
    const auto fail = [&](std::string reason) {
        *why = std::move(reason);
        if (setup.pixels != nullptr) {
            munmap(setup.pixels, setup.bytes);
        }
        xcb_disconnect(c);
        return nullptr;
    };
    if (xcb_connection_has_error(c) != 0) {
        return fail("no second connection to the X server");
    }
    setup.window = xWindow;
    setup.scale = std::max(scale, 1);
    // A turn swaps width and height: the same number of pixels, laid out anew.
    setup.capacity = static_cast<std::size_t>(std::max(maxWidth, 0)) * std::max(maxHeight, 0) * setup.scale * setup.scale;
    if (std::string reason = inspect(c, xWindow, &setup.depth); !reason.empty()) {
        return fail(reason);
    }
    if (setup.capacity == 0 || std::max(maxWidth, maxHeight) * setup.scale > 0xFFFF) {
        return fail("the window does not fit one shared image");
    }
    setup.bytes = setup.capacity * sizeof(uint32_t);
    const int fd = memfd_create("brewtick-screen", MFD_CLOEXEC);
    void* pixels = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(setup.bytes)) == 0) {
        pixels = mmap(nullptr, setup.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (pixels == MAP_FAILED) {
        if (fd >= 0) {
            close(fd);
        }
        return fail("no shared memory for the screen");
    }
    setup.pixels = static_cast<uint32_t*>(pixels);
    setup.segment = xcb_generate_id(c);
    setup.gc = xcb_generate_id(c);
    // The connection takes the descriptor and closes it once sent. A server
    // that cannot map it (not on this machine) fails the attach.
    const auto attached = xcb_shm_attach_fd_checked(c, setup.segment, fd, 1);
    const uint32_t noExposures = 0;
    const auto created = xcb_create_gc_checked(c, setup.gc, xWindow, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_generic_error_t* attachError = xcb_request_check(c, attached);
    xcb_generic_error_t* gcError = xcb_request_check(c, created);
    const bool failed = attachError != nullptr || gcError != nullptr || xcb_connection_has_error(c) != 0;
    std::free(attachError);
    std::free(gcError);
    if (failed) {
        return fail("the X server cannot share memory with this process");
    }
    return std::unique_ptr<X11Presenter>(new X11Presenter(c, setup));
}

X11Presenter::X11Presenter(xcb_connection_t* connection, const Setup& setup)
    : m_connection(connection), m_window(setup.window), m_gc(setup.gc), m_segment(setup.segment),
      m_depth(setup.depth), m_scale(setup.scale), m_capacity(setup.capacity), m_pixels(setup.pixels), m_bytes(setup.bytes)
{
}

X11Presenter::~X11Presenter()
{
    std::lock_guard lock(m_mutex);
    xcb_shm_detach(m_connection, m_segment);
    xcb_free_gc(m_connection, m_gc);
    xcb_flush(m_connection);
    munmap(m_pixels, m_bytes);
    xcb_disconnect(m_connection);
}

void X11Presenter::show(const Framebuffer& screen, const PixelRect& requested, Refresh refresh)
{
    std::lock_guard lock(m_mutex);
    if (xcb_connection_has_error(m_connection) != 0) {
        return;
    }
    PixelRect sent;  // device pixels
    int stride = 0;  // the shared image is the window: the screen's current size, scaled
    int rows = 0;
    {
        std::lock_guard screenLock(screen.mutex());
        stride = screen.width() * m_scale;
        rows = screen.height() * m_scale;
        const PixelRect rect{std::max(requested.left, 0), std::max(requested.top, 0),
                             std::min(requested.right, screen.width()), std::min(requested.bottom, screen.height())};
        if (rect.empty() || static_cast<std::size_t>(stride) * rows > m_capacity) {
            return;
        }
        if (stride != m_layoutStride) {
            // A turn: what the image holds is laid out for the other orientation.
            m_layoutStride = stride;
            m_complete = false;
        }
        const bool wholeScreen = rect.left == 0 && rect.top == 0 && rect.right == screen.width() &&
                                 rect.bottom == screen.height();
        sent = copy(screen, rect, stride, refresh == Refresh::Changed && m_complete ? Copy::Changed : Copy::All);
        m_complete = m_complete || wholeScreen;
        if (refresh == Refresh::All) {
            // The window lost what it showed: all of it goes again.
            sent = rect;
        }
    }
    if (sent.empty()) {
        return;
    }
    const auto x = static_cast<uint16_t>(sent.left * m_scale);
    const auto y = static_cast<uint16_t>(sent.top * m_scale);
    const auto w = static_cast<uint16_t>((sent.right - sent.left) * m_scale);
    const auto h = static_cast<uint16_t>((sent.bottom - sent.top) * m_scale);
    xcb_shm_put_image(m_connection, m_window, m_gc, static_cast<uint16_t>(stride), static_cast<uint16_t>(rows), x, y,
                      w, h, static_cast<int16_t>(x), static_cast<int16_t>(y), m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      m_segment, 0);
    xcb_flush(m_connection);
    // Errors (the window destroyed from outside) are of no use here; drop what has already come in.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection)) {
        std::free(event);
    }
}

PixelRect X11Presenter::copy(const Framebuffer& screen, const PixelRect& rect, int stride, Copy mode)
{
    // The image's first copy of a pixel is what the window was last sent.
    const auto sentAs = [&](const uint32_t* target, int x) { return target[static_cast<std::size_t>(x) * m_scale]; };
    PixelRect changed{rect.right, rect.bottom, rect.left, rect.top};
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uint32_t* source = screen.row(y);
        uint32_t* target = m_pixels + static_cast<std::size_t>(y) * m_scale * stride;
        int first = rect.left;
        int end = rect.right;
        if (mode == Copy::Changed) {
            while (first < end && sentAs(target, first) == source[first]) {
                ++first;
            }
            while (end > first && sentAs(target, end - 1) == source[end - 1]) {
                --end;
            }
            if (first == end) {
                continue;
            }
        }
        // The span between the first and last change goes whole: unchanged pixels in it are rewritten as they were.
        uint32_t* out = target + static_cast<std::size_t>(first) * m_scale;
        if (m_scale == 1) {
            std::memcpy(out, source + first, static_cast<std::size_t>(end - first) * sizeof(uint32_t));
        } else if (m_scale == 2) {
            // The usual scale on a desktop; a loop the compiler vectorises.
            for (int x = 0; x < end - first; ++x) {
                out[2 * x] = source[first + x];
                out[2 * x + 1] = source[first + x];
            }
        } else {
            for (int x = 0; x < end - first; ++x) {
                std::fill_n(out + static_cast<std::size_t>(x) * m_scale, m_scale, source[first + x]);
            }
        }
        for (int dy = 1; dy < m_scale; ++dy) {
            std::memcpy(out + static_cast<std::size_t>(dy) * stride, out,
                        static_cast<std::size_t>(end - first) * m_scale * sizeof(uint32_t));
        }
        changed = {std::min(changed.left, first), std::min(changed.top, y), std::max(changed.right, end),
                   std::max(changed.bottom, y + 1)};
    }
    return changed.empty() ? PixelRect{} : changed;
}

}  // namespace bt::host::sdl
