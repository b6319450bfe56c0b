// WindowActivation.h: bringing the device window forward for a later launch,
// the way its display allows: on X11 the window manager's activation
// (_NET_ACTIVE_WINDOW, as a task bar asks for it), on Wayland the
// compositor's (xdg-activation, with the launcher's token when there is one).
// Whether the desktop then gives the window the focus is the desktop's call:
// the caller watches for it. SDL thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

struct wl_display;
struct wl_event_queue;
struct xdg_activation_v1;

namespace bt::host::sdl {

class WindowActivation {
public:
    explicit WindowActivation(SDL_Window* window);
    ~WindowActivation();
    WindowActivation(const WindowActivation&) = delete;
    WindowActivation& operator=(const WindowActivation&) = delete;

    // Restores a minimised window and asks for it to come forward; token is
    // the launcher's (empty when it gave none).
    void activate(const std::string& token);

private:
    void activateX11();
    bool activateWayland(const std::string& token);  // false: the compositor has no xdg-activation

    SDL_Window* m_window;
    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    xdg_activation_v1* m_activation = nullptr;
    bool m_looked = false;
};

}  // namespace bt::host::sdl
