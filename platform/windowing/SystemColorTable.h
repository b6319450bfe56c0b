// SystemColorTable.h: the handheld palette behind GetSysColor and the
// system-colour brushes (COLOR_xxx + 1) that graphics fills with.
#pragma once

#include <windef.h>

#include <optional>

namespace bt::win {

// The colour of a system colour index, with or without SYS_COLOR_INDEX_FLAG;
// none for an index out of range. Needs no lock.
std::optional<COLORREF> systemColor(int index);

}  // namespace bt::win
