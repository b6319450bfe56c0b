// SdlHost.cpp: presents directly or through the SDL thread, and hands resize
// requests to the SDL thread.
#include "platform/host/sdl/SdlHost.h"

#include "platform/host/sdl/DeviceWindow.h"

#include <SDL.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace bt::host::sdl {

void SdlHost::present(const PixelRect& rect)
{
    if (rect.empty()) {
        return;
    }
    if (m_direct != nullptr) {
        // Held while presenting, so shutDown() waits for a present in progress.
        std::shared_lock lock(m_openMutex);
        if (m_open) {
            m_direct->show(Device::instance().screen(), rect, WindowPresenter::Refresh::Changed);
            if (m_accessibility) {
                // Called directly, not through accessibleTreeChanged(): that would take
                // m_openMutex a second time on this thread, which a shared mutex does not allow.
                m_accessibility->screenChanged();
            }
        }
        return;
    }
    queuePresent(rect);
}

void SdlHost::queuePresent(const PixelRect& rect)
{
    if (m_accessibility) {
        accessibleTreeChanged();
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) {
            m_pending = rect;
        } else {
            // The union's bounding box, so it may cover unchanged pixels: (0,0,10,10) joined with
            // (50,20,60,30) gives (0,0,60,30).
            m_pending = {std::min(m_pending.left, rect.left), std::min(m_pending.top, rect.top),
                         std::max(m_pending.right, rect.right), std::max(m_pending.bottom, rect.bottom)};
        }
        // One event in the queue at a time; later rectangles join it until it is taken.
        if (m_presentQueued) {
            return;
        }
        m_presentQueued = true;
    }
    // Posted after m_mutex is released. If the post fails, the flag is cleared so the next present
    // tries again; m_pending keeps its area for it.
    if (!post(HostEvent::Present)) {
        std::lock_guard lock(m_mutex);
        m_presentQueued = false;
    }
}

void SdlHost::startAccessibility(const DeviceWindow& window)
{
    // The callback keeps a reference to window, so the window has to outlive its use; runProgram()
    // shuts the host down before it destroys the window. SDL's width and height become right and
    // bottom edges: x 10, w 5 gives right 15.
    m_accessibility = std::make_unique<AccessibilityBus>(Device::instance(), [&window](const PixelRect& rect) {
        const SDL_Rect r = window.deviceToDesktop(rect);
        return PixelRect{r.x, r.y, r.x + r.w, r.y + r.h};
    });
}

void SdlHost::accessibleTreeChanged()
{
    std::shared_lock lock(m_openMutex);
    if (m_open && m_accessibility) {
        m_accessibility->screenChanged();
    }
}

void SdlHost::screenResized(int width, int height)
{
    (void)width;
    (void)height;
    // The loop reads the new size from the framebuffer itself.
    post(HostEvent::Resize);
}

std::optional<PixelRect> SdlHost::takePending()
{
    std::lock_guard lock(m_mutex);
    // Cleared under the same lock that takes the rectangle, so a later present queues a new event
    // instead of joining one already used up.
    m_presentQueued = false;
    if (m_pending.empty()) {
        return std::nullopt;
    }
    const PixelRect rect = m_pending;
    m_pending = {};
    return rect;
}

bool SdlHost::post(HostEvent event)
{
    // Shared, so threads can post side by side, while shutDown() waits for a push under way; after
    // it nothing is pushed.
    std::shared_lock lock(m_openMutex);
    if (!m_open) {
        return false;
    }
    SDL_Event sdlEvent{};
    sdlEvent.type = m_eventType;
    sdlEvent.user.code = static_cast<int32_t>(event);
    if (SDL_PushEvent(&sdlEvent) != 1) {
        return false;
    }
    const uint64_t one = 1;
    // Written after the push, so whoever this wakes finds the event already in SDL's queue.
    [[maybe_unused]] const auto written = write(m_wakeFd, &one, sizeof one);
    return true;
}

bool SdlHost::bringWindowForward(const std::string& token)
{
    {
        // Stored before the event is posted, so its handler finds it; a newer token replaces one
        // not yet taken.
        std::lock_guard lock(m_mutex);
        m_forwardToken = token;
    }
    return post(HostEvent::BringForward);
}

std::string SdlHost::takeForwardToken()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_forwardToken, {});
}

std::string SdlHost::takeRaiseToken()
{
    // A token is for the raise that the choice it came with causes, not a later one.
    constexpr auto kTokenLife = std::chrono::seconds(10);
    std::lock_guard lock(m_mutex);
    // Taken out even when too old: a token set 12 seconds ago is dropped and the result is empty.
    std::string token = std::exchange(m_raiseToken, {});
    return std::chrono::steady_clock::now() - m_raiseTokenTime < kTokenLife ? token : std::string();
}

void SdlHost::setWindowFocused(bool focused)
{
    {
        std::lock_guard lock(m_mutex);
        m_windowFocused = focused;
    }
    m_focusChanged.notify_all();
}

bool SdlHost::waitForWindowFocus(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Returns at once if the window already has the focus, and false if the timeout passes without
    // it.
    return m_focusChanged.wait_for(lock, timeout, [&] { return m_windowFocused; });
}

void SdlHost::drainWake()
{
    uint64_t count = 0;
    [[maybe_unused]] const auto got = read(m_wakeFd, &count, sizeof count);
}

void SdlHost::shutDown()
{
    {
        // Released before shutDownServices(), so a thread that posts meanwhile gets false rather
        // than waiting here.
        std::unique_lock lock(m_openMutex);
        m_open = false;
    }
    shutDownServices();
}

}  // namespace bt::host::sdl
