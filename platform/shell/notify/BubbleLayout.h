// BubbleLayout.h: a bubble document placed in a given width — words wrapped,
// rows split into aligned cells, buttons sized to their labels — as pieces
// that can be painted and hit-tested.
//
// Coordinates are relative to the body's top-left corner.
#pragma once

#include "platform/shell/notify/BubbleDocument.h"

#include <api/gdi.h>
#include <api/user.h>

#include <optional>
#include <string>
#include <vector>

namespace bt::shell::notify {

// Fonts and spacing of a body; the fonts belong to the caller.
struct BodyStyle {
    HFONT normal = nullptr;
    HFONT bold = nullptr;
    HFONT link = nullptr;  // underlined
    int paragraphGap = 0;
    int buttonPadX = 0;
    int buttonPadY = 0;
};

struct Piece {
    enum class Kind { Text, Link, Button, Rule };
    Kind kind = Kind::Text;
    RECT rect{};
    std::u16string text;
    bool bold = false;
    bool rightToLeft = false;  // its words stand right to left in the paragraph
    std::optional<int> command;
};

class BubbleLayout {
public:
    // Measures with hdc (any DC; its selected font is restored).
    static BubbleLayout build(const BubbleDocument& document, HDC hdc, const BodyStyle& style, int width);

    const std::vector<Piece>& pieces() const { return m_pieces; }
    int height() const { return m_height; }
    // The piece of a link or button with a command under pt.
    std::optional<std::size_t> choiceAt(POINT pt) const;
    // Draws at the DC's origin; a pressed choice is drawn inverted.
    void paint(HDC hdc, const BodyStyle& style, std::optional<std::size_t> pressed) const;

private:
    std::vector<Piece> m_pieces;
    int m_height = 0;
};

}  // namespace bt::shell::notify
