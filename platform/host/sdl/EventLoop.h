// EventLoop.h: the SDL thread's loop. It sleeps until the desktop or the
// program has something for it (X11Watch::waitForInput): input becomes device input,
// host events become drawing, close requests go to the program, and the loop
// ends when the program has ended or the display has gone.
#pragma once

#include "platform/host/sdl/DeviceWindow.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/host/sdl/X11TextInput.h"

#include <string>

namespace bt::host::sdl {

class EventLoop {
public:
    // screenshotPath: where F12 writes the framebuffer as PNG; textInput, when
    // not null, types the text instead of SDL's text events.
    EventLoop(Device& device, SdlHost& host, DeviceWindow& window, uint32_t hostEventType,
              std::string screenshotPath, X11TextInput* textInput);

    // Returns true once a ProgramEnded host event arrives; false when the X
    // connection broke first (nothing may call SDL's video after that).
    bool run();

private:
    bool handle(const SDL_Event& event);  // false: the program has ended
    void handleHostEvent(HostEvent event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleButton(const SDL_MouseButtonEvent& event, InputKind kind);
    void handleMotion(const SDL_MouseMotionEvent& event);
    void handleKey(const SDL_KeyboardEvent& event, InputKind kind);
    void typeText(const char* utf8);
    void pointer(InputKind kind, int windowX, int windowY);
    void writeScreenshot();

    Device& m_device;
    SdlHost& m_host;
    DeviceWindow& m_window;
    uint32_t m_hostEventType;
    std::string m_screenshotPath;
    X11TextInput* m_textInput;
    bool m_stylusDown = false;
};

}  // namespace bt::host::sdl
