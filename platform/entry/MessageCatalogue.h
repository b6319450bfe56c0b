// MessageCatalogue.h: the executable's own texts (--help and its refusals) in the
// user's language, from the gettext catalogues the build compiles from po/.
//
// They are host-side texts, not the device's, so they come the desktop's way. A
// catalogue is found beside the executable: <prefix>/share/locale when it is
// installed in a bin folder, else (the build tree) the locale folder next to it.
#pragma once

namespace bt::entry {

// Chooses the user's language for messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
// and binds the catalogue. Call once, first thing in main.
void useUsersLanguage();

// The text in the user's language, or msgid itself without a translation.
const char* translated(const char* msgid);

}  // namespace bt::entry
