// BubbleDocumentTests.cpp: the bubble's HTML as blocks (including the stray
// closing tags the program's template carries), its text and choices, and
// the layout of the result in a width.
#include "platform/shell/notify/BubbleDocument.h"
#include "platform/shell/notify/BubbleLayout.h"
#include "platform/shell/notify/DesktopTwin.h"

#include "platform/host/NotificationMarkup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace bt::test {
namespace {

using shell::notify::Align;
using shell::notify::Block;
using shell::notify::BubbleDocument;
using shell::notify::Inline;

// The parse test and the row layout test both read this HTML and expect its commands 32782 and
// 32783, so a change here has to be made in both. The `</form>` and the last `</p>` close nothing
// that is open, and the attributes are written bare, in single quotes and in double quotes.
const std::u16string kTemplate =
    u"<html><body><p>Your tea is ready.</p><hr size=1/><table width=100%><tr><td><a href=\"cmd:32782\">Open</a>"
    u"</td><td align=right><input type=button name='cmd:32783' value='Hide'></td></tr></table></form></p>"
    u"</body></html>";

TEST(NotifyDocument, TemplateWithStrayClosingTagsGivesParagraphRuleAndRow)
{
    const BubbleDocument doc = BubbleDocument::parse(kTemplate);
    // Exactly three blocks means the stray closing tags added no empty paragraph. It is an ASSERT
    // because the lines below index the blocks.
    ASSERT_EQ(3u, doc.blocks.size());
    ASSERT_EQ(Block::Kind::Paragraph, doc.blocks[0].kind);
    ASSERT_EQ(1u, doc.blocks[0].inlines.size());
    EXPECT_EQ(u"Your tea is ready.", doc.blocks[0].inlines[0].text);
    EXPECT_EQ(Block::Kind::Rule, doc.blocks[1].kind);
    ASSERT_EQ(Block::Kind::Row, doc.blocks[2].kind);
    const auto& cells = doc.blocks[2].cells;
    ASSERT_EQ(2u, cells.size());
    EXPECT_EQ(Align::Left, cells[0].align);
    EXPECT_EQ(Align::Right, cells[1].align);
    ASSERT_EQ(1u, cells[0].inlines.size());
    EXPECT_EQ(Inline::Kind::Link, cells[0].inlines[0].kind);
    EXPECT_EQ(std::optional<int>(32782), cells[0].inlines[0].command);
    ASSERT_EQ(1u, cells[1].inlines.size());
    EXPECT_EQ(Inline::Kind::Button, cells[1].inlines[0].kind);
    EXPECT_EQ(u"Hide", cells[1].inlines[0].text);
    // A link takes its command from `href` and its label from the text inside it; a button takes
    // them from `name` and `value`.
    EXPECT_EQ(std::optional<int>(32783), cells[1].inlines[0].command);

    const std::vector<shell::notify::Choice> choices = doc.choices();
    ASSERT_EQ(2u, choices.size());
    EXPECT_EQ(32782, choices[0].command);
    EXPECT_EQ(u"Open", choices[0].label);
    EXPECT_EQ(32783, choices[1].command);
    EXPECT_EQ(u"Hide", choices[1].label);
    // The two labels are offered as choices, so the plain text leaves them out, and the rule adds
    // nothing to it either.
    EXPECT_EQ(u"Your tea is ready.", doc.plainText());
}

TEST(NotifyDocument, WhitespaceCollapsesAcrossTagsAndEntitiesDecode)
{
    const BubbleDocument doc =
        BubbleDocument::parse(u"<p>  Tea&amp;cake\n\t<b>now</b>  <a href='cmd:7'> go </a>!<br>next <a href=x>y</a></p><p> </p>");
    // The second paragraph holds only a space and gives no block.
    ASSERT_EQ(1u, doc.blocks.size());
    // The link with a command is left out and a single space remains of the blanks around it,
    // giving "now !". The link to `x` has no command, so its text "y" stays. The `<br>` becomes
    // the newline.
    EXPECT_EQ(u"Tea&cake now !\nnext y", doc.plainText());
    const auto& inlines = doc.blocks[0].inlines;
    ASSERT_GE(inlines.size(), 3u);
    EXPECT_TRUE(inlines[1].bold);
    // The newline and tab stand before `<b>`, yet their one collapsed space opens the bold run
    // instead of ending "Tea&cake".
    EXPECT_EQ(u" now", inlines[1].text);
}

TEST(NotifyDocument, KeywordsIgnoreAsciiCaseOnly)
{
    const BubbleDocument doc = BubbleDocument::parse(
        u"<table><tr><td align=CENTER>a</td><td align=Right><input TYPE=Submit value=Go></td>"
        u"<td>c<input type=\u017fubmit value=No></td></tr></table>");
    ASSERT_EQ(1u, doc.blocks.size());
    const auto& cells = doc.blocks[0].cells;
    ASSERT_EQ(3u, cells.size());
    EXPECT_EQ(Align::Center, cells[0].align);
    EXPECT_EQ(Align::Right, cells[1].align);
    ASSERT_EQ(1u, cells[1].inlines.size());
    EXPECT_EQ(Inline::Kind::Button, cells[1].inlines[0].kind);
    // A long s folds to "s" under Unicode's rules, but not under HTML's.
    ASSERT_EQ(1u, cells[2].inlines.size());
    // The unrecognised input adds nothing to its cell. A comparison that folded the long s would
    // give a second inline here, the button "No".
    EXPECT_EQ(u"c", cells[2].inlines[0].text);
}

TEST(NotifyDocument, CommandTargets)
{
    // Everything after the prefix must be one decimal number that fits an int: a minus sign is
    // accepted, while nothing at all, a leading space or a trailing letter gives no command.
    // 99999999999 is past the int maximum of 2147483647. Unlike the HTML keywords, the prefix must
    // be in lower case.
    const struct {
        const char* target;
        std::optional<int> command;
    } cases[] = {
        {"cmd:32782", 32782}, {"cmd:-3", -3}, {"cmd:0", 0}, {"cmd:", std::nullopt}, {"cmd:12x", std::nullopt},
        {"cmd: 1", std::nullopt}, {"http://example.org", std::nullopt}, {"CMD:5", std::nullopt},
        {"cmd:99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command, shell::notify::parseCommand(c.target)) << c.target;
    }
}

TEST(NotifyDesktopTwin, EscapesMarkup)
{
    // Each ampersand of the input is escaped once. Replacing `&` after `<` would turn the new
    // "&lt;" into "&amp;lt;".
    EXPECT_EQ("1 &lt; 2 &amp;&amp; 3 &gt; 2", host::escapeNotificationMarkup("1 < 2 && 3 > 2"));
}

// Owns the three fonts and the memory DC that the layout is measured with. The style only carries
// the font handles, so they have to live until the test body is done.
class NotifyLayout : public testing::Test {
protected:
    NotifyLayout()
    {
        LOGFONTW lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        style.normal = CreateFontIndirect(&lf);
        lf.lfWeight = FW_BOLD;
        style.bold = CreateFontIndirect(&lf);
        // The same LOGFONT is used for all three fonts, so the weight is set back or the link font
        // would be bold as well as underlined.
        lf.lfWeight = FW_NORMAL;
        lf.lfUnderline = TRUE;
        style.link = CreateFontIndirect(&lf);
        style.paragraphGap = 4;
        style.buttonPadX = 8;
        style.buttonPadY = 3;
        dc = CreateCompatibleDC(nullptr);
    }
    ~NotifyLayout() override
    {
        // The DC goes before the fonts, since a GDI object should not be deleted while it is
        // selected into a DC.
        DeleteDC(dc);
        DeleteObject(style.normal);
        DeleteObject(style.bold);
        DeleteObject(style.link);
    }

    shell::notify::BubbleLayout build(const std::u16string& html, int width)
    {
        // The parsed document is a temporary that ends with this statement, so the returned layout
        // must not refer back to it.
        return shell::notify::BubbleLayout::build(BubbleDocument::parse(html), dc, style, width);
    }

    shell::notify::BodyStyle style;
    HDC dc = nullptr;
};

TEST_F(NotifyLayout, LongTextWrapsAtWordsWithinTheWidth)
{
    const int width = 120;
    const shell::notify::BubbleLayout one = build(u"<p>Steep</p>", width);
    const shell::notify::BubbleLayout many =
        build(u"<p>Steep the leaves for four minutes and then take them out of the pot</p>", width);
    ASSERT_FALSE(many.pieces().empty());
    // More than twice the height of a one-line paragraph takes at least three lines.
    EXPECT_GT(many.height(), 2 * one.height());
    std::u16string joined;
    for (const shell::notify::Piece& piece : many.pieces()) {
        EXPECT_LE(piece.rect.right, width);
        EXPECT_NE(u' ', piece.text.front());
        EXPECT_NE(u' ', piece.text.back());
        // Each line is one piece and the space at a break belongs to neither side, so joining with
        // single spaces must give back the sentence.
        joined += (joined.empty() ? u"" : u" ") + piece.text;
    }
    EXPECT_EQ(u"Steep the leaves for four minutes and then take them out of the pot", joined);
}

// Words are drawn one piece at a time, so their order on a line is the
// paragraph's: right-to-left text reads from the right, an embedded
// left-to-right phrase stays in its own order, and the pieces keep the text's order.
TEST_F(NotifyLayout, RightToLeftParagraphsPlaceTheirWordsFromTheRight)
{
    struct Case {
        std::u16string html;
        std::vector<std::u16string> leftToRight;  // the pieces' texts as they stand on the line
        std::vector<bool> rightToLeft;            // and which of them read right to left
    };
    // The first strong letter sets the paragraph's direction: the first case starts in Hebrew, so
    // "and tea" ends up on the left, while "Your" keeps the second running from the left. In the
    // third, the space before the link travels with the link's piece. The emoji has no direction
    // of its own and stays in the Hebrew piece.
    const Case cases[] = {
        {u"<p>שלום עולם and tea</p>", {u"and tea", u"שלום עולם "}, {false, true}},
        {u"<p>Your תה is ready</p>", {u"Your ", u"תה", u" is ready"}, {false, true, false}},
        {u"<p>الشاي <a href=\"cmd:5\">جاهز</a></p>", {u" جاهز", u"الشاي"}, {true, true}},
        {u"<p>שלום 🍵</p>", {u"שלום 🍵"}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.html.begin(), c.html.end()));
        // Each case must fit on one line at this width, because the sort and the edge check below
        // compare horizontal positions only.
        const shell::notify::BubbleLayout layout = build(c.html, 200);
        std::vector<shell::notify::Piece> pieces = layout.pieces();
        std::u16string logical;
        for (const shell::notify::Piece& piece : pieces) {
            logical += piece.text;
        }
        // This joins the texts in screen order, which can differ from the pieces' order, so only
        // the lengths are compared: 7 + 10 = 17 units in the first case.
        std::u16string expectedLogical;
        for (const std::u16string& text : c.leftToRight) {
            expectedLogical += text;
        }
        EXPECT_EQ(logical.size(), expectedLogical.size()) << "the pieces keep all of the text";
        std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.rect.left < b.rect.left; });
        std::vector<std::u16string> shown;
        std::vector<bool> rightToLeft;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            shown.push_back(pieces[i].text);
            rightToLeft.push_back(pieces[i].rightToLeft);
            if (i > 0) {
                EXPECT_EQ(pieces[i - 1].rect.right, pieces[i].rect.left) << "pieces side by side";
            }
        }
        EXPECT_EQ(c.leftToRight, shown);
        EXPECT_EQ(c.rightToLeft, rightToLeft);
    }
}

TEST_F(NotifyLayout, RowCellsAlignAndChoicesHitTest)
{
    const int width = 200;
    const shell::notify::BubbleLayout layout = build(kTemplate, width);
    // These point into the layout's list of pieces and are used after the loop, so that list must
    // stay in place until the test ends.
    const shell::notify::Piece* link = nullptr;
    const shell::notify::Piece* button = nullptr;
    int ruleY = -1;
    for (const shell::notify::Piece& piece : layout.pieces()) {
        if (piece.kind == shell::notify::Piece::Kind::Link) {
            link = &piece;
        } else if (piece.kind == shell::notify::Piece::Kind::Button) {
            button = &piece;
        } else if (piece.kind == shell::notify::Piece::Kind::Rule) {
            ruleY = piece.rect.top;
        }
    }
    ASSERT_NE(nullptr, link);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(0, link->rect.left);
    EXPECT_EQ(width, button->rect.right);
    EXPECT_GT(link->rect.top, ruleY);
    EXPECT_GT(ruleY, 0);
    const POINT inLink{(link->rect.left + link->rect.right) / 2, (link->rect.top + link->rect.bottom) / 2};
    // The right and bottom edges of a rect lie outside it, so `bottom - 1` is the last row that
    // still hits the button.
    const POINT inButton{button->rect.left + 1, button->rect.bottom - 1};
    // At x = 100 on the link's own row the point is inside the table but on neither piece: a
    // cell's empty space is no choice.
    const POINT between{width / 2, inLink.y};
    ASSERT_TRUE(layout.choiceAt(inLink));
    // `choiceAt` gives an index into `pieces()`, not a command, and is empty on a miss, hence the
    // ASSERT before it is dereferenced.
    EXPECT_EQ(32782, layout.pieces()[*layout.choiceAt(inLink)].command);
    ASSERT_TRUE(layout.choiceAt(inButton));
    EXPECT_EQ(32783, layout.pieces()[*layout.choiceAt(inButton)].command);
    EXPECT_FALSE(layout.choiceAt(between));
    EXPECT_FALSE(layout.choiceAt(POINT{1, 1}));  // the paragraph's text
}

}  // namespace
}  // namespace bt::test
