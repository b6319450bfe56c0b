// EventLoop.cpp: desktop events to device input and window updates.
#include "platform/host/sdl/EventLoop.h"

#include "platform/host/Screenshot.h"
#include "platform/host/sdl/KeyMap.h"
#include "platform/host/sdl/X11Watch.h"

#include "platform/text/Encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bt::host::sdl {

// The loop turns each SDL event into one of three things: input injected into the device, a
// drawing or focus call on the window, or a request to the host. The run method takes events off
// the queue and hands each to handle, which sorts them by type; mouse positions then pass through
// pointer, and text through typeText. Other threads reach this one through events of
// hostEventType, whose code is a HostEvent. Device, host and window are held by reference and must
// outlive the loop. The flag m_stylusDown ties button, motion and focus handling together, so that
// a stroke on the device has one beginning and one end.
EventLoop::EventLoop(Device& device, SdlHost& host, DeviceWindow& window, uint32_t hostEventType,
                     std::string screenshotPath, X11TextInput* textInput)
    : m_device(device), m_host(host), m_window(window), m_hostEventType(hostEventType),
      m_screenshotPath(std::move(screenshotPath)), m_textInput(textInput)
{
}

bool EventLoop::run()
{
    SDL_Event event;
    for (;;) {
        while (SDL_PollEvent(&event) == 1) {
            // Checked before the event is handled, because handling it may draw or ask SDL about
            // the window, which a broken connection no longer allows.
            if (X11Watch::loss() == DisplayLoss::Connection) {
                return false;
            }
            if (!handle(event)) {
                return true;
            }
        }
        // Polling can itself come upon the break and return no event, so the loss is looked at
        // once more before the thread goes to sleep.
        if (X11Watch::loss() == DisplayLoss::Connection) {
            return false;
        }
        // After a wake from the host the loop goes back to polling, which finds the queued events.
        // Otherwise SDL does the waiting, and the event it returns is already off the queue, so it
        // must be handled here.
        if (X11Watch::waitForInput(m_host.wakeFd())) {
            m_host.drainWake();
        } else if (SDL_WaitEvent(&event) == 1) {
            if (!handle(event)) {
                return true;
            }
        } else {
            std::fprintf(stderr, "brewtick: the desktop event queue failed: %s\n", SDL_GetError());
            // Ends the loop as the program's end does; false is kept for a lost connection, after
            // which SDL's video must not be called.
            return true;
        }
    }
}

bool EventLoop::handle(const SDL_Event& event)
{
    // The type is a value known only at run time, so it cannot be a case label below.
    if (event.type == m_hostEventType) {
        const auto hostEvent = static_cast<HostEvent>(event.user.code);
        if (hostEvent == HostEvent::ProgramEnded) {
            return false;
        }
        handleHostEvent(hostEvent);
        return true;
    }
    switch (event.type) {
    case SDL_QUIT:
        // The window manager's close (WM_DELETE_WINDOW) of the only window. The
        // program decides when to end; a close before it listens waits for it.
        m_host.requestClose();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        handleButton(event.button, InputKind::PointerDown);
        break;
    case SDL_MOUSEBUTTONUP:
        handleButton(event.button, InputKind::PointerUp);
        break;
    case SDL_MOUSEMOTION:
        handleMotion(event.motion);
        break;
    case SDL_KEYDOWN:
        handleKey(event.key, InputKind::KeyDown);
        break;
    case SDL_KEYUP:
        handleKey(event.key, InputKind::KeyUp);
        break;
    case SDL_TEXTINPUT:
        typeText(event.text.text);
        break;
    case SDL_SYSWMEVENT:
        if (m_textInput != nullptr) {
            // The text passed returns lives until the whole statement ends, so the pointer stays
            // good while typeText reads it.
            typeText(m_textInput->passed(*event.syswm.msg).c_str());
        }
        break;
    default:
        break;
    }
    return true;
}

void EventLoop::handleHostEvent(HostEvent event)
{
    // A window another client destroyed takes no drawing; the program is ending.
    if (X11Watch::loss() == DisplayLoss::Window && event != HostEvent::Quit) {
        // Quit still goes through, since it only asks the host to close and touches no window.
        return;
    }
    switch (event) {
    case HostEvent::Present:
        // With nothing pending the event draws nothing.
        if (const auto rect = m_host.takePending()) {
            m_window.show(m_device.screen(), *rect);
        }
        break;
    case HostEvent::Resize:
        m_window.resizeTo(m_device.screen());
        break;
    case HostEvent::Raise:
        // Raised for a choice on the desktop's notification: with the token it
        // came with, the desktop lets the window come forward.
        if (const std::string token = m_host.takeRaiseToken(); !token.empty()) {
            m_window.bringForward(token);
        } else {
            m_window.raise();
        }
        break;
    case HostEvent::BringForward:
        m_window.bringForward(m_host.takeForwardToken());
        break;
    case HostEvent::Quit:
        m_host.requestClose();
        break;
    case HostEvent::Attention:
        m_window.demandAttention();
        break;
    case HostEvent::AttentionOver:
        m_window.cancelAttention();
        break;
    // Never reached from handle, which returns false for this event first; the case keeps the
    // switch complete.
    case HostEvent::ProgramEnded:
        break;
    }
}

void EventLoop::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        if (X11Watch::loss() == DisplayLoss::Nothing) {
            m_window.showAll(m_device.screen());
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (X11Watch::loss() == DisplayLoss::Nothing) {
            // The desktop resized the window: the screen takes its size at
            // the same density, as a different screen would.
            const auto [width, height] = m_window.screenSizeForWindow();
            // The device is resized before the redraw, so that showAll is handed the screen after
            // the change.
            m_device.resizeScreen(width, height);
            m_window.showAll(m_device.screen());
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        m_window.moved(event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_host.setDeviceInFront(true);
        m_host.setWindowFocused(true);
        m_host.accessibleTreeChanged();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_host.setDeviceInFront(false);
        m_host.setWindowFocused(false);
        m_host.accessibleTreeChanged();
        // A stylus cannot stay down on a screen the user left.
        if (m_stylusDown) {
            // Cleared first, so the real button release, if it still arrives, is dropped by
            // handleButton and the device gets a single PointerUp. A focus event carries no
            // position, hence the question to SDL for the mouse.
            m_stylusDown = false;
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            pointer(InputKind::PointerUp, x, y);
        }
        break;
    default:
        break;
    }
}

void EventLoop::handleButton(const SDL_MouseButtonEvent& event, InputKind kind)
{
    // A release counts only if its press was taken here; one that follows a loss of focus has
    // already been reported.
    if (event.button != SDL_BUTTON_LEFT || (kind == InputKind::PointerUp && !m_stylusDown)) {
        return;
    }
    m_stylusDown = kind == InputKind::PointerDown;
    pointer(kind, event.x, event.y);
}

void EventLoop::handleMotion(const SDL_MouseMotionEvent& event)
{
    // Motion without the button held is not passed on.
    if (m_stylusDown) {
        pointer(InputKind::PointerMove, event.x, event.y);
    }
}

void EventLoop::pointer(InputKind kind, int windowX, int windowY)
{
    const Framebuffer& screen = m_device.screen();
    int width = 0;
    int height = 0;
    {
        // Width and height are read under one lock so that both belong to the same screen size;
        // the lock is released before inject is called.
        std::lock_guard lock(screen.mutex());
        width = screen.width();
        height = screen.height();
    }
    InputEvent input{kind};
    // Dragged outside the window, the stylus stays on the screen's edge.
    input.x = std::clamp(m_window.scale().toDevice(windowX), 0, width - 1);
    // The last valid pixel is size minus one: on a screen 320 high, a converted 330 becomes 319
    // and -4 becomes 0. The clamp needs a size of at least 1.
    input.y = std::clamp(m_window.scale().toDevice(windowY), 0, height - 1);
    m_device.inject(input);
}

void EventLoop::handleKey(const SDL_KeyboardEvent& event, InputKind kind)
{
    const SDL_Keycode code = event.keysym.sym;
    if (code == SDLK_F9 || code == SDLK_F11 || code == SDLK_F12) {
        // Releases and repeats of these three keys are swallowed too: a held F11 toggles once, and
        // the device sees none of them.
        if (kind != InputKind::KeyDown || event.repeat != 0) {
            return;
        }
        if (code == SDLK_F9) {
            // A maximised or full-screen window's shape is the desktop's: the screen keeps it.
            if (!m_window.sizedByDesktop()) {
                m_device.rotate();
            }
        } else if (code == SDLK_F11) {
            m_window.toggleFullScreen();
        } else {
            writeScreenshot();
        }
        return;
    }
    // Keys without a keypad code are dropped. Repeats of the others do reach the device, each as a
    // further KeyDown.
    if (const auto vk = virtualKeyFor(code)) {
        InputEvent input{kind};
        input.key = *vk;
        m_device.inject(input);
    }
}

// One Char event goes out per UTF-16 unit: "é" gives one, 0x00E9, while U+1F600 gives two, 0xD83D
// and then 0xDE00.
void EventLoop::typeText(const char* utf8)
{
    // A character outside the basic plane arrives as its surrogate pair, one unit at a time.
    for (const char16_t unit : text::utf16FromUtf8(utf8)) {
        InputEvent input{InputKind::Char};
        input.ch = unit;
        m_device.inject(input);
    }
}

void EventLoop::writeScreenshot()
{
    std::string error;
    // A failure is only reported; the loop carries on.
    if (host::writeScreenshot(m_device.screen(), m_screenshotPath, &error)) {
        std::fprintf(stderr, "brewtick: screenshot written to %s\n", m_screenshotPath.c_str());
    } else {
        std::fprintf(stderr, "brewtick: screenshot not written to %s: %s\n", m_screenshotPath.c_str(), error.c_str());
    }
}

}  // namespace bt::host::sdl
