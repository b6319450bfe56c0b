// FreeType.cpp: the library made from FreeType's default modules, with the glyph-shaping
// properties set in code.
#include "platform/graphics/FreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <cstdlib>

namespace bt::gfx {

namespace {

void* allocate(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void release(FT_Memory, void* block) { std::free(block); }
void* reallocate(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }

FT_MemoryRec_ heap{nullptr, allocate, release, reallocate};

// The settings a desktop could change through FREETYPE_PROPERTIES that alter the
// pixels of the faces we draw: the TrueType bytecode interpreter (40 is the
// subpixel-hinting one FreeType has defaulted to since 2.7), and stem darkening,
// off, for faces drawn by the auto-hinter or the CFF engine.
void pinGlyphShaping(FT_Library library)
{
    FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    FT_Bool noDarkening = 1;
    FT_Property_Set(library, "autofitter", "no-stem-darkening", &noDarkening);
    FT_Property_Set(library, "cff", "no-stem-darkening", &noDarkening);
}

}  // namespace

// FT_Init_FreeType would apply FREETYPE_PROPERTIES; its first two steps, without
// that one, give the same library with FreeType's own defaults.
FreeType::FreeType()
{
    if (FT_New_Library(&heap, &library) != 0) {
        library = nullptr;
        return;
    }
    FT_Add_Default_Modules(library);
    pinGlyphShaping(library);
}

FreeType::~FreeType()
{
    if (library != nullptr) {
        FT_Done_Library(library);
    }
}

}  // namespace bt::gfx
