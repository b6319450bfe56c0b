// ShapedText.cpp: the line's fast path, and for the rest bidi levels, runs
// of one level, script and face, each run laid out or shaped, and the runs
// put in visual order.
#include "platform/graphics/ShapedText.h"

#include "platform/graphics/FontLibrary.h"
#include "platform/graphics/ShapingLibrary.h"

#include <algorithm>

namespace bt::gfx {
namespace {

// Code points that never join, reorder, combine or carry a right-to-left
// direction: a glyph each, at its advance, is how they are drawn.
bool isSimpleCodePoint(char32_t c)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    // Latin to Armenian without the combining marks; Latin and Greek extended;
    // spaces, punctuation (not the zero-width and direction controls),
    // sub- and superscripts, currency, letterlike and other symbols.
    static constexpr Range kSimple[] = {{0x0000, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x058F}, {0x1E00, 0x200A},
                                        {0x2010, 0x2027}, {0x2030, 0x205F}, {0x2070, 0x20CF}, {0x2100, 0x2BFF},
                                        {0xFFFD, 0xFFFD}};
    if (c < 0x0300) {
        return true;
    }
    return std::any_of(std::begin(kSimple), std::end(kSimple),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Characters drawn with the character before them, in its face: joiners and
// variation selectors always, marks when that face has them.
enum class Attachment { None, Always, WhenCovered };

Attachment attachmentOf(const ShapingLibrary& lib, char32_t c)
{
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
        (c >= 0x1F3FB && c <= 0x1F3FF)) {
        return Attachment::Always;
    }
    switch (lib.unicodeGeneralCategory(lib.unicodeFuncsGetDefault(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return Attachment::WhenCovered;
    default: return Attachment::None;
    }
}

bool isNeutralScript(hb_script_t s)
{
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Common and inherited characters (spaces, digits, punctuation, marks) take
// the script of the text before them, or after them at the start.
std::vector<hb_script_t> scriptsOf(const ShapingLibrary& lib, const std::vector<char32_t>& cps)
{
    hb_unicode_funcs_t* unicode = lib.unicodeFuncsGetDefault();
    std::vector<hb_script_t> scripts(cps.size());
    hb_script_t first = HB_SCRIPT_LATIN;
    for (std::size_t i = cps.size(); i-- > 0;) {
        scripts[i] = lib.unicodeScript(unicode, cps[i]);
        if (!isNeutralScript(scripts[i])) {
            first = scripts[i];
        }
    }
    hb_script_t current = first;
    for (hb_script_t& s : scripts) {
        if (isNeutralScript(s)) {
            s = current;
        } else {
            current = s;
        }
    }
    return scripts;
}

struct Run {
    int start = 0;
    int end = 0;
    FriBidiLevel level = 0;
    FontInstance* font = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
};

// The resolved levels after rule L1 (the line's trailing spaces take the
// paragraph's level); all left to right when FriBidi fails.
std::vector<FriBidiLevel> bidiLevels(const ShapingLibrary& lib, const std::vector<char32_t>& cps, bool& rightToLeft,
                                     Reading reading = Reading::Natural)
{
    const auto n = static_cast<FriBidiStrIndex>(cps.size());
    std::vector<FriBidiCharType> types(cps.size());
    std::vector<FriBidiBracketType> brackets(cps.size());
    std::vector<FriBidiLevel> levels(cps.size(), 0);
    const auto* text = reinterpret_cast<const FriBidiChar*>(cps.data());
    lib.getBidiTypes(text, n, types.data());
    lib.getBracketTypes(text, n, types.data(), brackets.data());
    FriBidiParType base = reading == Reading::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (lib.getParEmbeddingLevels(types.data(), brackets.data(), n, &base, levels.data()) == 0 ||
        lib.reorderLine(0, types.data(), n, 0, base, levels.data(), nullptr, nullptr) == 0) {
        std::fill(levels.begin(), levels.end(), 0);
        base = FRIBIDI_PAR_LTR;
    }
    rightToLeft = FRIBIDI_IS_RTL(base);
    return levels;
}

std::vector<FontInstance*> facesOf(const ShapingLibrary* lib, FontInstance& font, const std::vector<char32_t>& cps)
{
    std::vector<FontInstance*> faces(cps.size(), &font);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        const Attachment attachment = i > 0 && lib != nullptr ? attachmentOf(*lib, c) : Attachment::None;
        if (attachment == Attachment::Always || (attachment == Attachment::WhenCovered && faces[i - 1]->covers(c))) {
            faces[i] = faces[i - 1];
        } else if (!font.covers(c)) {
            // Not in any face: the line's own missing-glyph box.
            const std::shared_ptr<FontInstance> other = FontLibrary::instance().fallback(font, c);
            faces[i] = other ? other.get() : &font;
        }
    }
    return faces;
}

std::vector<Run> runsOf(const std::vector<FriBidiLevel>& levels, const std::vector<FontInstance*>& faces,
                        const std::vector<hb_script_t>& scripts)
{
    std::vector<Run> runs;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (runs.empty() || levels[i] != runs.back().level || faces[i] != runs.back().font ||
            scripts[i] != runs.back().script) {
            runs.push_back({static_cast<int>(i), static_cast<int>(i), levels[i], faces[i], scripts[i]});
        }
        runs.back().end = static_cast<int>(i) + 1;
    }
    return runs;
}

std::vector<std::size_t> visualOrder(const std::vector<Run>& runs)
{
    std::vector<int> levels(runs.size());
    std::transform(runs.begin(), runs.end(), levels.begin(), [](const Run& r) { return static_cast<int>(r.level); });
    return visualOrderOf(levels);
}

// A run that HarfBuzz need not shape (left to right, simple code points)
// keeps a glyph per code point, so Latin beside Hebrew draws as Latin alone;
// so does every run when HarfBuzz cannot be opened.
std::vector<RunGlyph> glyphsOfRun(const ShapingLibrary* lib, const Run& run, const std::vector<char32_t>& cps)
{
    const bool rightToLeft = (run.level & 1) != 0;
    const bool needsShaping =
        lib != nullptr &&
        (rightToLeft || !std::all_of(cps.begin() + run.start, cps.begin() + run.end, isSimpleCodePoint));
    std::vector<RunGlyph> glyphs;
    if (!needsShaping) {
        for (int i = run.start; i < run.end; ++i) {
            const Glyph& g = run.font->glyph(cps[static_cast<std::size_t>(i)]);
            glyphs.push_back({g.index, i - run.start, g.advance, 0, 0});
        }
        return glyphs;
    }
    glyphs = run.font->shape(cps.data(), static_cast<int>(cps.size()), run.start, run.end - run.start, rightToLeft,
                             static_cast<uint32_t>(run.script));
    // Shaping measures the face's own outlines: a synthesised bold glyph is wider.
    if ((static_cast<int>(run.font->synthesis()) & static_cast<int>(Synthesis::Bold)) != 0) {
        for (RunGlyph& g : glyphs) {
            if (g.advance != 0) {
                g.advance = run.font->glyphAt(g.index).advance;
            }
        }
    }
    return glyphs;
}

ShapedLine simpleLine(FontInstance& font, const std::vector<DecodedChar>& chars, int length)
{
    ShapedLine line;
    line.glyphs.reserve(chars.size());
    line.clusters.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Glyph& g = font.glyph(chars[i].codePoint);
        const int end = i + 1 < chars.size() ? chars[i + 1].index : length;
        line.glyphs.push_back({&font, g.index, line.width, g.advance, 0, 0, chars[i].index});
        line.clusters.push_back({chars[i].index, end, line.width, line.width + g.advance, false});
        line.width += g.advance;
    }
    return line;
}

ShapedLine complexLine(FontInstance& font, const std::vector<DecodedChar>& chars, int length, Reading reading)
{
    std::vector<char32_t> cps(chars.size());
    std::transform(chars.begin(), chars.end(), cps.begin(), [](const DecodedChar& c) { return c.codePoint; });
    ShapedLine line;
    line.simple = false;
    const ShapingLibrary* lib = shapingLibrary();
    const std::vector<FriBidiLevel> levels =
        lib != nullptr ? bidiLevels(*lib, cps, line.rightToLeft, reading) : std::vector<FriBidiLevel>(cps.size(), 0);
    const std::vector<hb_script_t> scripts =
        lib != nullptr ? scriptsOf(*lib, cps) : std::vector<hb_script_t>(cps.size(), HB_SCRIPT_COMMON);
    const std::vector<Run> runs = runsOf(levels, facesOf(lib, font, cps), scripts);
    for (std::size_t r : visualOrder(runs)) {
        const Run& run = runs[r];
        const std::vector<RunGlyph> glyphs = glyphsOfRun(lib, run, cps);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const RunGlyph& g = glyphs[i];
            const int cluster = chars[static_cast<std::size_t>(run.start + g.cluster)].index;
            line.glyphs.push_back({run.font, g.index, line.width, g.advance, g.dx, g.dy, cluster});
            if (i == 0 || glyphs[i - 1].cluster != g.cluster) {
                line.clusters.push_back({cluster, cluster, line.width, line.width, (run.level & 1) != 0});
            }
            line.width += g.advance;
            line.clusters.back().right = line.width;
        }
    }
    // A cluster ends where the next one in logical order begins.
    std::vector<int> begins;
    begins.reserve(line.clusters.size());
    for (const ShapedCluster& c : line.clusters) {
        begins.push_back(c.begin);
    }
    std::sort(begins.begin(), begins.end());
    for (ShapedCluster& c : line.clusters) {
        const auto next = std::upper_bound(begins.begin(), begins.end(), c.begin);
        c.end = next != begins.end() ? *next : length;
    }
    return line;
}

}  // namespace

bool isSimpleTextChecked(FontInstance& font, const std::vector<DecodedChar>& chars)
{
    return std::all_of(chars.begin(), chars.end(), [&font](const DecodedChar& c) {
        return isSimpleCodePoint(c.codePoint) && font.covers(c.codePoint);
    });
}

bool isSimpleText(FontInstance& font, std::u16string_view text) { return isSimpleText(font, decodeUtf16(text)); }

// Rule L2: from the highest level down to the lowest odd one, every
// sequence of items at that level or above is reversed.
std::vector<std::size_t> visualOrderOf(const std::vector<int>& levels)
{
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    int highest = 0;
    int lowestOdd = 0x7F;
    for (int level : levels) {
        highest = std::max(highest, level);
        if ((level & 1) != 0) {
            lowestOdd = std::min(lowestOdd, level);
        }
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) {
                ++j;
            }
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

std::vector<int> bidiLevelsOf(std::u16string_view paragraph)
{
    const std::vector<DecodedChar> chars = decodeUtf16(paragraph);
    const ShapingLibrary* lib = shapingLibrary();
    const bool leftToRight = std::all_of(chars.begin(), chars.end(), [](const DecodedChar& c) {
        return c.codePoint < 0x0590 || isSimpleCodePoint(c.codePoint);
    });
    if (leftToRight || lib == nullptr) {
        return {};
    }
    std::vector<char32_t> cps(chars.size());
    std::transform(chars.begin(), chars.end(), cps.begin(), [](const DecodedChar& c) { return c.codePoint; });
    bool rightToLeft = false;
    const std::vector<FriBidiLevel> levels = bidiLevels(*lib, cps, rightToLeft);
    std::vector<int> units(paragraph.size(), 0);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::size_t end = i + 1 < chars.size() ? static_cast<std::size_t>(chars[i + 1].index) : units.size();
        std::fill(units.begin() + chars[i].index, units.begin() + static_cast<std::ptrdiff_t>(end), levels[i]);
    }
    if (std::all_of(units.begin(), units.end(), [](int level) { return level == 0; })) {
        return {};
    }
    return units;
}

ShapedLine shapeLine(FontInstance& font, std::u16string_view text, Reading reading)
{
    const std::vector<DecodedChar> chars = decodeUtf16(text);
    const int length = static_cast<int>(text.size());
    return reading == Reading::Natural && isSimpleText(font, chars) ? simpleLine(font, chars, length)
                                                                     : complexLine(font, chars, length, reading);
}

}  // namespace bt::gfx
