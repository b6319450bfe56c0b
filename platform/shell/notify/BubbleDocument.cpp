// BubbleDocument.cpp: walking gumbo's tree into blocks and inlines.
#include "platform/shell/notify/BubbleDocument.h"

#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"

#include <gumbo.h>

#include <charconv>
#include <memory>

namespace bt::shell::notify {

namespace {

// Turns HTML into a flat list of blocks in one walk over the parsed tree, then reads plain text
// and choices back from that list. Builder decides which elements begin or end a block, and
// InlineCollector joins runs of the same style and collapses whitespace. Bold and the enclosing
// link's command travel down the recursion as arguments, so leaving an element restores them by
// itself. An open paragraph's collector writes straight into the last block, so it has to be
// closed before another block is appended.
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

const char* attribute(const GumboElement& element, const char* name)
{
    const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
    return found != nullptr ? found->value : nullptr;
}

// Attribute keywords match without regard to ASCII case, as HTML has it.
bool isKeyword(const char* value, std::string_view keyword)
{
    return value != nullptr && text::equalIgnoringAsciiCase(value, keyword);
}

// Collects inline content; whitespace collapses across element boundaries.
class InlineCollector {
public:
    explicit InlineCollector(std::vector<Inline>& out) : m_out(out) {}

    void text(std::u16string_view raw, bool bold, std::optional<int> command, Inline::Kind kind)
    {
        for (char16_t c : raw) {
            if (isSpace(c)) {
                // Whitespace is only noted here and written as one space once a visible character
                // follows, so it vanishes at the start and end. "a <b> b</b>" gives the runs "a"
                // and " b": the space joins the run after it.
                m_pendingSpace = true;
                continue;
            }
            Inline& run = current(bold, command, kind);
            if (m_pendingSpace && m_sawText) {
                run.text.push_back(u' ');
            }
            m_pendingSpace = false;
            m_sawText = true;
            run.text.push_back(c);
        }
    }

    void atom(Inline item)
    {
        if (m_pendingSpace && m_sawText) {
            // The space before a button or break goes into a plain run, so it never lengthens a
            // link in front of it.
            current(false, std::nullopt, Inline::Kind::Text).text.push_back(u' ');
        }
        // After a break the line starts afresh and whitespace is dropped. After a button a space
        // is owed to whatever follows, even if the markup has none.
        m_pendingSpace = item.kind != Inline::Kind::Break;
        m_sawText = item.kind != Inline::Kind::Break;
        m_out.push_back(std::move(item));
    }

private:
    // Returns the last run if its kind, weight and command all match, and otherwise appends a new
    // one. The reference holds only until the next append to the vector.
    Inline& current(bool bold, std::optional<int> command, Inline::Kind kind)
    {
        if (m_out.empty() || m_out.back().kind != kind || m_out.back().bold != bold ||
            m_out.back().command != command || kind == Inline::Kind::Button) {
            m_out.push_back(Inline{kind, {}, bold, command});
        }
        return m_out.back();
    }

    std::vector<Inline>& m_out;
    bool m_pendingSpace = false;
    bool m_sawText = false;
};

// Has at most one open paragraph: m_collector is set exactly while the last block is a paragraph
// still taking content.
class Builder {
public:
    explicit Builder(BubbleDocument& document) : m_document(document) {}

    void block(const GumboNode& node)
    {
        if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE) {
            inlineNode(node, paragraph(), false, std::nullopt);
            return;
        }
        if (node.type != GUMBO_NODE_ELEMENT) {
            return;
        }
        const GumboElement& element = node.v.element;
        switch (element.tag) {
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
            return;
        case GUMBO_TAG_HR:
            endParagraph();
            m_document.blocks.push_back(Block{Block::Kind::Rule});
            return;
        case GUMBO_TAG_TR:
            endParagraph();
            row(element);
            return;
        case GUMBO_TAG_P:
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_TBODY:
        case GUMBO_TAG_THEAD:
        case GUMBO_TAG_TFOOT:
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
            // Closing on both sides keeps the element's text apart from its neighbours:
            // "<div>a<p>b</p>c</div>" gives three paragraphs.
            endParagraph();
            children(element);
            endParagraph();
            return;
        case GUMBO_TAG_HTML:
        case GUMBO_TAG_BODY:
        case GUMBO_TAG_FORM:
            // These containers do not end a paragraph, so text before and inside a form can share
            // one.
            children(element);
            return;
        default:
            inlineNode(node, paragraph(), false, std::nullopt);
            return;
        }
    }

    void endParagraph()
    {
        // Whitespace between tags opens a paragraph but adds no inline. Dropping it here keeps
        // such markup from showing up as an empty block with its own gap.
        if (m_collector && m_document.blocks.back().inlines.empty()) {
            m_document.blocks.pop_back();
        }
        m_collector.reset();
    }

private:
    void children(const GumboElement& element)
    {
        for (unsigned i = 0; i < element.children.length; ++i) {
            block(*static_cast<const GumboNode*>(element.children.data[i]));
        }
    }

    InlineCollector& paragraph()
    {
        if (!m_collector) {
            m_document.blocks.push_back(Block{Block::Kind::Paragraph});
            // The collector refers to the inlines inside the vector's last element. Appending to
            // blocks could move that element, which is why a rule or row calls endParagraph first.
            m_collector = std::make_unique<InlineCollector>(m_document.blocks.back().inlines);
        }
        return *m_collector;
    }

    // Each cell has its own collector, so pending whitespace does not pass from one cell to the
    // next. An empty cell is kept to hold its column, but a row with no cells adds no block.
    void row(const GumboElement& tr)
    {
        Block block{Block::Kind::Row};
        for (unsigned i = 0; i < tr.children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(tr.children.data[i]);
            if (child->type != GUMBO_NODE_ELEMENT ||
                (child->v.element.tag != GUMBO_TAG_TD && child->v.element.tag != GUMBO_TAG_TH)) {
                continue;
            }
            Cell cell;
            const char* align = attribute(child->v.element, "align");
            // A missing attribute or any other keyword falls through to Left.
            cell.align = isKeyword(align, "right")    ? Align::Right
                         : isKeyword(align, "center") ? Align::Center
                                                      : Align::Left;
            InlineCollector collector(cell.inlines);
            inlineChildren(child->v.element, collector, child->v.element.tag == GUMBO_TAG_TH, std::nullopt);
            block.cells.push_back(std::move(cell));
        }
        if (!block.cells.empty()) {
            m_document.blocks.push_back(std::move(block));
        }
    }

    void inlineChildren(const GumboElement& element, InlineCollector& out, bool bold, std::optional<int> link)
    {
        for (unsigned i = 0; i < element.children.length; ++i) {
            inlineNode(*static_cast<const GumboNode*>(element.children.data[i]), out, bold, link);
        }
    }

    void inlineNode(const GumboNode& node, InlineCollector& out, bool bold, std::optional<int> link)
    {
        if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE) {
            // Only a link with a valid command yields Link runs; the text of other anchors becomes
            // ordinary text.
            out.text(text::utf16FromUtf8(node.v.text.text), bold, link,
                     link ? Inline::Kind::Link : Inline::Kind::Text);
            return;
        }
        if (node.type != GUMBO_NODE_ELEMENT) {
            return;
        }
        const GumboElement& element = node.v.element;
        switch (element.tag) {
        case GUMBO_TAG_BR:
            out.atom(Inline{Inline::Kind::Break});
            return;
        case GUMBO_TAG_INPUT: {
            const char* type = attribute(element, "type");
            if (isKeyword(type, "button") || isKeyword(type, "submit")) {
                const char* value = attribute(element, "value");
                const char* name = attribute(element, "name");
                // Without a usable name the button is still kept, but with no command, so
                // choices() leaves it out.
                out.atom(Inline{Inline::Kind::Button, text::utf16FromUtf8(value != nullptr ? value : ""), false,
                                name != nullptr ? parseCommand(name) : std::nullopt});
            }
            return;
        }
        case GUMBO_TAG_A: {
            const char* href = attribute(element, "href");
            inlineChildren(element, out, bold, href != nullptr ? parseCommand(href) : std::nullopt);
            return;
        }
        case GUMBO_TAG_B:
        case GUMBO_TAG_STRONG:
            inlineChildren(element, out, true, link);
            return;
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
            return;
        default:
            inlineChildren(element, out, bold, link);
            return;
        }
    }

    BubbleDocument& m_document;
    std::unique_ptr<InlineCollector> m_collector;
};

void appendInlineText(std::u16string& out, const std::vector<Inline>& inlines)
{
    for (const Inline& item : inlines) {
        if (item.kind == Inline::Kind::Break) {
            out.push_back(u'\n');
        } else if (item.kind == Inline::Kind::Text || (item.kind == Inline::Kind::Link && !item.command)) {
            out += item.text;
        }
    }
}

}  // namespace

std::optional<int> parseCommand(const std::string& target)
{
    constexpr std::string_view kScheme = "cmd:";
    // The size test refuses a bare "cmd:" with no number; the prefix itself is case-sensitive.
    if (target.size() <= kScheme.size() || target.compare(0, kScheme.size(), kScheme) != 0) {
        return std::nullopt;
    }
    int value = 0;
    const char* first = target.data() + kScheme.size();
    const char* last = target.data() + target.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "cmd:12x" ends short of last and
    // is refused. A number too large for int sets the error, and a leading plus is not accepted,
    // while "cmd:-3" gives -3.
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    return value;
}

BubbleDocument BubbleDocument::parse(const std::u16string& html)
{
    const std::string utf8 = text::utf8FromUtf16(html);
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size());
    BubbleDocument document;
    Builder builder(document);
    builder.block(*output->root);
    // The walk can leave a paragraph open; if it holds only whitespace it must still be removed.
    builder.endParagraph();
    // By now the text has been converted into the document's own strings, so nothing in it points
    // into the tree.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return document;
}

std::u16string BubbleDocument::plainText() const
{
    std::u16string out;
    for (const Block& block : blocks) {
        std::u16string line;
        if (block.kind == Block::Kind::Paragraph) {
            appendInlineText(line, block.inlines);
        }
        // Only rows have cells, so this loop does nothing for the other kinds. Cells are joined by
        // one space, and cells without text add none.
        for (const Cell& cell : block.cells) {
            std::u16string text;
            appendInlineText(text, cell.inlines);
            if (!line.empty() && !text.empty()) {
                line.push_back(u' ');
            }
            line += text;
        }
        // Rules, and blocks holding only choices, leave no blank line behind.
        if (line.empty()) {
            continue;
        }
        if (!out.empty()) {
            out.push_back(u'\n');
        }
        out += line;
    }
    return out;
}

std::vector<Choice> BubbleDocument::choices() const
{
    std::vector<Choice> out;
    auto collect = [&out](const std::vector<Inline>& inlines) {
        for (const Inline& item : inlines) {
            if (item.command && (item.kind == Inline::Kind::Link || item.kind == Inline::Kind::Button)) {
                // "<a href='cmd:1'>Ye<b>s</b></a>" is stored as two link runs with command 1;
                // joining them gives one choice labelled "Yes".
                if (!out.empty() && item.kind == Inline::Kind::Link && out.back().command == *item.command) {
                    out.back().label += item.text;  // one link split by bold runs
                    continue;
                }
                out.push_back(Choice{*item.command, item.text});
            }
        }
    };
    for (const Block& block : blocks) {
        collect(block.inlines);
        for (const Cell& cell : block.cells) {
            collect(cell.inlines);
        }
    }
    return out;
}

}  // namespace bt::shell::notify
