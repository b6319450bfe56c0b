// RunProgram.cpp: SDL start-up, the program thread, and the ways a run ends.
#include "platform/host/sdl/RunProgram.h"

#include "platform/host/Settings.h"
#include "platform/host/sdl/DeviceWindow.h"
#include "platform/host/sdl/EventLoop.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/host/sdl/SessionSignals.h"
#include "platform/host/sdl/SingleCopy.h"
#include "platform/host/sdl/WindowScale.h"
#include "platform/host/sdl/X11TextInput.h"
#include "platform/host/sdl/X11Watch.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace bt::host::sdl {

namespace {

constexpr int kNoDisplayExit = 1;
constexpr int kConnectionLostExit = 3;
constexpr int kWindowLostExit = 4;
// How long the program has to end in order once its display is gone.
constexpr std::chrono::seconds kEndingWithoutDisplay{10};
// How long a desktop has to give the window the focus a later launch asked for.
constexpr std::chrono::milliseconds kForwardWait{1500};

// SDL falls back to its offscreen driver when no desktop answers; that shows
// nothing to anyone, so it counts as no display unless asked for by name.
bool onDesktop()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr) {
        return false;
    }
    const std::string name = driver;
    return (name != "offscreen" && name != "dummy") || (requested != nullptr && name == requested);
}

// A session that offers both Wayland and X11 (XWayland) gets a native Wayland
// window: there the compositor gives the output's own scale and nothing is
// blown up. SDL_VIDEODRIVER, when set, decides instead.
void chooseDisplay()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && wayland != nullptr && *wayland != 0) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    }
}

void reportNoDisplay(const char* reason)
{
    std::fprintf(stderr,
                 "brewtick: no display to open the device window on (%s).\n"
                 "Set WAYLAND_DISPLAY to a running Wayland compositor or DISPLAY to a running X server,\n"
                 "or run under a virtual one: xvfb-run -a <command>\n",
                 reason);
}

// The program's user-interface thread, and its result once it has returned.
class ProgramThread {
public:
    ProgramThread(std::function<int()> main, std::function<void()> whenEnded)
        : m_thread([this, main = std::move(main), whenEnded = std::move(whenEnded)] {
              pthread_setname_np(pthread_self(), "bt-ui");
              const int result = main();
              {
                  std::lock_guard lock(m_mutex);
                  m_result = result;
              }
              m_ended.notify_all();
              whenEnded();
          })
    {
    }
    ~ProgramThread() { join(); }
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;

    void join()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    int result()
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait(lock, [&] { return m_result.has_value(); });
        return *m_result;
    }
    std::optional<int> waitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait_for(lock, timeout, [&] { return m_result.has_value(); });
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::optional<int> m_result;
    std::thread m_thread;
};

void reportLoss(DisplayLoss loss)
{
    if (loss == DisplayLoss::Connection) {
        std::fprintf(stderr, "brewtick: the display %s went away; saving and ending\n",
                     X11Watch::displayName().c_str());
    } else {
        std::fprintf(stderr, "brewtick: another program destroyed the window; saving and ending\n");
    }
}

// What the run's end says, in the order RunProgram.h gives.
int exitCode(int programResult, int signal)
{
    switch (X11Watch::loss()) {
    case DisplayLoss::Connection:
        return kConnectionLostExit;
    case DisplayLoss::Window:
        return kWindowLostExit;
    case DisplayLoss::Nothing:
        break;
    }
    return signal != 0 ? SessionSignals::exitCodeFor(signal) : programResult;
}

// After the connection broke: the program, already asked to close, ends
// without a display to draw on; then the host's own threads end.
int endWithoutDisplay(ProgramThread& program, SdlHost& host, const SessionSignals& signals)
{
    const std::optional<int> result = program.waitFor(kEndingWithoutDisplay);
    if (!result) {
        std::fprintf(stderr, "brewtick: the program did not end within %lld s without its display; ending it\n",
                     static_cast<long long>(kEndingWithoutDisplay.count()));
        std::fflush(stderr);
        std::_Exit(kConnectionLostExit);
    }
    // Its last step, telling the loop, is quick: the process may end from here.
    program.join();
    host.shutDown();
    return exitCode(*result, signals.first());
}

}  // namespace

int runProgram(std::function<int()> programThreadMain, const WindowIcon& icon)
{
    // First: a signal from here on asks the program to close once it can hear it.
    SessionSignals signals;
    const Settings settings = Settings::fromEnvironment();
    std::optional<SingleCopy> copy;
    if (const auto folder = settings.dataFolder()) {
        copy.emplace(*folder);
        if (copy->claim() == SingleCopy::Claim::HeldByAnother) {
            return copy->bringHolderToFront(launchActivationToken());
        }
    }
    chooseDisplay();
    // SDL would keep the desktop awake for as long as the window is open; the
    // host does it only while the device's idle timer is being reset.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A tap on the device always acts; SDL would drop a press that arrives
    // together with the focus the window manager gives for it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Xlib's input method and its compose table open at the window's first key, not here.
    InputMethodDeferral inputMethodDeferral;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reportNoDisplay(SDL_GetError());
        return kNoDisplayExit;
    }
    inputMethodDeferral.restore();
    if (!onDesktop()) {
        reportNoDisplay("no X11 or Wayland desktop found");
        SDL_Quit();
        return kNoDisplayExit;
    }
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
        // The window surface is updated rectangle by rectangle in shared memory;
        // a GL-backed surface would upload and redraw the whole window instead.
        // (On Wayland SDL has no surface of its own: WaylandPresenter draws.)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const Uint32 hostEventType = SDL_RegisterEvents(1);
    const WindowStart start = chooseWindowStart(settings.profile(), settings.screenChosen());
    auto ownedHost = std::make_unique<SdlHost>(hostEventType);
    SdlHost& host = *ownedHost;
    Device::install(std::move(ownedHost), start.profile);
    Device& device = Device::instance();

    std::string error;
    auto window = DeviceWindow::open(device.screen(), start.scale, icon, &error);
    if (!window) {
        std::fprintf(stderr, "brewtick: cannot open the device window (%s).\n", error.c_str());
        host.shutDown();
        SDL_Quit();
        return kNoDisplayExit;
    }
    host.setDirectPresenter(window->directPresenter());
    host.startAccessibility(*window);
    signals.listen([&host](int) { host.post(HostEvent::Quit); });
    ProgramThread program(std::move(programThreadMain), [&host] { host.post(HostEvent::ProgramEnded); });
    X11Watch::install(window->sdlWindow(),
                      {[&host](DisplayLoss loss) {
                           reportLoss(loss);
                           host.requestClose();
                       },
                       [&] { std::exit(endWithoutDisplay(program, host, signals)); }});
    if (copy) {
        copy->serve([&host](const std::string& token) {
            if (!host.bringWindowForward(token)) {
                return SingleCopy::Forward::NoWindow;
            }
            if (host.waitForWindowFocus(kForwardWait)) {
                return SingleCopy::Forward::InFront;
            }
            // Kept behind (focus-stealing prevention): the urgency hint, until the user comes.
            host.post(HostEvent::Attention);
            return SingleCopy::Forward::AsksForAttention;
        });
    }
    std::unique_ptr<X11TextInput> textInput = X11TextInput::open(window->sdlWindow(), inputMethodDeferral);
    if (!EventLoop(device, host, *window, hostEventType, settings.screenshotPath(), textInput.get()).run()) {
        // The window and SDL's video are left as they are: a call into them
        // on a broken connection could wait for an answer that never comes.
        window->abandon();
        return endWithoutDisplay(program, host, signals);
    }
    const int result = program.result();
    host.shutDown();
    if (X11Watch::loss() != DisplayLoss::Nothing) {
        window->abandon();
    }
    textInput.reset();
    window.reset();
    if (X11Watch::loss() == DisplayLoss::Nothing) {
        SDL_Quit();  // it would destroy the abandoned window itself
    }
    return exitCode(result, signals.first());
}

}  // namespace bt::host::sdl
