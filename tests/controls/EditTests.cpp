// EditTests.cpp: the single-line edit driven by keys and characters — typing,
// deletion, caret keys, the selection, the length limit, surrogate pairs kept
// whole, scrolling to keep the caret in view, and the caret, selection and taps
// in right-to-left text.
#include "tests/controls/ControlHarness.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

constexpr int kId = 9;

class ControlsEdit : public ::testing::Test {
protected:
    // The tap falls inside the field, which spans 10 to 110 by 10 to 32, and gives it the focus
    // that the key presses need. The text is still empty then, so the caret can only be at 0.
    void make(DWORD style = ES_AUTOHSCROLL)
    {
        edit = h.create(WC_EDIT, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | style, {10, 10, 110, 32}, kId);
        h.driver.tap(20, 20);  // focus
    }
    std::u16string text() const
    {
        WCHAR buffer[300] = {};
        GetWindowText(edit, buffer, 300);
        return buffer;
    }
    // Passing two pointers returns both ends at full width, where the packed return value has only
    // 16 bits for each. Equal ends mean a caret with no selection.
    std::pair<DWORD, DWORD> selection() const
    {
        DWORD a = 0, b = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {a, b};
    }
    void keys(std::initializer_list<UINT> vks)
    {
        for (UINT vk : vks) {
            h.driver.key(vk);
        }
    }
    // Holds Shift around a single key, so a caret movement extends the selection instead of moving
    // alone.
    void shifted(UINT vk)
    {
        h.driver.keyDown(VK_SHIFT);
        h.driver.key(vk);
        h.driver.keyUp(VK_SHIFT);
    }

    ControlHarness h;
    HWND edit = nullptr;
};

TEST_F(ControlsEdit, TypingDeletingAndMovingTheCaret)
{
    make();
    h.driver.text(u"Green");
    EXPECT_EQ(u"Green", text());
    keys({VK_HOME, VK_DELETE});
    EXPECT_EQ(u"reen", text());
    keys({VK_END, VK_BACK});
    EXPECT_EQ(u"ree", text());
    // From the end of "ree" at 3, two steps left reach 1. The x goes in there, giving "rxee" with
    // the caret behind it at 2.
    keys({VK_LEFT, VK_LEFT});
    h.driver.text(u"x");
    EXPECT_EQ(u"rxee", text());
    EXPECT_EQ((std::pair<DWORD, DWORD>{2, 2}), selection());
    // Backspace is pressed at the very start and Delete at the very end, where neither has a
    // character to remove.
    keys({VK_HOME, VK_BACK, VK_END, VK_DELETE});
    EXPECT_EQ(u"rxee", text()) << "nothing to delete at either end";
    bool changed = false;
    for (const Notice& n : h.notices()) {
        changed = changed || (n.msg == WM_COMMAND && n.id == kId && n.code == EN_CHANGE);
    }
    EXPECT_TRUE(changed);
}

TEST_F(ControlsEdit, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    make();
    h.driver.text(u"Black");
    keys({VK_HOME});
    // Two steps from the start select "Bl", and the typed Z takes their place, leaving "Zack".
    shifted(VK_RIGHT);
    shifted(VK_RIGHT);
    EXPECT_EQ((std::pair<DWORD, DWORD>{0, 2}), selection());
    h.driver.text(u"Z");
    EXPECT_EQ(u"Zack", text());
    // An end of -1 stands for the end of the text, so this selects "ack" as 1 to 4, and Backspace
    // then leaves only the Z.
    h.run([&] { SendMessage(edit, EM_SETSEL, 1, -1); });
    EXPECT_EQ((std::pair<DWORD, DWORD>{1, 4}), selection());
    keys({VK_BACK});
    EXPECT_EQ(u"Z", text());
    h.run([&] { SetWindowText(edit, u"Assam"); });
    shifted(VK_END);
    EXPECT_EQ((std::pair<DWORD, DWORD>{0, 5}), selection()) << "WM_SETTEXT puts the caret at the start";
    keys({VK_LEFT});
    EXPECT_EQ((std::pair<DWORD, DWORD>{0, 0}), selection()) << "Left collapses to the selection's start";
}

TEST_F(ControlsEdit, LimitCutsTypingAndPairsStayWhole)
{
    make();
    // With a limit of 3 the d of "abcd" is refused, and the parent hears of it through EN_MAXTEXT.
    h.run([&] { SendMessage(edit, EM_LIMITTEXT, 3, 0); });
    h.driver.text(u"abcd");
    EXPECT_EQ(u"abc", text());
    bool maxText = false;
    for (const Notice& n : h.notices()) {
        maxText = maxText || (n.msg == WM_COMMAND && n.code == EN_MAXTEXT);
    }
    EXPECT_TRUE(maxText);

    h.run([&] {
        // A limit of 0 lifts the 3 set above and restores the control's default maximum.
        SendMessage(edit, EM_LIMITTEXT, 0, 0);
        SetWindowText(edit, u"a\U0001F375b");
    });
    // Positions count UTF-16 units: a is at 0, the pair fills 1 and 2, b is at 3 and the end is 4.
    // Left goes from 4 to 3 and then to 1, and Delete at 1 removes both halves.
    keys({VK_END, VK_LEFT});
    EXPECT_EQ((std::pair<DWORD, DWORD>{3, 3}), selection());
    keys({VK_LEFT});
    EXPECT_EQ((std::pair<DWORD, DWORD>{1, 1}), selection()) << "Left steps over the whole pair";
    keys({VK_DELETE});
    EXPECT_EQ(u"ab", text());
    h.run([&] { SetWindowText(edit, u"a\U0001F375b"); SendMessage(edit, EM_SETSEL, 2, 2); });
    EXPECT_EQ((std::pair<DWORD, DWORD>{1, 1}), selection()) << "a position inside a pair snaps before it";
}

// Width and cell height of text in the system font, the edit's own.
int textExtent(const std::u16string& text)
{
    HDC dc = GetDC(nullptr);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

int cellHeight()
{
    HDC dc = GetDC(nullptr);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

// The columns of rect with at least `rows` pixels of `colour` one above another.
std::vector<int> columnsWith(const ControlHarness& h, const RECT& rect, uint32_t colour, int rows)
{
    std::vector<int> columns;
    for (int x = rect.left; x < rect.right; ++x) {
        int run = 0;
        int longest = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            run = h.driver.pixel(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= rows) {
            columns.push_back(x);
        }
    }
    return columns;
}

TEST_F(ControlsEdit, CaretSelectionAndTapsFollowRightToLeftText)
{
    make();
    RECT r;
    GetWindowRect(edit, &r);
    const RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    const int cell = cellHeight();
    // No glyph is as tall as the cell: a column of text colour that tall is the caret.
    const auto caretAt = [&]() -> int {
        const std::vector<int> columns = columnsWith(h, inside, sysRgb(COLOR_WINDOWTEXT), cell);
        EXPECT_EQ(1u, columns.size());
        return columns.empty() ? -1 : columns.front();
    };
    struct Case {
        std::u16string text;
        bool rightToLeft;
        bool joins;  // its first letter takes another form inside the word
    };
    for (const Case& c : {Case{u"אבג", true, false}, Case{u"شاي", true, true}, Case{u"abc", false, false}}) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        h.run([&] { SetWindowText(edit, u""); });
        h.driver.text(c.text);
        EXPECT_EQ(c.text, text()) << "the buffer keeps the logical order";
        const int end = caretAt();
        keys({VK_HOME});
        const int home = caretAt();
        const int width = textExtent(c.text);
        EXPECT_EQ(width, std::abs(home - end)) << "the caret goes from one end of the text to the other";
        EXPECT_EQ(c.rightToLeft, home > end) << "the text's start is at its right in right-to-left text";

        // The arrow that points into the text steps over its first character.
        keys({static_cast<UINT>(c.rightToLeft ? VK_LEFT : VK_RIGHT)});
        EXPECT_EQ((std::pair<DWORD, DWORD>{1, 1}), selection());
        const int stepped = caretAt();
        EXPECT_LT(std::min(home, end), stepped);
        EXPECT_GT(std::max(home, end), stepped);
        if (!c.joins) {
            const int first = textExtent(c.text.substr(0, 1));
            EXPECT_EQ(c.rightToLeft ? home - first : home + first, stepped);
        }

        // A tap just inside either end puts the caret at that end.
        const int left = std::min(home, end);
        const int right = std::max(home, end);
        h.driver.tap(left + 1, (r.top + r.bottom) / 2);
        EXPECT_EQ(c.rightToLeft ? 3u : 0u, selection().first);
        h.driver.tap(right - 1, (r.top + r.bottom) / 2);
        EXPECT_EQ(c.rightToLeft ? 0u : 3u, selection().first);

        // The whole text selected: one band from end to end, the caret at the
        // text's end drawn over it in right-to-left text, beside it otherwise.
        keys({VK_HOME});
        shifted(VK_END);
        EXPECT_EQ((std::pair<DWORD, DWORD>{0, 3}), selection());
        std::vector<int> band = columnsWith(h, inside, sysRgb(COLOR_HIGHLIGHT), 1);
        ASSERT_FALSE(band.empty());
        if (c.rightToLeft) {
            EXPECT_EQ(std::vector<int>{left}, columnsWith(h, inside, sysRgb(COLOR_WINDOWTEXT), cell));
            band.insert(band.begin(), left);
        }
        EXPECT_EQ(left, band.front());
        EXPECT_EQ(right, band.back() + 1);
        EXPECT_EQ(static_cast<std::size_t>(right - left), band.size()) << "a gap in the band";
    }
}

TEST_F(ControlsEdit, AutoScrollKeepsTheCaretInView)
{
    make();
    RECT r;
    GetWindowRect(edit, &r);
    const uint32_t white = sysRgb(COLOR_WINDOW);
    // Thirty wide letters cannot fit in a field 100 pixels across, so the text has to scroll while
    // it is typed.
    h.driver.text(std::u16string(30, u'W'));
    // Unscrolled, the text would run to the right edge; scrolled, it ends at the caret, inside.
    const int last = inkColumns(RECT{r.left + 1, r.top + 2, r.right - 1, r.bottom - 2}, white).second;
    EXPECT_GT(last, r.left + 40) << "the end of the text is in view";
    EXPECT_LT(last, r.right - 10) << "the field shows the text's end, not its start";
    keys({VK_HOME});
    // A strip five pixels wide just inside the left border. Ink there means that the first letter
    // is back at the edge.
    const RECT leftEnd{r.left + 1, r.top + 2, r.left + 6, r.bottom - 2};
    EXPECT_NE(-1, inkColumns(leftEnd, white).first) << "the start is in view again";
}

}  // namespace
}  // namespace bt::test
