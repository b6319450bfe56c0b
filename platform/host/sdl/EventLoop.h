// EventLoop.h: the SDL thread's loop. It sleeps in SDL_WaitEvent until the
// desktop or the program has something for it: input becomes device input,
// host events become drawing, and the loop ends when the program has ended.
#pragma once

#include "DeviceWindow.h"
#include "SdlHost.h"

#include <string>

namespace bt::host::sdl {

class EventLoop {
public:
    // screenshotPath: where F12 writes the framebuffer as PNG.
    EventLoop(Device& device, SdlHost& host, DeviceWindow& window, uint32_t hostEventType,
              std::string screenshotPath);

    // Returns once a ProgramEnded host event arrives.
    void run();

private:
    bool handle(const SDL_Event& event);  // false: the program has ended
    void handleHostEvent(HostEvent event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleButton(const SDL_MouseButtonEvent& event, InputKind kind);
    void handleMotion(const SDL_MouseMotionEvent& event);
    void handleKey(const SDL_KeyboardEvent& event, InputKind kind);
    void handleText(const SDL_TextInputEvent& event);
    void pointer(InputKind kind, int windowX, int windowY);
    void writeScreenshot();

    Device& m_device;
    SdlHost& m_host;
    DeviceWindow& m_window;
    uint32_t m_hostEventType;
    std::string m_screenshotPath;
    bool m_stylusDown = false;
};

}  // namespace bt::host::sdl
