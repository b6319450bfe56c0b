// AccessibleParts.cpp: keeps what a window published for screen readers, and
// asks a window that ends a paint for the value it shows.
#include "platform/windowing/WindowSystem.h"

#include "platform/kernel/Kernel.h"

namespace bt::win {

void publishAccessibleParts(HWND hwnd, std::vector<AccessiblePart> parts)
{
    auto& ws = WindowSystem::instance();
    std::lock_guard lock(ws.mutex());
    if (Window* w = ws.find(hwnd)) {
        w->accessibleParts = std::move(parts);
    }
}

void publishAccessibleText(HWND hwnd, AccessibleTextState state)
{
    auto& ws = WindowSystem::instance();
    std::lock_guard lock(ws.mutex());
    if (Window* w = ws.find(hwnd)) {
        w->accessibleText = std::move(state);
    }
}

// Called by EndPaint on the window's own thread (no lock held), before the
// paint's DC goes: the present that follows then finds the value current.
void askAccessibleValue(HWND hwnd)
{
    static const UINT message = RegisterWindowMessage(kAccessibleValueMessage);
    {
        // A paint ended for another thread's window would make the question a wait.
        auto& ws = WindowSystem::instance();
        std::lock_guard lock(ws.mutex());
        const Window* w = ws.find(hwnd);
        if (!w || w->threadId != kernel::currentThreadId()) {
            return;
        }
    }
    const auto ask = [&](AccessibleValueCode code) {
        return static_cast<int>(SendMessage(hwnd, message, static_cast<WPARAM>(code), 0));
    };
    std::optional<AccessibleValue> value;
    const int lowest = ask(AccessibleValueCode::Lowest);
    const int highest = ask(AccessibleValueCode::Highest);
    if (lowest < highest) {
        value = AccessibleValue{ask(AccessibleValueCode::Current), lowest, highest};
    }
    auto& ws = WindowSystem::instance();
    std::lock_guard lock(ws.mutex());
    if (Window* w = ws.find(hwnd)) {
        w->accessibleValue = value;
    }
}

}  // namespace bt::win
