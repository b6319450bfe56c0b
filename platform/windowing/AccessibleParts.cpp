// AccessibleParts.cpp: keeps what a window published for screen readers.
#include "platform/windowing/WindowSystem.h"

namespace bt::win {

void publishAccessibleParts(HWND hwnd, std::vector<AccessiblePart> parts)
{
    auto& ws = WindowSystem::instance();
    std::lock_guard lock(ws.mutex());
    if (Window* w = ws.find(hwnd)) {
        w->accessibleParts = std::move(parts);
    }
}

}  // namespace bt::win
