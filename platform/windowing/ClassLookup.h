// ClassLookup.h: finding a registered class by name or atom (findClass: mutex held).
#pragma once

#include "platform/windowing/WindowSystem.h"

namespace bt::win {

std::shared_ptr<WindowClass> findClass(LPCWSTR nameOrAtom);
// Same, taking the mutex itself.
bool classRegistered(LPCWSTR nameOrAtom);

}  // namespace bt::win
