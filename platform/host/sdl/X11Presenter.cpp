// X11Presenter.cpp: a memfd shared with the X server at the device's own
// resolution, put into a pixmap of the server's by MIT-SHM and scaled into the
// window by RENDER.
//
// Scaling in the server keeps the shared image a quarter of the window's size
// at the usual scale of two, and a tick copies a quarter of the pixels.
// The image is never waited for: a present that overwrites pixels the server
// is still reading for an earlier request is followed by its own request for
// those pixels, so the window always ends with the last frame. The image
// holds what the window was last sent, so a present sends only the pixels
// that differ from it (a new second on the countdown changes a digit or two,
// not the whole label).
#include "platform/host/sdl/X11Presenter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bt::host::sdl {

struct X11Presenter::Setup {
    uint32_t window = 0;
    int scale = 1;
    std::size_t capacity = 0;  // device pixels
    uint32_t windowFormat = 0;
    uint32_t imageFormat = 0;
    uint32_t windowPicture = 0;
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

constexpr uint8_t kImageDepth = 24;

// The image is the framebuffer's 0x00RRGGBB in 32-bit pixels of this
// machine's byte order, which a depth-24 pixmap of this server must take as is.
bool takesFramebufferPixels(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsbFirst != (std::endian::native == std::endian::little)) {
        return false;
    }
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth == kImageDepth && f.data->bits_per_pixel == 32) {
            return true;
        }
    }
    return false;
}

// RENDER's name for the image's layout, and for the window's visual (which
// may be any the server composites to: SDL may pick a DirectColor one).
struct Formats {
    uint32_t window = 0;
    uint32_t image = 0;
};

Formats findFormats(const xcb_render_query_pict_formats_reply_t* reply, xcb_visualid_t visual)
{
    Formats found;
    for (auto f = xcb_render_query_pict_formats_formats_iterator(reply); f.rem > 0; xcb_render_pictforminfo_next(&f)) {
        const xcb_render_directformat_t& d = f.data->direct;
        if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == kImageDepth && d.red_shift == 16 &&
            d.red_mask == 0xFF && d.green_shift == 8 && d.green_mask == 0xFF && d.blue_shift == 0 &&
            d.blue_mask == 0xFF && d.alpha_mask == 0) {
            found.image = f.data->id;
        }
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(reply); s.rem > 0; xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem > 0; xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem > 0; xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == visual) {
                    found.window = v.data->format;
                }
            }
        }
    }
    return found;
}

// Why the window cannot be drawn this way, or empty; fills in the formats.
std::string inspect(xcb_connection_t* c, uint32_t window, Formats* formats)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0) {
        return "the X server has no MIT-SHM";
    }
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
    if (render == nullptr || render->present == 0) {
        return "the X server has no RENDER";
    }
    // Asked together, answered in one round trip.
    const auto version = xcb_shm_query_version(c);
    const auto renderVersion = xcb_render_query_version(c, 0, 11);
    const auto formatList = xcb_render_query_pict_formats(c);
    const auto attributes = xcb_get_window_attributes(c, window);
    const auto versionReply = take(xcb_shm_query_version_reply(c, version, nullptr));
    const auto renderVersionReply = take(xcb_render_query_version_reply(c, renderVersion, nullptr));
    const auto formatsReply = take(xcb_render_query_pict_formats_reply(c, formatList, nullptr));
    const auto attributesReply = take(xcb_get_window_attributes_reply(c, attributes, nullptr));
    if (!versionReply || !renderVersionReply || !formatsReply || !attributesReply) {
        return "the X server did not answer for the window";
    }
    // File descriptors came with MIT-SHM 1.2; picture transforms with RENDER 0.6.
    if (versionReply->major_version < 1 || (versionReply->major_version == 1 && versionReply->minor_version < 2)) {
        return "the X server's MIT-SHM cannot take a file";
    }
    if (renderVersionReply->major_version == 0 && renderVersionReply->minor_version < 6) {
        return "the X server's RENDER cannot scale";
    }
    *formats = findFormats(formatsReply.get(), attributesReply->visual);
    if (!takesFramebufferPixels(c) || formats->image == 0) {
        return "the X server takes no 32-bit RGB pixmap";
    }
    if (formats->window == 0) {
        return "the X server cannot draw into the window's visual";
    }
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
    setup.capacity = static_cast<std::size_t>(std::max(maxWidth, 0)) * std::max(maxHeight, 0);
    Formats formats;
    if (std::string reason = inspect(c, xWindow, &formats); !reason.empty()) {
        return fail(reason);
    }
    setup.windowFormat = formats.window;
    setup.imageFormat = formats.image;
    if (setup.capacity == 0 || std::max(maxWidth, maxHeight) * setup.scale > 0x7FFF) {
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
    setup.windowPicture = xcb_generate_id(c);
    // The connection takes the descriptor and closes it once sent. A server
    // that cannot map it (not on this machine) fails the attach.
    const auto attached = xcb_shm_attach_fd_checked(c, setup.segment, fd, 1);
    const auto created = xcb_render_create_picture_checked(c, setup.windowPicture, xWindow, setup.windowFormat, 0,
                                                           nullptr);
    xcb_generic_error_t* attachError = xcb_request_check(c, attached);
    xcb_generic_error_t* pictureError = xcb_request_check(c, created);
    const bool failed = attachError != nullptr || pictureError != nullptr || xcb_connection_has_error(c) != 0;
    std::free(attachError);
    std::free(pictureError);
    if (failed) {
        return fail("the X server cannot share memory with this process");
    }
    return std::unique_ptr<X11Presenter>(new X11Presenter(c, setup));
}

X11Presenter::X11Presenter(xcb_connection_t* connection, const Setup& setup)
    : m_connection(connection), m_window(setup.window), m_windowPicture(setup.windowPicture),
      m_imageFormat(setup.imageFormat), m_segment(setup.segment), m_scale(setup.scale), m_capacity(setup.capacity),
      m_pixels(setup.pixels), m_bytes(setup.bytes)
{
}

X11Presenter::~X11Presenter()
{
    std::lock_guard lock(m_mutex);
    dropPixmap();
    if (m_gc != 0) {
        xcb_free_gc(m_connection, m_gc);
    }
    xcb_render_free_picture(m_connection, m_windowPicture);
    xcb_shm_detach(m_connection, m_segment);
    xcb_flush(m_connection);
    munmap(m_pixels, m_bytes);
    xcb_disconnect(m_connection);
}

void X11Presenter::dropPixmap()
{
    if (m_pixmap != 0) {
        xcb_render_free_picture(m_connection, m_pixmapPicture);
        xcb_free_pixmap(m_connection, m_pixmap);
        m_pixmap = 0;
        m_pixmapPicture = 0;
    }
}

bool X11Presenter::grow(std::size_t pixels)
{
    // With room to spare: a window dragged larger grows it again and again.
    const std::size_t capacity = std::max(pixels, m_capacity + m_capacity / 2);
    const std::size_t bytes = capacity * sizeof(uint32_t);
    const int fd = memfd_create("brewtick-screen", MFD_CLOEXEC);
    void* memory = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (memory == MAP_FAILED) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    // The server handles requests in order: puts from the old segment are
    // done before it is let go.
    xcb_shm_detach(m_connection, m_segment);
    munmap(m_pixels, m_bytes);
    m_segment = xcb_generate_id(m_connection);
    xcb_shm_attach_fd(m_connection, m_segment, fd, 1);
    m_pixels = static_cast<uint32_t*>(memory);
    m_bytes = bytes;
    m_capacity = capacity;
    m_layoutWidth = 0;  // laid out again, every pixel sent
    m_complete = false;
    return true;
}

void X11Presenter::layOut(int width, int height)
{
    dropPixmap();
    m_pixmap = xcb_generate_id(m_connection);
    m_pixmapPicture = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, kImageDepth, m_pixmap, m_window, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height));
    if (m_gc == 0) {
        // A GC serves every pixmap of its depth: the turned one too.
        m_gc = xcb_generate_id(m_connection);
        const uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_gc, m_pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    xcb_render_create_picture(m_connection, m_pixmapPicture, m_pixmap, m_imageFormat, 0, nullptr);
    if (m_scale != 1) {
        // Window to pixmap: 1/scale each way, nearest pixel (RENDER's default filter),
        // so each device pixel becomes a scale x scale block as on the device's own panel.
        const auto inverse = static_cast<xcb_render_fixed_t>(65536 / m_scale);
        const xcb_render_transform_t transform{inverse, 0, 0, 0, inverse, 0, 0, 0, 65536};
        xcb_render_set_picture_transform(m_connection, m_pixmapPicture, transform);
    }
    m_layoutWidth = width;
    m_layoutHeight = height;
}

void X11Presenter::show(const Framebuffer& screen, const PixelRect& requested, Refresh refresh)
{
    std::lock_guard lock(m_mutex);
    if (xcb_connection_has_error(m_connection) != 0) {
        return;
    }
    PixelRect sent;  // device pixels
    int width = 0;   // the image is laid out as the screen's current size
    int height = 0;
    {
        std::lock_guard screenLock(screen.mutex());
        width = screen.width();
        height = screen.height();
        const PixelRect rect{std::max(requested.left, 0), std::max(requested.top, 0),
                             std::min(requested.right, width), std::min(requested.bottom, height)};
        if (rect.empty()) {
            return;
        }
        if (const auto pixels = static_cast<std::size_t>(width) * height; pixels > m_capacity && !grow(pixels)) {
            if (!m_toldTooLarge) {
                m_toldTooLarge = true;
                std::fprintf(stderr, "brewtick: no shared memory for a %dx%d screen; the window shows its last picture\n",
                             width, height);
            }
            return;
        }
        if (width != m_layoutWidth || height != m_layoutHeight) {
            // A turn or a new size: what the image holds is laid out for the old one.
            layOut(width, height);
            m_complete = false;
        }
        const bool wholeScreen = rect.left == 0 && rect.top == 0 && rect.right == width && rect.bottom == height;
        sent = copy(screen, rect, refresh == Refresh::Changed && m_complete ? Copy::Changed : Copy::All);
        m_complete = m_complete || wholeScreen;
        if (refresh == Refresh::All) {
            // The window lost what it showed: all of it goes again.
            sent = rect;
        }
    }
    if (sent.empty()) {
        return;
    }
    const auto w = static_cast<uint16_t>(sent.right - sent.left);
    const auto h = static_cast<uint16_t>(sent.bottom - sent.top);
    xcb_shm_put_image(m_connection, m_pixmap, m_gc, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                      static_cast<uint16_t>(sent.left), static_cast<uint16_t>(sent.top), w, h,
                      static_cast<int16_t>(sent.left), static_cast<int16_t>(sent.top), kImageDepth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, 0);
    // The source is named in window coordinates: the transform takes them to the pixmap's.
    const auto x = static_cast<int16_t>(sent.left * m_scale);
    const auto y = static_cast<int16_t>(sent.top * m_scale);
    xcb_render_composite(m_connection, XCB_RENDER_PICT_OP_SRC, m_pixmapPicture, XCB_RENDER_PICTURE_NONE,
                         m_windowPicture, x, y, 0, 0, x, y, static_cast<uint16_t>(w * m_scale),
                         static_cast<uint16_t>(h * m_scale));
    xcb_flush(m_connection);
    // Errors (the window destroyed from outside) are of no use here; drop what has already come in.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection)) {
        std::free(event);
    }
}

PixelRect X11Presenter::copy(const Framebuffer& screen, const PixelRect& rect, Copy mode)
{
    const int stride = screen.width();
    PixelRect changed{rect.right, rect.bottom, rect.left, rect.top};
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uint32_t* source = screen.row(y);
        uint32_t* target = m_pixels + static_cast<std::size_t>(y) * stride;
        int first = rect.left;
        int end = rect.right;
        if (mode == Copy::Changed) {
            while (first < end && target[first] == source[first]) {
                ++first;
            }
            while (end > first && target[end - 1] == source[end - 1]) {
                --end;
            }
            if (first == end) {
                continue;
            }
        }
        // The span between the first and last change goes whole: unchanged pixels in it are rewritten as they were.
        std::memcpy(target + first, source + first, static_cast<std::size_t>(end - first) * sizeof(uint32_t));
        changed = {std::min(changed.left, first), std::min(changed.top, y), std::max(changed.right, end),
                   std::max(changed.bottom, y + 1)};
    }
    return changed.empty() ? PixelRect{} : changed;
}

}  // namespace bt::host::sdl
