// ShapedTextFuzz.cpp: arbitrary UTF-16 (lone surrogates, controls, marks,
// every script, very long lines) measured, shaped and drawn on a memory DC of
// a headless device.
//
// Beyond not crashing: a shaped line's clusters cover its text once, in
// order of their first units, and their columns tile its width; every caret
// column lies on the line and every tap lands in the text; the extent
// functions agree with the shaped width; and TextChange's rectangle holds
// every pixel that differs when one half of the input is drawn over the other.
#include "fuzz/FuzzTargets.h"

#include "platform/graphics/FontLibrary.h"
#include "platform/graphics/ShapedText.h"
#include "platform/graphics/TextCarets.h"
#include "platform/graphics/TextChange.h"
#include "platform/host/Device.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bt::fuzz {

namespace {

constexpr const char* kTarget = "shaped_text";
constexpr int kWidth = 240;
constexpr int kHeight = 64;
// Units past this are dropped from the input: a text is cut to 4096 units, or 8192 bytes after the
// option byte.
constexpr std::size_t kMaxUnits = 4096;

// `bits` points into the DIB section selected into `dc`, so it is valid only while that bitmap
// exists.
struct Surface {
    HDC dc = nullptr;
    uint32_t* bits = nullptr;
};

struct Context {
    Context()
    {
        host::Device::install(std::make_unique<host::Host>(), host::Profile{});
        LOGFONTW lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        const LONG heights[] = {lf.lfHeight, -20, 8, 26};
        // The low two bits of the index pick the height and bit 2 the weight: font 6 is heights[2]
        // = 8, bold. Each HFONT and its FontInstance come from the same LOGFONT, which the
        // comparison of extents with shaped widths relies on.
        for (int i = 0; i < 8; ++i) {
            lf.lfHeight = heights[i % 4];
            lf.lfWeight = i < 4 ? FW_NORMAL : FW_BOLD;
            fonts[i] = CreateFontIndirect(&lf);
            instances[i] = gfx::FontLibrary::instance().resolve(lf);
        }
        for (Surface& s : surfaces) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = kWidth;
            // A negative height makes the rows top-down, and at 32 bits a row has no padding, so
            // pixel (x, y) is bits[y * kWidth + x].
            info.bmiHeader.biHeight = -kHeight;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            s.dc = CreateCompatibleDC(nullptr);
            SelectObject(s.dc, CreateDIBSection(s.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
            s.bits = static_cast<uint32_t*>(bits);
        }
    }

    HFONT fonts[8]{};
    std::shared_ptr<gfx::FontInstance> instances[8];
    Surface surfaces[2];
};

Context& context()
{
    static Context c;
    return c;
}

void checkLine(gfx::FontInstance& font, const std::u16string& text)
{
    const gfx::ShapedLine line = gfx::shapeLine(font, text);
    std::vector<int> begins;
    int column = 0;
    for (const gfx::ShapedCluster& c : line.clusters) {
        if (c.begin < 0 || c.begin >= c.end || c.end > static_cast<int>(text.size())) {
            violated(kTarget, "a cluster outside the text or empty");
        }
        if (c.left != column || c.right < c.left) {
            violated(kTarget, "clusters do not tile the line's width");
        }
        column = c.right;
        begins.push_back(c.begin);
    }
    if (column != line.width) {
        violated(kTarget, "clusters do not tile the line's width");
    }
    // Column order need not be text order (right-to-left runs), so the first units are sorted
    // before looking for 0 and for duplicates.
    std::sort(begins.begin(), begins.end());
    if (!text.empty() && (begins.empty() || begins.front() != 0)) {
        violated(kTarget, "the text's start is in no cluster");
    }
    if (std::adjacent_find(begins.begin(), begins.end()) != begins.end()) {
        violated(kTarget, "two clusters begin at one unit");
    }
    for (const gfx::ShapedGlyph& g : line.glyphs) {
        if (g.font == nullptr || g.pen < 0 || g.pen + g.advance > line.width + 0) {
            violated(kTarget, "a glyph off the line");
        }
    }
}

// Measures with whatever font is selected into dc, so the caller selects it first.
void checkCarets(HDC dc, const std::u16string& text)
{
    const gfx::LineCarets carets = gfx::lineCarets(dc, text);
    const int length = static_cast<int>(text.size());
    // Sampled to bound the work: 4096 units are tried every 64th, while below 128 units every
    // position is.
    for (int i = 0; i <= length; i += std::max(1, length / 64)) {
        const int x = carets.caretX(i);
        if (x < 0 || x > carets.width()) {
            violated(kTarget, "a caret column off the line");
        }
        // At the ends a step may stay put: next(length) may be length and previous(0) may be 0.
        // Elsewhere it must move by at least one unit.
        if (carets.next(i) < std::min(i + 1, length) || carets.previous(i) > std::max(0, i - 1)) {
            violated(kTarget, "a caret step that does not move through the text");
        }
    }
    // Starts four pixels left of the line and may run four past its right end, since taps off the
    // line must also give an index within 0..length.
    for (int x = -4; x <= carets.width() + 4; x += std::max(1, carets.width() / 64)) {
        const int at = carets.indexAt(x);
        if (at < 0 || at > length) {
            violated(kTarget, "a tap outside the text");
        }
    }
    for (const auto& [left, right] : carets.spans(0, length)) {
        if (left < 0 || right > carets.width() || left >= right) {
            violated(kTarget, "a selection band off the line");
        }
    }
}

void draw(const Surface& s, HFONT font, const std::u16string& text, RECT rect, UINT format)
{
    RECT all{0, 0, kWidth, kHeight};
    // The whole surface is cleared, not just rect, so nothing left by an earlier drawing counts as
    // a difference.
    FillRect(s.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(s.dc, font);
    DrawText(s.dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void checkChange(HFONT font, const std::u16string& before, const std::u16string& after, UINT format)
{
    Context& c = context();
    // The inset leaves a margin on the surface where ink spilling out of rect is still compared.
    const RECT rect{8, 4, kWidth - 8, kHeight - 4};
    draw(c.surfaces[0], font, before, rect, format);
    draw(c.surfaces[1], font, after, rect, format);
    const RECT change = gfx::textChange(font, before, after, rect, format);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Right and bottom are exclusive. An empty rectangle holds no pixel, so it demands two
            // identical pictures.
            const bool inside = x >= change.left && x < change.right && y >= change.top && y < change.bottom;
            const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
            if (!inside && c.surfaces[0].bits[at] != c.surfaces[1].bits[at]) {
                violated(kTarget, "a pixel that changed lies outside TextChange's rectangle");
            }
        }
    }
}

}  // namespace

// Byte 0 holds the options, the rest is little-endian UTF-16; an odd last byte is ignored, so 8
// bytes give 3 units. A lone option byte still tests the empty text.
int shapedText(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    Context& c = context();
    const std::uint8_t options = data[0];
    std::u16string text(std::min((size - 1) / 2, kMaxUnits), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    }
    // Options 0x6A, for example, mean font 2, centred, word-broken, with an end ellipsis and no
    // prefix handling.
    const int f = options & 7;
    // DT_LEFT stands twice so that all four values of the two bits index an entry.
    const UINT alignments[] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_LEFT};
    UINT format = alignments[(options >> 3) & 3] | DT_NOPREFIX;
    // DT_VCENTER goes with DT_SINGLELINE because DrawText honours it only for single lines.
    format |= (options & 0x20) != 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    format |= (options & 0x40) != 0 ? DT_END_ELLIPSIS : 0;
    if ((options & 0x80) != 0) {
        format &= ~static_cast<UINT>(DT_NOPREFIX);
    }

    checkLine(*c.instances[f], text);
    const HDC dc = c.surfaces[0].dc;
    SelectObject(dc, c.fonts[f]);
    checkCarets(dc, text);
    SIZE size32{};
    // The extra entry keeps the buffer non-null for an empty text.
    std::vector<INT> dx(text.size() + 1, 0);
    INT fit = 0;
    SIZE sizeEx{};
    if (!GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size32) ||
        !GetTextExtentExPoint(dc, text.c_str(), static_cast<int>(text.size()), kWidth, &fit, dx.data(), &sizeEx)) {
        violated(kTarget, "measuring failed");
    }
    // kWidth limits only `fit`: the total extent and the last entry of dx must equal the full
    // width even for a longer line.
    if (size32.cx != gfx::shapeLine(*c.instances[f], text).width || sizeEx.cx != size32.cx ||
        (!text.empty() && dx[text.size() - 1] != size32.cx)) {
        violated(kTarget, "the extents disagree with the shaped width");
    }
    TextOut(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));

    // The cut is by units and may split a surrogate pair, leaving a lone half on each side; 5
    // units become 2 and 3.
    const std::u16string before = text.substr(0, text.size() / 2);
    const std::u16string after = text.substr(text.size() / 2);
    checkChange(c.fonts[f], before, after, format);
    return 0;
}

}  // namespace bt::fuzz
