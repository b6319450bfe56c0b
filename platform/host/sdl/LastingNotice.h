// LastingNotice.h: the desktop notification that outlasts a run (a store
// fault's notice), remembered for the desktop session in the user's runtime
// folder ($XDG_RUNTIME_DIR), so that the next run's notice replaces it rather
// than piling up beside it. It is remembered together with the unique bus name
// of the service that showed it: a restarted service numbers its notifications
// anew, and the old id would replace somebody else's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bt::host::sdl {

struct LastingNotice {
    std::string service;  // the service's unique bus name, ":1.42"
    uint32_t id = 0;      // the service's id for it
    bool operator==(const LastingNotice&) const = default;
};

// The one remembered, if there is a runtime folder and a well-formed record in it.
std::optional<LastingNotice> readLastingNotice();
// Remembers notice in place of the last one; nothing without a runtime folder.
void rememberLastingNotice(const LastingNotice& notice);

}  // namespace bt::host::sdl
