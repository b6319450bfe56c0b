// FontInstance.cpp: FreeType sizing to the handheld's height rules, and glyph rendering.
#include "platform/graphics/FontInstance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/graphics/ShapingLibrary.h"

#include <algorithm>
#include <cmath>

namespace bt::gfx {

namespace {

// Vertical and width measures in the font's own design units, descent counted positive downwards.
// The constructor scales them by ppem / upem.
struct DesignMetrics {
    double ascent;
    double descent;
    double aveWidth;
};

// The cell the handheld measures is the OS/2 table's win ascent and descent.
DesignMetrics designMetrics(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        return {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent),
                static_cast<double>(os2->xAvgCharWidth)};
    }
    // Without usable OS/2 values the face's general ones serve. FreeType gives the descender as
    // negative below the baseline, hence the sign change, and half an em stands in for the average
    // width.
    return {static_cast<double>(face->ascender), static_cast<double>(-face->descender),
            static_cast<double>(face->units_per_EM) / 2};
}

int roundToInt(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

FontInstance::FontInstance(std::shared_ptr<FreeType> freeType, FT_Face face, int heightRequest,
                           Synthesis synthesis, std::u16string family)
    : m_freeType(std::move(freeType)), m_face(face), m_synthesis(synthesis), m_family(std::move(family))
{
    const DesignMetrics design = designMetrics(face);
    // A face that reports no em size would otherwise cause a division by zero below.
    const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    double ppem = 0;
    if (heightRequest > 0) {
        // A positive request is the whole cell, so the em is solved from it. With ascent 1900,
        // descent 500 and upem 2048, a request of 24 gives ppem 20.48, ascent 19, descent 5 and
        // internal leading 4.
        ppem = heightRequest * upem / (design.ascent + design.descent);
        m_metrics.height = heightRequest;
        m_metrics.ascent = roundToInt(design.ascent * ppem / upem);
        // Taken as the remainder, not rounded separately, so that ascent and descent add up to
        // exactly the requested height.
        m_metrics.descent = heightRequest - m_metrics.ascent;
    } else {
        // A negative request is the em itself and the cell follows from it: with the same face,
        // -20 gives ascent 19, descent 5 and height 24.
        ppem = -heightRequest;
        m_metrics.ascent = roundToInt(design.ascent * ppem / upem);
        m_metrics.descent = roundToInt(design.descent * ppem / upem);
        m_metrics.height = m_metrics.ascent + m_metrics.descent;
    }
    m_metrics.internalLeading = std::max(0, m_metrics.height - roundToInt(ppem));
    const int bolder = (static_cast<int>(synthesis) & static_cast<int>(Synthesis::Bold)) != 0 ? 1 : 0;
    m_metrics.aveCharWidth = std::max(1, roundToInt(design.aveWidth * ppem / upem)) + bolder;
    m_metrics.maxCharWidth =
        std::max(1, roundToInt(static_cast<double>(face->bbox.xMax - face->bbox.xMin) * ppem / upem)) + bolder;
    m_metrics.underlineThickness = std::max(1, roundToInt(face->underline_thickness * ppem / upem));
    // FreeType's underline position is the centre of the stroke, negative below the baseline. Half
    // the thickness is taken off below to get its top row.
    const int centre = roundToInt(-face->underline_position * ppem / upem);
    // Keeps the stroke inside the descent where it fits. The floor of 1 also keeps the clamp's
    // upper bound from falling below its lower one.
    const int lowest = std::max(1, m_metrics.descent - m_metrics.underlineThickness);
    m_metrics.underlineOffset = std::clamp(centre - m_metrics.underlineThickness / 2, 1, lowest);

    m_ppem = ppem;
    m_bold = bolder != 0 || (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // The size is in 26.6 fixed point, and at 72 dpi one point is one pixel: ppem 20.48 becomes
    // 1311.
    FT_Set_Char_Size(m_face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
}

FontInstance::~FontInstance()
{
    // The HarfBuzz font refers to m_face without owning it, so it has to go first.
    if (m_hbFont != nullptr) {
        shapingLibrary()->fontDestroy(m_hbFont);
    }
    // Closing a face changes the library's list of faces, so it takes the same mutex under which
    // FontLibrary opens them.
    std::lock_guard lock(m_freeType->mutex);
    FT_Done_Face(m_face);
}

const Glyph& FontInstance::glyph(char32_t codePoint)
{
    if (codePoint < kDirectGlyphs) {
        // The acquire pairs with the release store below, so a reader that sees the pointer also
        // sees the finished glyph.
        if (const Glyph* known = m_direct[codePoint].load(std::memory_order_acquire)) {
            return *known;
        }
    }
    // Guards the face as well as the maps: loading a glyph overwrites the face's single glyph
    // slot.
    std::lock_guard lock(m_mutex);
    auto it = m_glyphs.find(codePoint);
    if (it == m_glyphs.end()) {
        const unsigned index = FT_Get_Char_Index(m_face, codePoint);
        // Code points that map to the same index share one rendering; those the face lacks all
        // share index 0.
        auto byIndex = m_byIndex.find(index);
        if (byIndex == m_byIndex.end()) {
            byIndex = m_byIndex.emplace(index, render(index)).first;
        }
        it = m_glyphs.emplace(codePoint, byIndex->second.get()).first;
    }
    if (codePoint < kDirectGlyphs) {
        m_direct[codePoint].store(it->second, std::memory_order_release);
    }
    return *it->second;
}

const Glyph& FontInstance::glyphAt(unsigned index)
{
    std::lock_guard lock(m_mutex);
    auto it = m_byIndex.find(index);
    if (it == m_byIndex.end()) {
        it = m_byIndex.emplace(index, render(index)).first;
    }
    return *it->second;
}

std::vector<RunGlyph> FontInstance::shape(const char32_t* codePoints, int length, int start, int count,
                                          bool rightToLeft, uint32_t script)
{
    std::vector<RunGlyph> out;
    const ShapingLibrary* hb = shapingLibrary();
    if (hb == nullptr) {
        return out;
    }
    hb_buffer_t* buffer = hb->bufferCreate();
    // Passing the whole array lets letters at the run's edges join with their neighbours outside
    // it. Clusters then count from the array's start, so start is subtracted below.
    hb->bufferAddCodepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(codePoints), length,
                            static_cast<unsigned>(start), count);
    hb->bufferSetDirection(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb->bufferSetScript(buffer, static_cast<hb_script_t>(script));
    hb->bufferSetClusterLevel(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    {
        // Shaping reads advances through m_face, so it must not overlap with rendering.
        std::lock_guard lock(m_mutex);
        if (m_hbFont == nullptr) {
            m_hbFont = hb->ftFontCreate(m_face, nullptr);
            // Advances as the glyphs are rendered: hinted for the normal target.
            hb->ftFontSetLoadFlags(m_hbFont, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
        }
        hb->shape(m_hbFont, buffer, nullptr, 0);
    }
    unsigned n = 0;
    const hb_glyph_info_t* info = hb->bufferGetGlyphInfos(buffer, &n);
    const hb_glyph_position_t* position = hb->bufferGetGlyphPositions(buffer, &n);
    out.reserve(n);
    // Rounds 26.6 values to the nearest pixel: 95 gives 1, 96 gives 2.
    const auto pixels = [](hb_position_t v) { return static_cast<int>((v + 32) >> 6); };
    for (unsigned i = 0; i < n; ++i) {
        out.push_back({info[i].codepoint, static_cast<int>(info[i].cluster) - start, pixels(position[i].x_advance),
                       pixels(position[i].x_offset), pixels(position[i].y_offset)});
    }
    hb->bufferDestroy(buffer);
    return out;
}

// Call with m_mutex held. A failure still returns a glyph, without coverage, which callers cache,
// so it is not tried again.
std::unique_ptr<Glyph> FontInstance::render(unsigned index)
{
    auto glyph = std::make_unique<Glyph>();
    glyph->index = index;
    // The hinting target is fixed, as the interpreter is (FreeType.h): never the
    // desktop's light or LCD hinting.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = m_face->glyph;
    const int synthesis = static_cast<int>(m_synthesis);
    // Both syntheses alter the loaded outline, so they come before rendering. Emboldening also
    // widens the advance, which is therefore read afterwards.
    if ((synthesis & static_cast<int>(Synthesis::Oblique)) != 0) {
        FT_GlyphSlot_Oblique(slot);
    }
    if ((synthesis & static_cast<int>(Synthesis::Bold)) != 0) {
        FT_GlyphSlot_Embolden(slot);
    }
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
    for (int y = 0; y < glyph->height; ++y) {
        // FreeType's rows may be padded to the pitch; copying row by row leaves coverage tightly
        // packed at width bytes each.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy_n(src, glyph->width, glyph->coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph->width);
    }
    return glyph;
}

}  // namespace bt::gfx
