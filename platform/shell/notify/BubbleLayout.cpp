// BubbleLayout.cpp: word wrapping and cell alignment of a bubble's body, and
// painting the result.
#include "platform/shell/notify/BubbleLayout.h"

#include "platform/graphics/ShapedText.h"

#include <algorithm>

namespace bt::shell::notify {

namespace {

constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kLink = RGB(0, 0, 255);
constexpr COLORREF kRule = RGB(128, 128, 128);
constexpr COLORREF kButtonFace = RGB(224, 224, 224);

// One unbreakable thing on a line: a word, the space after it, or a button.
struct Token {
    std::size_t inlineIndex = 0;
    Inline::Kind kind = Inline::Kind::Text;
    std::u16string text;
    bool space = false;
    int width = 0;
    int height = 0;
    int level = 0;  // bidirectional level of its text in the paragraph
};

class LineBreaker {
public:
    // The style is kept by reference and must outlive the breaker.
    LineBreaker(HDC hdc, const BodyStyle& style) : m_hdc(hdc), m_style(style) {}

    // Places inlines in [x, x + width) from top; returns the height used.
    int place(const std::vector<Inline>& inlines, int x, int top, int width, Align align,
              std::vector<Piece>& out)
    {
        // One breaker serves every paragraph and cell in turn, so the state is set anew here.
        // Pieces are only appended to out, which lets build tell one cell's pieces from the next
        // by index.
        m_out = &out;
        m_x = x;
        m_width = width;
        m_align = align;
        m_top = top;
        m_line.clear();
        m_lineWidth = 0;
        // Words are measured and drawn one by one: the paragraph's order of
        // right-to-left text is found over the whole of it first.
        std::u16string paragraph;
        m_offsets.clear();
        for (const Inline& item : inlines) {
            m_offsets.push_back(paragraph.size());
            // A button and a break each take exactly one unit, so every offset matches the text
            // the levels are found for: "ab", a button and "cd" start at 0, 2 and 3.
            paragraph += item.kind == Inline::Kind::Button ? u"\uFFFC" : item.kind == Inline::Kind::Break ? u" " : item.text;
        }
        m_levels = gfx::bidiLevelsOf(paragraph);
        for (std::size_t i = 0; i < inlines.size(); ++i) {
            tokenize(i, inlines[i]);
        }
        // The last line has no overflowing word to end it. After a closing break the line is
        // already empty and this adds nothing.
        endLine();
        return m_top - top;
    }

private:
    HFONT fontFor(const Inline& item) const
    {
        // The link font wins over bold, so a bold link is measured, and later drawn, in the link
        // font.
        if (item.kind == Inline::Kind::Link) {
            return m_style.link;
        }
        return item.bold ? m_style.bold : m_style.normal;
    }

    SIZE measure(HFONT font, const std::u16string& text) const
    {
        HGDIOBJ old = SelectObject(m_hdc, font);
        SIZE size{};
        GetTextExtentPoint32(m_hdc, text.c_str(), static_cast<int>(text.size()), &size);
        // Empty text takes the font's line height, so a blank line or a button without a label
        // still has one.
        if (text.empty()) {
            TEXTMETRICW tm{};
            GetTextMetrics(m_hdc, &tm);
            size.cy = tm.tmHeight;
        }
        SelectObject(m_hdc, old);
        return size;
    }

    int levelAt(std::size_t index, std::size_t unit) const
    {
        const std::size_t at = m_offsets[index] + unit;
        // Units not covered by the levels, as when the list is empty, count as left to right.
        return at < m_levels.size() ? m_levels[at] : 0;
    }

    void tokenize(std::size_t index, const Inline& item)
    {
        m_inline = &item;
        m_inlineIndex = index;
        if (item.kind == Inline::Kind::Break) {
            // A break on an empty line adds a token of no width but of normal height, since
            // endLine gives no height to an empty line. So two breaks after a word end its line
            // and then leave one blank line.
            if (m_line.empty()) {
                add(Token{index, item.kind, {}, false, 0, measure(m_style.normal, u"").cy});
            }
            endLine();
            return;
        }
        if (item.kind == Inline::Kind::Button) {
            const SIZE size = measure(m_style.normal, item.text);
            // The padding counts on both sides: a 30 by 14 label with paddings of 6 and 2 makes a
            // 42 by 18 button.
            add(Token{index, item.kind, item.text, false, size.cx + 2 * m_style.buttonPadX,
                      size.cy + 2 * m_style.buttonPadY, levelAt(index, 0)});
            return;
        }
        std::size_t start = 0;
        while (start < item.text.size()) {
            const bool space = item.text[start] == u' ';
            std::size_t end = start;
            // Cuts the text into alternating runs of spaces and non-spaces: "go  now" gives "go",
            // two spaces as one token, and "now". The level of a run's first unit stands for the
            // whole run.
            while (end < item.text.size() && (item.text[end] == u' ') == space) {
                ++end;
            }
            const std::u16string text = item.text.substr(start, end - start);
            const SIZE size = measure(fontFor(item), text);
            add(Token{index, item.kind, text, space, static_cast<int>(size.cx), static_cast<int>(size.cy),
                      levelAt(index, start)});
            start = end;
        }
    }

    void add(Token token)
    {
        // With a width of 100 and 75 used, a word of 30 starts a new line. A word wider than the
        // whole width is placed on an empty line all the same and runs past the edge. Spaces never
        // wrap; endLine trims those left at the end.
        if (!token.space && !m_line.empty() && m_lineWidth + token.width > m_width) {
            endLine();
        }
        if (token.space && m_line.empty()) {
            return;  // a wrapped line starts with its next word
        }
        m_lineWidth += token.width;
        m_line.push_back(TokenOnLine{std::move(token), m_inline});
    }

    void endLine()
    {
        // Trailing spaces would push right-aligned and centred text off its place and carry a
        // link's underline past its last word.
        while (!m_line.empty() && m_line.back().token.space) {
            m_lineWidth -= m_line.back().token.width;
            m_line.pop_back();
        }
        if (m_line.empty()) {
            return;
        }
        int lineHeight = 0;
        for (const TokenOnLine& t : m_line) {
            lineHeight = std::max(lineHeight, t.token.height);
        }
        int x = m_x;
        if (m_align == Align::Right) {
            // In a width of 100, a line of 60 moves by 40 when right-aligned and by 20 when
            // centred. A line that is too wide starts at the left edge instead of before it.
            x += std::max(0, m_width - m_lineWidth);
        } else if (m_align == Align::Center) {
            x += std::max(0, m_width - m_lineWidth) / 2;
        }
        // Neighbouring tokens of one inline and level become one piece, so a
        // link's underline runs on under the spaces between its words; each
        // piece is drawn as a line of its own, so its text keeps its order.
        std::vector<Piece> pieces;
        std::vector<int> levels;
        std::vector<int> widths;
        for (std::size_t i = 0; i < m_line.size();) {
            const TokenOnLine& first = m_line[i];
            Piece piece;
            piece.kind = first.token.kind == Inline::Kind::Button ? Piece::Kind::Button
                         : first.token.kind == Inline::Kind::Link ? Piece::Kind::Link
                                                                  : Piece::Kind::Text;
            piece.bold = first.source->bold;
            piece.command = first.source->command;
            int width = 0;
            std::size_t j = i;
            // The first token is always taken, so j passes i and the outer loop moves on. Text and
            // links share one font per inline, so the first token's height holds for the whole
            // piece.
            while (j < m_line.size() && m_line[j].token.inlineIndex == first.token.inlineIndex &&
                   m_line[j].token.level == first.token.level &&
                   (j == i || first.token.kind != Inline::Kind::Button)) {
                piece.text += m_line[j].token.text;
                width += m_line[j].token.width;
                ++j;
            }
            const int height = first.token.height;
            // Lower tokens are centred in the line: a word 14 high beside a button 18 high sits 2
            // below the line's top.
            const int y = m_top + (lineHeight - height) / 2;
            // The left edge stays 0 until the visual order is known and the loop below shifts the
            // piece into place.
            piece.rect = RECT{0, y, width, y + height};
            // Odd levels run right to left, even ones left to right.
            piece.rightToLeft = (first.token.level & 1) != 0;
            pieces.push_back(std::move(piece));
            levels.push_back(first.token.level);
            widths.push_back(width);
            i = j;
        }
        // Placed in the order the bidirectional algorithm gives; kept in the
        // text's own order.
        for (std::size_t k : gfx::visualOrderOf(levels)) {
            OffsetRect(&pieces[k].rect, x, 0);
            x += widths[k];
        }
        for (Piece& piece : pieces) {
            // Drops the textless piece of a blank line, whose height has already counted in
            // lineHeight. A button without a label is kept, since it still has a face to draw and
            // press.
            if (!piece.text.empty() || piece.kind == Piece::Kind::Button) {
                m_out->push_back(std::move(piece));
            }
        }
        m_top += lineHeight;
        m_line.clear();
        m_lineWidth = 0;
    }

    struct TokenOnLine {
        Token token;
        // Points into the inlines given to place; endLine empties the line before place returns,
        // so it is not used afterwards.
        const Inline* source;
    };

    HDC m_hdc;
    const BodyStyle& m_style;
    std::vector<Piece>* m_out = nullptr;
    int m_x = 0, m_width = 0, m_top = 0;
    Align m_align = Align::Left;
    std::vector<TokenOnLine> m_line;
    int m_lineWidth = 0;
    const Inline* m_inline = nullptr;
    std::size_t m_inlineIndex = 0;
    std::vector<std::size_t> m_offsets;  // of each inline in the paragraph's text
    std::vector<int> m_levels;           // of each unit of it; empty when all are 0
};

// A right-to-left piece is drawn so whatever its first character, so that
// its spaces and marks stand where the paragraph's order put them.
void drawText(HDC hdc, HFONT font, COLORREF color, const Piece& piece)
{
    HGDIOBJ old = SelectObject(hdc, font);
    SetTextColor(hdc, color);
    SetBkMode(hdc, TRANSPARENT);
    ExtTextOut(hdc, piece.rect.left, piece.rect.top, piece.rightToLeft ? ETO_RTLREADING : 0, nullptr,
               piece.text.c_str(), static_cast<UINT>(piece.text.size()), nullptr);
    SelectObject(hdc, old);
}

void paintButton(HDC hdc, const BodyStyle& style, const Piece& piece, bool pressed)
{
    // A pressed button turns black with a white label; the frame is black either way. The brushes
    // are passed to the fills and never selected, so they can be deleted straight after.
    HBRUSH face = CreateSolidBrush(pressed ? kText : kButtonFace);
    HBRUSH frame = CreateSolidBrush(kText);
    FillRect(hdc, &piece.rect, face);
    FrameRect(hdc, &piece.rect, frame);
    DeleteObject(face);
    DeleteObject(frame);
    RECT label = piece.rect;
    HGDIOBJ old = SelectObject(hdc, style.normal);
    SetTextColor(hdc, pressed ? RGB(255, 255, 255) : kText);
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, piece.text.c_str(), static_cast<int>(piece.text.size()), &label,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
}

}  // namespace

BubbleLayout BubbleLayout::build(const BubbleDocument& document, HDC hdc, const BodyStyle& style, int width)
{
    BubbleLayout layout;
    LineBreaker breaker(hdc, style);
    int y = 0;
    bool first = true;
    // Adds the paragraph gap before every block but the first, so the body has none at its top or
    // bottom.
    auto gap = [&] {
        if (!first) {
            y += style.paragraphGap;
        }
        first = false;
    };
    for (const Block& block : document.blocks) {
        switch (block.kind) {
        case Block::Kind::Paragraph:
            gap();
            y += breaker.place(block.inlines, 0, y, width, Align::Left, layout.m_pieces);
            break;
        case Block::Kind::Rule:
            gap();
            // A line one pixel high across the full width; it carries no command, so choiceAt
            // passes over it.
            layout.m_pieces.push_back(Piece{Piece::Kind::Rule, RECT{0, y, width, y + 1}});
            y += 1;
            break;
        case Block::Kind::Row: {
            gap();
            const int count = static_cast<int>(block.cells.size());
            struct Placed {
                std::size_t firstPiece;
                int height;
            };
            std::vector<Placed> placed;
            int rowHeight = 0;
            for (int i = 0; i < count; ++i) {
                // Both edges are worked out from the index, so neighbours meet exactly and the
                // rounding is spread: a width of 100 in three cells gives 0 to 33, 33 to 66 and 66
                // to 100. A row without cells skips the loop, so nothing is divided by 0.
                const int left = width * i / count;
                const int right = width * (i + 1) / count;
                const Cell& cell = block.cells[static_cast<std::size_t>(i)];
                // An index, since a pointer into the pieces would not survive the vector growing.
                const std::size_t first = layout.m_pieces.size();
                const int height = breaker.place(cell.inlines, left, y, right - left, cell.align, layout.m_pieces);
                placed.push_back({first, height});
                rowHeight = std::max(rowHeight, height);
            }
            // Cells centre vertically in their row, so a link lines up with a taller button.
            for (std::size_t i = 0; i < placed.size(); ++i) {
                // A cell's pieces run up to the next cell's first one, or to the end for the last
                // cell; an empty cell has an empty range.
                const std::size_t end = i + 1 < placed.size() ? placed[i + 1].firstPiece : layout.m_pieces.size();
                for (std::size_t p = placed[i].firstPiece; p < end; ++p) {
                    // In a row 18 high, a cell 14 high moves down by 2. This has to wait until
                    // every cell is placed and the row's height is known.
                    OffsetRect(&layout.m_pieces[p].rect, 0, (rowHeight - placed[i].height) / 2);
                }
            }
            y += rowHeight;
            break;
        }
        }
    }
    layout.m_height = y;
    return layout;
}

// The index returned is the one paint takes as pressed. A link wrapped over two lines is two
// pieces, so only the part under the point is found and drawn inverted. PtInRect leaves out the
// right and bottom edges, so pieces that touch do not both match.
std::optional<std::size_t> BubbleLayout::choiceAt(POINT pt) const
{
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece& piece = m_pieces[i];
        if (piece.command && (piece.kind == Piece::Kind::Link || piece.kind == Piece::Kind::Button) &&
            PtInRect(&piece.rect, pt)) {
            return i;
        }
    }
    return std::nullopt;
}

void BubbleLayout::paint(HDC hdc, const BodyStyle& style, std::optional<std::size_t> pressed) const
{
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece& piece = m_pieces[i];
        // An empty pressed equals no index, so nothing is inverted then.
        const bool down = pressed == i;
        switch (piece.kind) {
        case Piece::Kind::Text:
            drawText(hdc, piece.bold ? style.bold : style.normal, kText, piece);
            break;
        case Piece::Kind::Link:
            if (down) {
                // Filled before the text, which is drawn with a transparent background and so
                // keeps this colour behind it.
                HBRUSH brush = CreateSolidBrush(kLink);
                FillRect(hdc, &piece.rect, brush);
                DeleteObject(brush);
            }
            drawText(hdc, style.link, down ? RGB(255, 255, 255) : kLink, piece);
            break;
        case Piece::Kind::Button:
            paintButton(hdc, style, piece, down);
            break;
        case Piece::Kind::Rule: {
            HBRUSH brush = CreateSolidBrush(kRule);
            FillRect(hdc, &piece.rect, brush);
            DeleteObject(brush);
            break;
        }
        }
    }
}

}  // namespace bt::shell::notify
