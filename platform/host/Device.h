// Device.h: the handheld as a whole — its profile, screen, input, idle timer,
// sound, notifications and which program is in front — and the host it runs on.
//
// One Device exists per process. The headless host is the default
// implementation of every host service; the SDL2 host overrides what it must.
// Which host runs is chosen in one place (the executable's main or a test).
#pragma once

#include "platform/host/Framebuffer.h"
#include "platform/host/UiLanguages.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bt::host {

// Set from environment settings (Settings.h).
struct Profile {
    int screenWidth = 240;   // portrait pixels
    int screenHeight = 320;
    int dpi = 96;            // both axes
    int osMajor = 5;
    int osMinor = 1;
    uint32_t osBuild = 0;
    uint32_t holdTimeMs = 500;     // tap-and-hold threshold
    uint32_t idleTimeMs = 60000;   // the device idles this long after the idle timer's last reset
    bool landscape = false;
    int windowScale = 0;           // whole factor of a windowed host; 0: largest that fits
    UiLanguages languages;         // of the user interface, most wanted first; empty: neutral

    // Width and height of the screen in its current orientation.
    int currentWidth() const { return landscape ? screenHeight : screenWidth; }
    int currentHeight() const { return landscape ? screenWidth : screenHeight; }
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
// changes. The windowing layer installs one; called on the injecting thread,
// one call at a time. A sink must not install another sink from inside a call.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void onInput(const InputEvent& event) = 0;
    virtual void onScreenResized(int width, int height) = 0;
};

// A notification for the desktop around the device (a windowed host shows it
// as a desktop notification; a test host records it). Texts are UTF-8, the
// body plain text already escaped for the notification markup.
struct DesktopNotification {
    uint64_t key = 0;  // the bubble it mirrors; a later one with the same key replaces it
    std::string title;
    std::string body;
    struct Action {
        std::string id;     // handed back to onAction
        std::string label;
    };
    // The bubble's choices in its order; the first is also the notification's
    // default action, what a click on the notification itself chooses.
    std::vector<Action> actions;
    int iconWidth = 0, iconHeight = 0;
    std::vector<uint32_t> iconArgb;  // row-major, premultiplied alpha not assumed
    // Stays on the desktop when the program ends (it tells of something past,
    // and offers no choices), expires as the desktop's own notices do, and is
    // replaced by the next run's, not left beside it.
    bool keepAfterExit = false;
};

// The device's store (the registry) could not be opened or written. Texts are
// UTF-8, in words for the user.
struct StoreFault {
    enum class Action { Read, Save };
    Action action = Action::Save;
    std::string file;
    std::string reason;  // "the disk is full"
    bool operator==(const StoreFault&) const = default;
};

// One sound to play: 16-bit signed little-endian interleaved PCM.
struct SoundClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// One keybd_event call as the program made it.
struct KeyInjection {
    uint8_t vk = 0;
    uint8_t scan = 0;
    uint32_t flags = 0;
    uint32_t extra = 0;
    bool operator==(const KeyInjection&) const = default;
};

// The services a host provides. Defaults are the headless behaviour: nothing
// is shown or kept, the device is in front until a test says otherwise, and
// closing is requested only by a test calling requestClose(). A test host sees
// what the program did (sounds, keys, idle-timer resets, store faults) here.
class Host {
public:
    virtual ~Host() = default;
    // The framebuffer changed inside rect; a windowed host shows it soon.
    // Called from any thread; must not block on the caller's thread for long.
    virtual void present(const PixelRect& rect) { (void)rect; }
    // The screen took a new size (rotation); the framebuffer is already resized.
    // Called on the rotating thread, before the input sink hears of it.
    virtual void screenResized(int width, int height) { (void)width; (void)height; }
    // Whether the device's window has the desktop's focus (headless: a test says).
    // Any thread.
    virtual bool deviceInFront() const { return m_deviceInFront.load(); }
    void setDeviceInFront(bool inFront) { m_deviceInFront.store(inFront); }

    // The desktop's clock in milliseconds, by which the device times its idle
    // time-out (how long the desktop is kept awake). Headless: the steady
    // clock. Any thread; called without the Device's locks.
    virtual uint64_t nowMs() const;

    // Plays a clip without blocking the caller; a clip playing is cut off by the
    // next. Headless: nothing. Any thread.
    virtual void playSound(const SoundClip& clip) { (void)clip; }
    // The program injected a key, just before the input sink gets it as
    // KeyDown or KeyUp. Headless: nothing. On the injecting thread.
    virtual void keyInjected(const KeyInjection& key) { (void)key; }
    // Shows or replaces a desktop notification; onAction runs (on a host thread)
    // with the chosen action's id. Headless: nothing. Any thread.
    virtual void showDesktopNotification(const DesktopNotification& notification,
                                         std::function<void(const std::string& actionId)> onAction)
    {
        (void)notification;
        (void)onAction;
    }
    // Takes the key's desktop notification away; nothing when none is shown. Any thread.
    virtual void closeDesktopNotification(uint64_t key) { (void)key; }
    // Tells the desktop's user that the store failed (a windowed host shows a
    // desktop notification when there is a desktop session). Headless: nothing.
    // Any thread; the registry calls it without holding its own lock.
    virtual void showStoreFault(const StoreFault& fault) { (void)fault; }
    // Keeps the desktop from idling (screensaver) while true. The Device calls
    // it, alternating, with its keep-awake lock held, so it must not call back
    // into the Device; true comes with an idle-timer reset, false from
    // Device::updateDesktopAwake, which a host that keeps the desktop awake
    // calls again after each delay it returns.
    virtual void setDesktopKeptAwake(bool awake) { (void)awake; }
    // Another idle-timer reset while the desktop is kept awake: the hold lasts
    // at least forMs from now, so a host's timer need not wake before then.
    // Called as setDesktopKeptAwake is, with the same lock held.
    virtual void desktopAwakeExtended(uint64_t forMs) { (void)forMs; }
    // Calls onJump, on a host thread, each time the desktop's wall clock jumps
    // (set by hand or by NTP, a resume from suspend) or its time zone changes,
    // from the first call on; onJump must only post. Headless: never (tests set
    // the kernel's manual wall clock, platform/kernel/WallClock.h). Any thread.
    virtual void watchWallClock(std::function<void()> onJump) { (void)onJump; }
    // Raises and focuses the device's window (SetForegroundWindow on our window).
    virtual void raiseDevice() { setDeviceInFront(true); }

    // The user or the desktop asked to end the program (its window closed, the
    // session ending). The framework installs a handler that asks the program
    // to quit; it runs on the asking thread and must only post. A request made
    // while no handler is installed is kept and handed to the next one when it
    // is installed, so a close that comes while the program starts is not
    // lost; requestClose then returns false.
    void setCloseHandler(std::function<void()> handler);
    bool requestClose();

private:
    std::atomic<bool> m_deviceInFront{true};
    std::mutex m_closeMutex;
    std::function<void()> m_closeHandler;
    bool m_closePending = false;
};

class Device {
public:
    static Device& instance();  // created headless from the environment on first use
    // Replaces the device. Call before first use; references to the old
    // device's screen or host are invalid afterwards.
    static void install(std::unique_ptr<Host> host, const Profile& profile);

    Profile profile() const;  // a copy: rotation may change it on another thread
    Framebuffer& screen() { return m_screen; }
    Host& host() { return *m_host; }

    void setInputSink(InputSink* sink);  // nullptr removes; waits for a call in progress
    void inject(const InputEvent& event);  // to the sink, if any
    // Portrait <-> landscape: resizes the framebuffer (cleared), then tells
    // the host and the sink the new size.
    void rotate();
    // The screen takes width x height at the same density (a windowed host's
    // window was resized), as a rotation does: landscape when wider than tall.
    // Nothing when that is its size already.
    void resizeScreen(int width, int height);

    // The program restarted the idle timer: the desktop is kept awake (below).
    void resetIdleTimer();

    // The program injected a key: sent to the sink as KeyDown, or KeyUp when
    // flags has kKeyUpFlag.
    static constexpr uint32_t kKeyUpFlag = 2;
    void injectKey(uint8_t vk, uint8_t scan, uint32_t flags, uint32_t extra);

    // The program played a clip: handed to the host.
    void playSound(SoundClip clip);

    // The registry's store failed: handed to the host.
    void reportStoreFault(const StoreFault& fault);

    // The desktop is kept awake while the device is: from an idle-timer reset
    // until the profile's idle time-out passes without another (the program
    // resets every 20 s while it wants the device awake). Nothing watches the
    // clock here: updateDesktopAwake releases the desktop when the time-out is
    // over, and otherwise returns the milliseconds until it is next due;
    // nullopt once the desktop is not kept awake. Any thread.
    std::optional<uint64_t> updateDesktopAwake();
    bool desktopKeptAwake() const;

private:
    Device(std::unique_ptr<Host> host, const Profile& profile);
    // Caller holds m_rotateMutex: the framebuffer, the host and the sink take the new size.
    void applyScreenSize(int width, int height);

    std::mutex m_rotateMutex;
    mutable std::mutex m_mutex;  // profile and the last idle-timer reset
    Profile m_profile;
    Framebuffer m_screen;
    std::unique_ptr<Host> m_host;

    std::recursive_mutex m_sinkMutex;
    InputSink* m_sink = nullptr;

    std::optional<uint64_t> m_lastIdleReset;  // on the host's clock

    // Held across the host's setDesktopKeptAwake, so its calls keep the order
    // of the decisions; taken before m_mutex, never after.
    mutable std::mutex m_awakeMutex;
    bool m_desktopAwake = false;
};

}  // namespace bt::host
