// DeviceWindow.cpp: copies framebuffer rectangles into the window, through
// the direct presenter or else SDL's window surface.
//
// Either keeps the window's contents between updates, so only changed
// rectangles are copied and pushed to the desktop.
#include "platform/host/sdl/DeviceWindow.h"

#include "platform/host/sdl/WaylandPresenter.h"
#include "platform/host/sdl/X11Presenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace bt::host::sdl {

namespace {

// Centres the window, frame included, in the work area, or keeps its title
// bar on it when the window is larger. Only on X11: a Wayland compositor
// places its windows itself.
void placeInWorkArea(SDL_Window* window)
{
    SDL_Rect usable{};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0 ||
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int outerWidth = width + left + right;
    const int outerHeight = height + top + bottom;
    const int x = usable.x + std::max(0, (usable.w - outerWidth) / 2) + left;
    const int y = usable.y + std::max(0, (usable.h - outerHeight) / 2) + top;
    SDL_SetWindowPosition(window, x, y);
}

}  // namespace

std::unique_ptr<DeviceWindow> DeviceWindow::open(const Framebuffer& screen, const WindowScale& scale,
                                                 const WindowIcon& icon, std::string* error)
{
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(screen.mutex());
        width = screen.width();
        height = screen.height();
    }
    SDL_Window* window = SDL_CreateWindow("Brewtick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          scale.toDesktop(width), scale.toDesktop(height),
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    // The program's layout needs the screen's shorter side both ways: it lays
    // out portrait and landscape alike, and nothing fits in less.
    const int smallest = scale.toDesktop(std::min(width, height));
    SDL_SetWindowMinimumSize(window, smallest, smallest);
    if (icon.width > 0 && icon.height > 0 && icon.argb.size() == static_cast<size_t>(icon.width) * icon.height) {
        // SDL copies the pixels; the surface only lends them.
        std::vector<uint32_t> pixels = icon.argb;
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.width, icon.height, 32,
                                                                      icon.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetWindowIcon(window, surface);
            SDL_FreeSurface(surface);
        }
    }
    std::unique_ptr<DeviceWindow> result(new DeviceWindow(window, scale));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Where this fails, the SDL thread presents instead through SDL's window
    // surface; both look the same.
    std::string why;
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        result->m_presenter =
            X11Presenter::open(static_cast<uint32_t>(info.info.x11.window), scale.pixelScale, width, height, &why);
        placeInWorkArea(window);
    } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
        result->m_presenter = WaylandPresenter::open(info.info.wl.display, info.info.wl.surface, scale.pixelScale,
                                                     scale.bufferScale, width, height, &why);
        if (!result->m_presenter) {
            // SDL's window surface goes through a renderer there, in desktop
            // units: slower and larger, but shown.
            std::fprintf(stderr, "brewtick: the window is drawn through SDL's renderer (%s)\n", why.c_str());
            result->m_scale = {std::max(1, scale.pixelScale / scale.bufferScale), 1};
            SDL_SetWindowSize(window, result->m_scale.toDesktop(width), result->m_scale.toDesktop(height));
        }
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    result->moved(x, y);
    result->showAll(screen);
    return result;
}

DeviceWindow::~DeviceWindow()
{
    // The pointer is null after abandon(), and then SDL is not called at all.
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
}

void DeviceWindow::show(const Framebuffer& screen, const PixelRect& rect)
{
    if (m_presenter) {
        m_presenter->show(screen, rect, WindowPresenter::Refresh::Changed);
    } else {
        showOnSurface(screen, rect);
    }
}

void DeviceWindow::showOnSurface(const Framebuffer& screen, const PixelRect& requested)
{
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) {
        if (!m_toldUndrawable) {
            m_toldUndrawable = true;
            std::fprintf(stderr, "brewtick: the window cannot be drawn: %s\n", SDL_GetError());
        }
        return;
    }
    const int scale = m_scale.pixelScale;
    SDL_Rect shown{};
    {
        std::lock_guard lock(screen.mutex());
        // Clip to what both sides have now: a rotation may have come in between.
        const int width = std::min(screen.width(), surface->w / scale);
        const int height = std::min(screen.height(), surface->h / scale);
        const PixelRect rect{std::max(requested.left, 0), std::max(requested.top, 0),
                             std::min(requested.right, width), std::min(requested.bottom, height)};
        if (rect.empty()) {
            return;
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_LockSurface(surface);
        }
        auto* base = static_cast<uint8_t*>(surface->pixels);
        const SDL_PixelFormat* format = surface->format;
        // The usual window format is the framebuffer's own 0x00RRGGBB: copy words.
        const bool sameFormat = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
                                format->Bmask == 0xFF;
        const int bytes = format->BytesPerPixel;
        for (int y = rect.top; y < rect.bottom; ++y) {
            const uint32_t* source = screen.row(y);
            for (int dy = 0; dy < scale; ++dy) {
                uint8_t* target = base + static_cast<std::ptrdiff_t>(y * scale + dy) * surface->pitch;
                if (sameFormat) {
                    auto* words = reinterpret_cast<uint32_t*>(target);
                    for (int x = rect.left; x < rect.right; ++x) {
                        std::fill_n(words + x * scale, scale, source[x]);
                    }
                    continue;
                }
                for (int x = rect.left; x < rect.right; ++x) {
                    const uint32_t p = source[x];
                    const uint32_t mapped = SDL_MapRGB(format, static_cast<uint8_t>(p >> 16),
                                                       static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
                    for (int dx = 0; dx < scale; ++dx) {
                        SDL_memcpy(target + static_cast<std::ptrdiff_t>(x * scale + dx) * bytes, &mapped, bytes);
                    }
                }
            }
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        shown = {rect.left * scale, rect.top * scale, (rect.right - rect.left) * scale,
                 (rect.bottom - rect.top) * scale};
    }
    SDL_UpdateWindowSurfaceRects(m_window, &shown, 1);
}

void DeviceWindow::resizeTo(const Framebuffer& screen)
{
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(screen.mutex());
        width = screen.width();
        height = screen.height();
    }
    if (screenSizeForWindow() != std::pair{width, height}) {
        SDL_SetWindowSize(m_window, m_scale.toDesktop(width), m_scale.toDesktop(height));
    }
    showAll(screen);
}

std::pair<int, int> DeviceWindow::screenSizeForWindow() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    return {std::max(1, m_scale.toDevice(width)), std::max(1, m_scale.toDevice(height))};
}

bool DeviceWindow::sizedByDesktop() const
{
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0;
}

void DeviceWindow::toggleFullScreen()
{
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DeviceWindow::showAll(const Framebuffer& screen)
{
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(screen.mutex());
        width = screen.width();
        height = screen.height();
    }
    if (m_presenter) {
        m_presenter->show(screen, {0, 0, width, height}, WindowPresenter::Refresh::All);
    } else {
        showOnSurface(screen, {0, 0, width, height});
    }
}

void DeviceWindow::moved(int x, int y)
{
    m_x.store(x);
    m_y.store(y);
}

SDL_Rect DeviceWindow::deviceToDesktop(const PixelRect& rect) const
{
    const int x = m_x.load();
    const int y = m_y.load();
    const int left = m_scale.toDesktop(rect.left);
    const int top = m_scale.toDesktop(rect.top);
    return {x + left, y + top, m_scale.toDesktop(rect.right) - left, m_scale.toDesktop(rect.bottom) - top};
}

void DeviceWindow::demandAttention()
{
    // SDL takes it back itself when the window gets the focus.
    SDL_FlashWindow(m_window, SDL_FLASH_UNTIL_FOCUSED);
}

void DeviceWindow::cancelAttention()
{
    SDL_FlashWindow(m_window, SDL_FLASH_CANCEL);
}

void DeviceWindow::raise()
{
    // A minimised window must be restored first, or raising shows nothing.
    SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

}  // namespace bt::host::sdl
