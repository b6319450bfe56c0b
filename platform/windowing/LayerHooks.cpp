// LayerHooks.cpp: the hooks of Windowing.h, and the one-time connection of
// windowing to the device and to the graphics layer's system colours.
#include "platform/windowing/SystemColorTable.h"
#include "platform/windowing/WindowSystem.h"

#include "platform/graphics/SystemColors.h"
#include "platform/host/Device.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace bt::win {

// Holds the callbacks that other layers install in windowing, and connects windowing to the device
// and the system colours. The callbacks share one Hooks object with a mutex of its own. Running
// them means copying shared pointers under that mutex and calling after its release, so a callback
// may itself add or remove hooks, and one replaced meanwhile lives until its call ends. The work
// area is kept apart, in WindowSystem under the windowing mutex.
host::InputSink& inputRouter();

namespace {

struct Hooks {
    std::mutex mutex;
    std::vector<std::pair<FilterId, std::shared_ptr<InputFilter>>> filters;
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer filter.
    FilterId nextFilter = 1;
    std::shared_ptr<ShellListener> shell;
    std::shared_ptr<PlacementHook> placement;
    std::vector<std::shared_ptr<ClassProvider>> providers;
};

// Allocated once and not destroyed, so hooks still work while statics are torn down at exit.
Hooks& hooks()
{
    static Hooks* h = new Hooks();
    return *h;
}

}  // namespace

void ensureInitialised()
{
    static std::once_flag colours;
    std::call_once(colours, [] {
        gfx::setSystemColorSource([](int index) { return systemColor(index); });
    });
    // A test may install a fresh device; the sink follows it.
    static std::atomic<host::Device*> connected{nullptr};
    host::Device* device = &host::Device::instance();
    // exchange returns the previous device, so of several threads arriving with the same new one,
    // a single thread sets the sink.
    if (connected.exchange(device) != device) {
        device->setInputSink(&inputRouter());
    }
}

FilterId addInputFilter(InputFilter filter)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    const FilterId id = h.nextFilter++;
    h.filters.emplace_back(id, std::make_shared<InputFilter>(std::move(filter)));
    return id;
}

// An unknown id changes nothing. A run that has already copied its chain may still call the
// removed filter.
void removeInputFilter(FilterId id)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    std::erase_if(h.filters, [id](const auto& entry) { return entry.first == id; });
}

// The newest filter goes first; the first to return true ends the run, and older ones do not see
// the message.
bool runInputFilters(MSG& msg)
{
    assert(windowingLockNotHeld());
    std::vector<std::shared_ptr<InputFilter>> chain;
    {
        auto& h = hooks();
        std::lock_guard lock(h.mutex);
        for (auto it = h.filters.rbegin(); it != h.filters.rend(); ++it) {
            chain.push_back(it->second);
        }
    }
    for (auto& filter : chain) {
        if ((*filter)(msg)) {
            return true;
        }
    }
    return false;
}

// An empty listener clears the current one.
void setShellListener(ShellListener listener)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    h.shell = listener ? std::make_shared<ShellListener>(std::move(listener)) : nullptr;
}

void notifyShell(ShellEvent event, HWND hwnd)
{
    assert(windowingLockNotHeld());
    std::shared_ptr<ShellListener> listener;
    {
        auto& h = hooks();
        std::lock_guard lock(h.mutex);
        listener = h.shell;
    }
    if (listener) {
        (*listener)(event, hwnd);
    }
}

void setPlacementHook(PlacementHook hook)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    h.placement = hook ? std::make_shared<PlacementHook>(std::move(hook)) : nullptr;
}

// Empty when no hook is set or the hook itself declines.
std::optional<RECT> placeTopLevel(HWND hwnd)
{
    assert(windowingLockNotHeld());
    std::shared_ptr<PlacementHook> hook;
    {
        auto& h = hooks();
        std::lock_guard lock(h.mutex);
        hook = h.placement;
    }
    return hook ? (*hook)(hwnd) : std::nullopt;
}

void addClassProvider(ClassProvider provider)
{
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    h.providers.push_back(std::make_shared<ClassProvider>(std::move(provider)));
}

// Providers are asked in the order they were added, until one returns true. The windowing mutex
// must be free because a provider may call RegisterClass, which takes it.
bool provideClass(LPCWSTR className)
{
    assert(windowingLockNotHeld());
    std::vector<std::shared_ptr<ClassProvider>> providers;
    {
        auto& h = hooks();
        std::lock_guard lock(h.mutex);
        providers = h.providers;
    }
    for (auto& provider : providers) {
        if ((*provider)(className)) {
            return true;
        }
    }
    return false;
}

void setWorkArea(const RECT& area)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    sys.workArea = area;
    sys.workAreaSet = true;
}

RECT currentWorkArea()
{
    assert(windowingLockHeld());
    auto& sys = WindowSystem::instance();
    // A separate flag lets even an empty rectangle count as set. Until then the screen's size is
    // read afresh on each call, so the area follows a resize.
    if (sys.workAreaSet) {
        return sys.workArea;
    }
    auto& screen = host::Device::instance().screen();
    return RECT{0, 0, screen.width(), screen.height()};
}

}  // namespace bt::win
