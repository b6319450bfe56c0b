// FontInstance.h: one installed face at one pixel size, with its glyph cache.
//
// A logical font resolves to an instance (FontLibrary); the instance gives
// the cell metrics GetTextMetrics reports, the grey coverage of each
// glyph, rendered by FreeType once and kept, and HarfBuzz shaping of runs
// of complex scripts (ShapedText). Safe to use from any thread.
#pragma once

#include "platform/graphics/FreeType.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace bt::gfx {

struct Glyph {
    unsigned index = 0;  // in the face; 0 is its missing-glyph box
    int left = 0;     // from the pen position to the first coverage column
    int top = 0;      // from the baseline up to the first coverage row
    int width = 0;
    int height = 0;
    int advance = 0;  // whole pixels
    std::vector<uint8_t> coverage;  // width * height, row-major
};

struct FontMetrics {
    int height = 0;  // ascent + descent: the cell
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 0;  // rows below the baseline to the underline's top
    int underlineThickness = 1;
};

enum class Synthesis { None = 0, Bold = 1, Oblique = 2, BoldOblique = 3 };

// One glyph of a shaped run, in whole pixels: the pen moves by advance, the
// glyph sits dx right of and dy above the pen.
struct RunGlyph {
    unsigned index = 0;
    int cluster = 0;  // index of the run's first code point of its cluster
    int advance = 0;
    int dx = 0;
    int dy = 0;
};

class FontInstance {
public:
    // Takes ownership of the face; `heightRequest` is a LOGFONT height (cell
    // height when positive, em height when negative).
    FontInstance(std::shared_ptr<FreeType> freeType, FT_Face face, int heightRequest, Synthesis synthesis,
                 std::u16string family);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    const std::u16string& family() const { return m_family; }
    // The glyph for a code point; the face's missing-glyph box when it has none.
    const Glyph& glyph(char32_t codePoint);
    // The glyph by its index in the face (what shaping gives).
    const Glyph& glyphAt(unsigned index);
    bool covers(char32_t codePoint) { return glyph(codePoint).index != 0; }
    // The glyph when it is among the first code points' and already rendered, else null: no lock, no call.
    const Glyph* renderedGlyph(char32_t codePoint) const
    {
        return codePoint < kDirectGlyphs ? m_direct[codePoint].load(std::memory_order_acquire) : nullptr;
    }
    // The em size, pixels: what a fallback face is sized to.
    double ppem() const { return m_ppem; }
    Synthesis synthesis() const { return m_synthesis; }
    // Drawn bold: the file's own weight or synthesised.
    bool bold() const { return m_bold; }

    // Shapes codePoints[start, start + count) with the whole array as its
    // context; glyphs in visual order (left to right), clusters relative to
    // start. `script` is an ISO 15924 tag as HarfBuzz takes it. Empty when
    // HarfBuzz cannot be opened (ShapingLibrary).
    std::vector<RunGlyph> shape(const char32_t* codePoints, int length, int start, int count, bool rightToLeft,
                                uint32_t script);

private:
    std::unique_ptr<Glyph> render(unsigned index);

    std::mutex m_mutex;
    std::shared_ptr<FreeType> m_freeType;
    FT_Face m_face;
    Synthesis m_synthesis;
    std::u16string m_family;
    FontMetrics m_metrics;
    double m_ppem = 0;
    bool m_bold = false;
    hb_font_t* m_hbFont = nullptr;  // made at the first shaping
    std::unordered_map<char32_t, const Glyph*> m_glyphs;
    std::unordered_map<unsigned, std::unique_ptr<Glyph>> m_byIndex;  // never erased: glyphs stay put
    // The first code points' glyphs once rendered, read without the lock:
    // most text is ASCII, and a label's repaint looks each glyph up three times.
    static constexpr char32_t kDirectGlyphs = 128;
    std::array<std::atomic<const Glyph*>, kDirectGlyphs> m_direct{};
};

}  // namespace bt::gfx
