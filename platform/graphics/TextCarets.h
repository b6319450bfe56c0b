// TextCarets.h: where the caret stands in one line of text as TextOut draws
// it, and which position a tap at a column hits, for the edit control.
//
// Positions are UTF-16 indices into the logical text (what the buffer keeps
// and the selection counts); columns are pixels from the text's left edge.
// In right-to-left text a character's leading edge is its right one: the
// caret before it stands there, and a tap on its right half lands before it.
// A cluster (a ligature, a base with its marks) is never split: a
// position inside one stands at its leading edge.
#pragma once

#include "platform/graphics/ShapedText.h"

#include <windef.h>

#include <string_view>
#include <utility>
#include <vector>

namespace bt::gfx {

class LineCarets {
public:
    LineCarets() = default;
    LineCarets(ShapedLine line, int length) : m_line(std::move(line)), m_length(length) {}

    int width() const { return m_line.width; }
    // Left to right, a glyph per character: what substrings draw alike.
    bool simple() const { return m_line.simple; }
    bool rightToLeft() const { return m_line.rightToLeft; }

    // The column of the caret at position `index` (0..length).
    int caretX(int index) const;
    // The position a tap at column x puts the caret at.
    int indexAt(int x) const;
    // The cluster boundary after and before a position (the caret's steps).
    int next(int index) const;
    int previous(int index) const;
    // The columns [left, right) of the clusters the logical range [begin, end)
    // touches, left to right, adjoining ones merged.
    std::vector<std::pair<int, int>> spans(int begin, int end) const;

private:
    ShapedLine m_line;
    int m_length = 0;
};

// The line in the DC's selected font; empty when the DC has no font.
LineCarets lineCarets(HDC dc, std::u16string_view text);

}  // namespace bt::gfx
