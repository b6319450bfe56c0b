// ShapingLibrary.h: HarfBuzz and FriBidi, opened at the first line that needs them.
//
// Text of simple scripts never needs them (ShapedText's fast path), and the
// screens the program shows are such text, so the libraries (HarfBuzz brings
// glib, PCRE2 and Graphite: five objects, bound at load) are not loaded,
// relocated and initialised at every start, only when a line of another
// script is first drawn. The calls are the libraries' own, typed by their
// headers. When they cannot be opened, such lines are drawn unshaped, a
// glyph per code point, left to right.
#pragma once

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

namespace bt::gfx {

struct ShapingLibrary {
    decltype(&hb_buffer_create) bufferCreate;
    decltype(&hb_buffer_destroy) bufferDestroy;
    decltype(&hb_buffer_add_codepoints) bufferAddCodepoints;
    decltype(&hb_buffer_set_direction) bufferSetDirection;
    decltype(&hb_buffer_set_script) bufferSetScript;
    decltype(&hb_buffer_set_cluster_level) bufferSetClusterLevel;
    decltype(&hb_buffer_get_glyph_infos) bufferGetGlyphInfos;
    decltype(&hb_buffer_get_glyph_positions) bufferGetGlyphPositions;
    decltype(&hb_shape) shape;
    decltype(&hb_ft_font_create) ftFontCreate;
    decltype(&hb_ft_font_set_load_flags) ftFontSetLoadFlags;
    decltype(&hb_font_destroy) fontDestroy;
    decltype(&hb_unicode_funcs_get_default) unicodeFuncsGetDefault;
    decltype(&hb_unicode_general_category) unicodeGeneralCategory;
    decltype(&hb_unicode_script) unicodeScript;
    decltype(&fribidi_get_bidi_types) getBidiTypes;
    decltype(&fribidi_get_bracket_types) getBracketTypes;
    decltype(&fribidi_get_par_embedding_levels_ex) getParEmbeddingLevels;
    decltype(&fribidi_reorder_line) reorderLine;
};

// Opened once, by the first caller; null when either library or any of its
// functions is missing. Safe from any thread.
const ShapingLibrary* shapingLibrary();

}  // namespace bt::gfx
