// BubbleDocument.h: a bubble's HTML body reduced to what the bubble draws —
// paragraphs of inline text, links and buttons, rules, and table rows of
// aligned cells — and the "cmd:N" choices it offers.
//
// Parsed with gumbo, which recovers from stray or missing tags the way a
// browser does. Text is whitespace-collapsed UTF-16.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bt::shell::notify {

struct Inline {
    enum class Kind { Text, Link, Button, Break };
    Kind kind = Kind::Text;
    std::u16string text;          // a button's value for Button
    bool bold = false;
    std::optional<int> command;   // from "cmd:N" in a link's href or a button's name
};

enum class Align { Left, Center, Right };

struct Cell {
    Align align = Align::Left;
    std::vector<Inline> inlines;
};

struct Block {
    enum class Kind { Paragraph, Rule, Row };
    Kind kind = Kind::Paragraph;
    std::vector<Inline> inlines;  // Paragraph
    std::vector<Cell> cells;      // Row
};

struct Choice {
    int command = 0;
    std::u16string label;
};

struct BubbleDocument {
    std::vector<Block> blocks;

    static BubbleDocument parse(const std::u16string& html);
    // The text content without the choices (a desktop shows those as its
    // actions) and without buttons; paragraphs and rows on lines of their own.
    std::u16string plainText() const;
    // Every link and button with a "cmd:N", in document order.
    std::vector<Choice> choices() const;
};

// N of "cmd:N" (decimal, optionally signed, nothing after it); none otherwise.
std::optional<int> parseCommand(const std::string& target);

}  // namespace bt::shell::notify
