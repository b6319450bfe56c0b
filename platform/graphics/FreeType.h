// FreeType.h: the device's glyph rasteriser, one FreeType library shared by every face.
//
// The handheld draws a glyph the same way on every unit, so the settings that shape
// glyphs are fixed here, not taken from the desktop: FREETYPE_PROPERTIES is not
// read, the TrueType interpreter and stem darkening are set explicitly rather than
// left to how the installed FreeType was built, and every glyph is hinted for the
// normal target and rendered as grey coverage (FontInstance). Screens, and the
// golden images that pin them, then look the same on every machine with the same
// font file.
#pragma once

#include <mutex>

typedef struct FT_LibraryRec_* FT_Library;

namespace bt::gfx {

// The FreeType library, kept alive by every face made from it. library stays null
// when FreeType cannot start; text then draws nothing.
struct FreeType {
    FreeType();
    ~FreeType();
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;
    FT_Library library = nullptr;
    std::mutex mutex;  // guards face creation and destruction
};

}  // namespace bt::gfx
