// Device.h: the handheld as a whole — its profile, screen, input, idle timer,
// sound, notifications and which program is in front — and the host it runs on.
//
// One Device exists per process. The headless host is the default
// implementation of every host service; the SDL2 host overrides what it must.
// Which host runs is chosen in one place (the executable's main or a test).
#pragma once

#include "Framebuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bt::host {

// Set from environment settings that the README documents.
struct Profile {
    int screenWidth = 240;   // portrait pixels
    int screenHeight = 320;
    int dpi = 96;            // both axes
    int osMajor = 5;
    int osMinor = 1;
    uint32_t holdTimeMs = 500;     // tap-and-hold threshold
    uint32_t idleTimeMs = 60000;   // screen dims after this without input
    bool landscape = false;

    static Profile fromEnvironment();  // BREWTICK_* settings over the defaults
};

enum class InputKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Char };

// Pointer positions in screen pixels; keys as virtual-key codes; Char as UTF-16.
struct InputEvent {
    InputKind kind;
    int x = 0, y = 0;
    uint32_t key = 0;
    char16_t ch = 0;
};

// Receives device input (from the test driver or the SDL thread) and screen
// changes. The windowing layer installs one; called on the injecting thread.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void onInput(const InputEvent& event) = 0;
    virtual void onScreenResized(int width, int height) = 0;
};

// The services a host provides. Defaults are the headless behaviour.
class Host {
public:
    virtual ~Host() = default;
    // The framebuffer changed inside rect; a windowed host shows it soon.
    virtual void present(const PixelRect& rect) { (void)rect; }
    // Whether the device's window has the desktop's focus (headless: a test says).
    virtual bool deviceInFront() const { return m_deviceInFront; }
    void setDeviceInFront(bool inFront) { m_deviceInFront = inFront; }

private:
    bool m_deviceInFront = true;
};

class Device {
public:
    static Device& instance();  // created headless from the environment on first use
    static void install(std::unique_ptr<Host> host, const Profile& profile);

    const Profile& profile() const { return m_profile; }
    Framebuffer& screen() { return m_screen; }
    Host& host() { return *m_host; }

    void setInputSink(InputSink* sink);
    void inject(const InputEvent& event);  // to the sink, if any
    void rotate();                          // portrait <-> landscape

private:
    Device(std::unique_ptr<Host> host, const Profile& profile);
    Profile m_profile;
    Framebuffer m_screen;
    std::unique_ptr<Host> m_host;
    InputSink* m_sink = nullptr;
};

}  // namespace bt::host
