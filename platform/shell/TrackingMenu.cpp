// TrackingMenu.cpp: one thread-local slot.
#include "platform/shell/TrackingMenu.h"

namespace bt::shell {

namespace {
// Keeps one tracked menu per thread; scopes nest, since each restores the menu it found, so they
// must end in reverse order.
thread_local HMENU t_tracking = nullptr;
}

HMENU trackingMenu() { return t_tracking; }

TrackingMenuScope::TrackingMenuScope(HMENU menu) : m_previous(t_tracking) { t_tracking = menu; }
TrackingMenuScope::~TrackingMenuScope() { t_tracking = m_previous; }

}  // namespace bt::shell
