// DeviceWindow.h: the desktop window that shows the device screen, each device
// pixel a whole number of the window's pixels (WindowScale.h). SDL thread only,
// but for its direct presenter and its mapping to the desktop, which any
// thread may use.
#pragma once

#include "platform/host/Framebuffer.h"
#include "platform/host/sdl/RunProgram.h"
#include "platform/host/sdl/WindowActivation.h"
#include "platform/host/sdl/WindowPresenter.h"
#include "platform/host/sdl/WindowScale.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace bt::host::sdl {

class DeviceWindow {
public:
    // Opens a window showing the framebuffer at scale, and `icon` to the
    // desktop. Empty, with the reason in *error, when the window cannot be made.
    static std::unique_ptr<DeviceWindow> open(const Framebuffer& screen, const WindowScale& scale,
                                              const WindowIcon& icon, std::string* error);
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    const WindowScale& scale() const { return m_scale; }
    // Where rect of the device's screen is on the desktop, in desktop units:
    // the one mapping from device to desktop (a screen reader's extents use it).
    // Any thread. (On Wayland the window's place is the compositor's secret: 0, 0.)
    SDL_Rect deviceToDesktop(const PixelRect& rect) const;
    // The SDL thread's side: the desktop moved the window.
    void moved(int x, int y);
    uint32_t id() const { return SDL_GetWindowID(m_window); }
    SDL_Window* sdlWindow() const { return m_window; }
    // Shows rectangles on the thread that drew them; null when only the SDL
    // thread can show them (no shared memory with the display server).
    WindowPresenter* directPresenter() const { return m_presenter.get(); }

    // Copies rect of the screen into the window and shows it.
    void show(const Framebuffer& screen, const PixelRect& rect);
    // Follows a new screen size (a rotation) and shows all of it; a window
    // that has that size already (the desktop resized it) is only redrawn.
    void resizeTo(const Framebuffer& screen);
    // The screen size the window's present size holds, in device pixels.
    std::pair<int, int> screenSizeForWindow() const;
    // Whether the desktop decides the window's size now (maximised, full screen).
    bool sizedByDesktop() const;
    // Full screen on the window's display, or back (F11).
    void toggleFullScreen();
    // Shows the whole screen again (after the desktop uncovered the window).
    void showAll(const Framebuffer& screen);
    // Brings the window to the front with the desktop's focus.
    void raise();
    // Asks the desktop to bring the window forward for a later launch, with
    // the launcher's activation token (possibly empty).
    void bringForward(const std::string& token) { m_activation.activate(token); }
    // Asks for the user's attention (the urgency hint) until the window has the
    // focus; cancelAttention takes the request back.
    void demandAttention();
    void cancelAttention();
    // Lets go of a window the desktop has taken away without asking SDL to
    // destroy it: SDL would wait for it to be unmapped, which never comes.
    void abandon() { m_window = nullptr; }

private:
    DeviceWindow(SDL_Window* window, const WindowScale& scale)
        : m_window(window), m_scale(scale), m_activation(window)
    {
    }
    void showOnSurface(const Framebuffer& screen, const PixelRect& rect);

    SDL_Window* m_window;
    WindowScale m_scale;
    std::atomic<int> m_x{0};  // the window's place on the desktop, for other threads
    std::atomic<int> m_y{0};
    std::unique_ptr<WindowPresenter> m_presenter;
    bool m_toldUndrawable = false;
    WindowActivation m_activation;
};

}  // namespace bt::host::sdl
