// TrackingMenu.h: the popup menu the shell is tracking on the calling thread.
//
// Set from just before WM_INITMENUPOPUP is sent until the popup closes; the
// framework reports it as AfxGetThreadState()->m_hTrackingMenu.
#pragma once

#include <windef.h>

namespace bt::shell {

HMENU trackingMenu();  // NULL when no popup is being tracked on this thread

// Sets the tracked menu for its lifetime, restoring the previous one after.
class TrackingMenuScope {
public:
    explicit TrackingMenuScope(HMENU menu);
    ~TrackingMenuScope();
    TrackingMenuScope(const TrackingMenuScope&) = delete;
    TrackingMenuScope& operator=(const TrackingMenuScope&) = delete;

private:
    HMENU m_previous;
};

}  // namespace bt::shell
