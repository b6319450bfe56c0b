// LabelAnnouncement.h: which changes of the label that names the focus are
// told to a reader wherever it is, as the focus's description changing.
//
// The label of the main screen's focus is the count: it changes every second.
// A reader on the label itself hears every change (its name changes); one on
// the focus hears what matters: a text of a new kind at once ("4:00" after a
// blank, "Your tea is ready." after "0:00") and a count only at round values
// ("3:00", "2:00"), so a reader sitting in the window is told the time each
// minute instead of talked over every second.
#pragma once

#include <string>

namespace bt::host::sdl {

// Whether a reader that last heard `heard` is told `now` (UTF-8 texts).
bool announcesLabelChange(const std::string& heard, const std::string& now);

}  // namespace bt::host::sdl
