// ShapingLibrary.cpp: dlopen of the two libraries by their sonames, each
// function found by its name.
#include "platform/graphics/ShapingLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace bt::gfx {
namespace {

// Binds HarfBuzz and FriBidi at run time: the first call of shapingLibrary runs open, which loads
// both objects and has find store each function's address in one static table. The outcome, table
// or null, is kept for the life of the process, so a failed load is not tried again. A caller
// tests that one pointer and may then use every entry.
template <class Function>
bool find(void* library, const char* name, Function& into)
{
    // The cast takes its type from the member passed in, so nothing checks that the name and the
    // member belong together; a mismatched pair would still bind.
    into = reinterpret_cast<Function>(dlsym(library, name));
    return into != nullptr;
}

const ShapingLibrary* open()
{
    // Never closed: glyphs and fonts made with them live as long as the process.
    void* hb = dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    void* bidi = dlopen("libfribidi.so.0", RTLD_NOW | RTLD_LOCAL);
    static ShapingLibrary library{};
    ShapingLibrary& l = library;
    // The handles are tested before any look-up, and && stops at the first failure. The table may
    // then be partly filled, which is why null is returned instead of it.
    const bool found = hb != nullptr && bidi != nullptr && find(hb, "hb_buffer_create", l.bufferCreate) &&
                       find(hb, "hb_buffer_destroy", l.bufferDestroy) &&
                       find(hb, "hb_buffer_add_codepoints", l.bufferAddCodepoints) &&
                       find(hb, "hb_buffer_set_direction", l.bufferSetDirection) &&
                       find(hb, "hb_buffer_set_script", l.bufferSetScript) &&
                       find(hb, "hb_buffer_set_cluster_level", l.bufferSetClusterLevel) &&
                       find(hb, "hb_buffer_get_glyph_infos", l.bufferGetGlyphInfos) &&
                       find(hb, "hb_buffer_get_glyph_positions", l.bufferGetGlyphPositions) &&
                       find(hb, "hb_shape", l.shape) && find(hb, "hb_ft_font_create", l.ftFontCreate) &&
                       find(hb, "hb_ft_font_set_load_flags", l.ftFontSetLoadFlags) &&
                       find(hb, "hb_font_destroy", l.fontDestroy) &&
                       find(hb, "hb_unicode_funcs_get_default", l.unicodeFuncsGetDefault) &&
                       find(hb, "hb_unicode_general_category", l.unicodeGeneralCategory) &&
                       find(hb, "hb_unicode_script", l.unicodeScript) &&
                       find(bidi, "fribidi_get_bidi_types", l.getBidiTypes) &&
                       find(bidi, "fribidi_get_bracket_types", l.getBracketTypes) &&
                       find(bidi, "fribidi_get_par_embedding_levels_ex", l.getParEmbeddingLevels) &&
                       find(bidi, "fribidi_reorder_line", l.reorderLine);
    if (!found) {
        // dlerror can return null, which must not reach %s.
        const char* why = dlerror();
        std::fprintf(stderr, "brewtick: text of complex scripts is drawn unshaped: %s\n",
                     why != nullptr ? why : "HarfBuzz or FriBidi lacks a function");
        return nullptr;
    }
    return &library;
}

}  // namespace

const ShapingLibrary* shapingLibrary()
{
    // Initialising a local static runs once, and threads that arrive meanwhile wait for it.
    static const ShapingLibrary* const library = open();
    return library;
}

}  // namespace bt::gfx
