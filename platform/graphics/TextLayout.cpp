// TextLayout.cpp: the line-building rules of DrawText.
#include "platform/graphics/TextLayout.h"

#include "platform/text/Utf16.h"

#include <api/gdi.h>

namespace bt::gfx {

namespace {

// Turns a string and DT_* flags into measured lines. layoutText strips the ampersand prefixes,
// expands tabs if asked, splits the text at line breaks, wraps it if asked, and last shortens and
// measures each line. Marked carries the text and its underlined positions between these steps,
// and a step that adds or drops characters has to rebuild the positions to match. Widths come from
// the caller's measure callback alone, so the rules here need no font.
constexpr int kTabColumns = 8;
constexpr std::u16string_view kEllipsis = u"...";

// The indices count UTF-16 units in text and must be moved whenever text changes length.
struct Marked {
    std::u16string text;
    std::vector<int> underlined;
};

// "&x" underlines x, "&&" is one '&', a trailing '&' vanishes.
Marked stripPrefixes(std::u16string_view text, bool keepAmpersands)
{
    Marked out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (keepAmpersands || text[i] != u'&') {
            out.text += text[i];
            continue;
        }
        if (i + 1 >= text.size()) {
            break;
        }
        ++i;
        // The index is taken before the character is appended, so it is the place that character
        // will have. "A&&B&C" becomes "A&BC" with index 3 underlined; the doubled ampersand
        // records nothing.
        if (text[i] != u'&') {
            out.underlined.push_back(static_cast<int>(out.text.size()));
        }
        out.text += text[i];
    }
    return out;
}

// Tabs become spaces to the next stop of eight columns.
Marked expandTabs(const Marked& in)
{
    Marked out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < in.text.size(); ++i) {
        for (int u : in.underlined) {
            if (u == static_cast<int>(i)) {
                out.underlined.push_back(static_cast<int>(out.text.size()));
            }
        }
        const char16_t c = in.text[i];
        if (c == u'\t') {
            // At column 3 this gives 5 spaces, and at column 8 a full 8, so a tab is at least one
            // space wide. Columns count UTF-16 units since the last line feed, not pixels.
            const std::size_t spaces = kTabColumns - column % kTabColumns;
            out.text.append(spaces, u' ');
            column += spaces;
            continue;
        }
        out.text += c;
        column = (c == u'\n') ? 0 : column + 1;
    }
    return out;
}

TextLine slice(const Marked& source, std::size_t begin, std::size_t end)
{
    TextLine line;
    line.text = source.text.substr(begin, end - begin);
    for (int u : source.underlined) {
        // Keeps the marks in the half-open range and rebases them to the line's own start.
        if (u >= static_cast<int>(begin) && u < static_cast<int>(end)) {
            line.underlined.push_back(u - static_cast<int>(begin));
        }
    }
    return line;
}

bool isSpace(char16_t c) { return c == u' '; }

// Greedy wrapping at spaces; a word wider than the line keeps a line of its own.
void wrapParagraph(const Marked& source, std::size_t begin, std::size_t end, int maxWidth,
                   const MeasureText& measure, std::vector<TextLine>& out)
{
    std::size_t lineStart = begin;
    while (lineStart < end) {
        std::size_t lineEnd = lineStart;  // end of the last word that fits
        std::size_t scan = lineStart;
        while (scan < end) {
            std::size_t wordEnd = scan;
            // The spaces before a word are scanned with it, so the measured candidate includes the
            // gap.
            while (wordEnd < end && isSpace(source.text[wordEnd])) {
                ++wordEnd;
            }
            while (wordEnd < end && !isSpace(source.text[wordEnd])) {
                ++wordEnd;
            }
            const std::u16string_view candidate(source.text.data() + lineStart, wordEnd - lineStart);
            // The first word is taken without measuring. Otherwise a word wider than maxWidth
            // would leave lineEnd at lineStart and the outer loop would not advance. At 10 pixels
            // a character and a maxWidth of 50, "abc de fgh" gives three lines, as "abc de" and
            // "de fgh" both need 60.
            if (lineEnd > lineStart && measure(candidate) > maxWidth) {
                break;
            }
            lineEnd = wordEnd;
            scan = wordEnd;
        }
        std::size_t trimmed = lineEnd;
        while (trimmed > lineStart && isSpace(source.text[trimmed - 1])) {
            --trimmed;
        }
        out.push_back(slice(source, lineStart, trimmed));
        lineStart = lineEnd;
        // Spaces at a break belong to neither line, so a continued line starts with a word.
        // Leading spaces of the paragraph itself stay, unless it holds nothing else.
        while (lineStart < end && isSpace(source.text[lineStart])) {
            ++lineStart;
        }
    }
    // The loop does not run for an empty paragraph, yet a blank line must still take up its
    // height.
    if (begin == end) {
        out.push_back({});
    }
}

void addEllipsis(TextLine& line, int maxWidth, const MeasureText& measure)
{
    if (measure(line.text) <= maxWidth) {
        return;
    }
    // When not even the dots fit, this ends with empty text and the line becomes the dots alone,
    // wider than maxWidth.
    while (!line.text.empty() && measure(line.text + std::u16string(kEllipsis)) > maxWidth) {
        // A pair goes whole: half of one would draw as a replacement character.
        const bool pair = line.text.size() >= 2 && text::isTrailSurrogate(line.text.back()) &&
                          text::isLeadSurrogate(line.text[line.text.size() - 2]);
        line.text.resize(line.text.size() - (pair ? 2 : 1));
    }
    // Must come before the dots are added, or the mark of a removed character could underline a
    // dot.
    std::erase_if(line.underlined, [&line](int u) { return u >= static_cast<int>(line.text.size()); });
    line.text += kEllipsis;
}

}  // namespace

std::vector<TextLine> layoutText(std::u16string_view text, UINT format, int maxWidth, const MeasureText& measure)
{
    // Prefixes go before tabs, so a removed ampersand takes no column: in "&a\tb" the tab starts
    // at column 1 and becomes 7 spaces.
    Marked marked = stripPrefixes(text, (format & DT_NOPREFIX) != 0);
    if ((format & DT_EXPANDTABS) != 0) {
        marked = expandTabs(marked);
    }
    std::vector<TextLine> lines;
    if ((format & DT_SINGLELINE) != 0) {
        Marked flat;
        for (std::size_t i = 0; i < marked.text.size(); ++i) {
            // Line breaks are dropped, not turned into spaces, so "a\r\nb" is drawn as "ab".
            if (marked.text[i] == u'\r' || marked.text[i] == u'\n') {
                continue;
            }
            for (int u : marked.underlined) {
                if (u == static_cast<int>(i)) {
                    flat.underlined.push_back(static_cast<int>(flat.text.size()));
                }
            }
            flat.text += marked.text[i];
        }
        lines.push_back(slice(flat, 0, flat.text.size()));
    } else {
        std::size_t start = 0;
        while (true) {
            std::size_t stop = marked.text.find(u'\n', start);
            const bool last = stop == std::u16string::npos;
            if (last) {
                stop = marked.text.size();
            }
            std::size_t contentEnd = stop;
            // Only a carriage return right before the line's end is removed. The check against
            // start keeps an empty line from looking at the character before it, which at index 0
            // would be out of range.
            if (contentEnd > start && marked.text[contentEnd - 1] == u'\r') {
                --contentEnd;
            }
            if ((format & DT_WORDBREAK) != 0) {
                wrapParagraph(marked, start, contentEnd, maxWidth, measure, lines);
            } else {
                lines.push_back(slice(marked, start, contentEnd));
            }
            if (last) {
                break;
            }
            // Text that ends in a line feed makes one more pass with start at the text's size,
            // which adds a final empty line.
            start = stop + 1;
        }
    }
    for (TextLine& line : lines) {
        if ((format & DT_END_ELLIPSIS) != 0) {
            addEllipsis(line, maxWidth, measure);
        }
        // Measured after any shortening, so the width used for alignment includes the dots.
        line.width = measure(line.text);
    }
    return lines;
}

}  // namespace bt::gfx
