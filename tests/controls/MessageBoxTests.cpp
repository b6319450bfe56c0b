// MessageBoxTests.cpp: the message box answered by taps on its buttons, Enter
// (the default button) and Escape, while its owner is disabled.
#include "tests/controls/ControlHarness.h"

#include "platform/host/Device.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Opens a message box over the harness window and answers it by taps or keys, then reads the
// button id that MessageBox returned. open() posts the call, because it does not return until the
// box is answered, and answer stays at -1 until then. The buttons are found from the screen's
// pixels, so a tap lands where a button is really drawn.
class ControlsMessageBox : public ::testing::Test {
protected:
    void open(UINT type)
    {
        answer = -1;
        h.post([this, type] { answer = MessageBox(h.host(), u"Delete preset?", u"Brewtick", type); });
    }
    // The buttons, left to right: the runs of button face along the row that has the most of it
    // (a row clear of the labels).
    std::vector<RECT> buttons() const
    {
        auto& screen = host::Device::instance().screen();
        const uint32_t face = sysRgb(COLOR_BTNFACE);
        std::vector<RECT> best;
        int bestWidth = 0;
        for (int y = 0; y < screen.height(); ++y) {
            std::vector<RECT> found;
            int width = 0;
            for (int x = 0; x < screen.width(); ++x) {
                if (screen.pixel(x, y) != face) {
                    continue;
                }
                ++width;
                // A gap in the face colour starts a new run; right is exclusive, so face pixels at
                // 20 to 59 give left 20 and right 60.
                if (found.empty() || found.back().right != x) {
                    found.push_back(RECT{x, y, x + 1, y + 1});
                } else {
                    found.back().right = x + 1;
                }
            }
            // Label ink lowers a row's count, so a clear row wins; on a tie the topmost is kept.
            // No face colour on screen leaves the result empty.
            if (width > bestWidth) {
                bestWidth = width;
                best = found;
            }
        }
        return best;
    }
    void tapButton(size_t index)
    {
        const std::vector<RECT> all = buttons();
        // A fatal check leaves only this method, so the calling test goes on to its own
        // expectations.
        ASSERT_LT(index, all.size());
        h.driver.tap((all[index].left + all[index].right) / 2, all[index].top);
    }
    HWND box() const { return FindWindow(nullptr, u"Brewtick"); }

    ControlHarness h;
    int answer = -1;
};

TEST_F(ControlsMessageBox, TapsAnswerWithTheButtonTapped)
{
    open(MB_YESNO | MB_ICONQUESTION);
    ASSERT_NE(nullptr, box());
    h.screenshot("message-box");
    EXPECT_FALSE(IsWindowEnabled(h.host()));
    ASSERT_EQ(2u, buttons().size());
    tapButton(1);
    EXPECT_EQ(IDNO, answer);
    EXPECT_EQ(nullptr, box());
    EXPECT_TRUE(IsWindowEnabled(h.host()));

    open(MB_YESNO);
    tapButton(0);
    EXPECT_EQ(IDYES, answer);
}

TEST_F(ControlsMessageBox, PressOnAButtonThatEndsOutsideItDoesNotAnswer)
{
    open(MB_OKCANCEL);
    const RECT ok = buttons().at(0);
    h.driver.press((ok.left + ok.right) / 2, ok.top);
    h.driver.release(5, 5);
    EXPECT_EQ(-1, answer);
    EXPECT_NE(nullptr, box());
    // Escape still works after the abandoned press, and it closes the box before the test ends.
    h.driver.key(VK_ESCAPE);
    EXPECT_EQ(IDCANCEL, answer);
}

TEST_F(ControlsMessageBox, EnterTakesTheDefaultButtonAndEscapeTheCancellingOne)
{
    const struct {
        UINT type;
        UINT key;
        int answer;
    } cases[] = {
        {MB_OK, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, VK_RETURN, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, VK_RETURN, IDYES},
        {MB_YESNO, VK_ESCAPE, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
    };
    // open() puts answer back to -1, so the result of one round cannot pass for the next.
    for (const auto& c : cases) {
        open(c.type);
        h.driver.key(c.key);
        EXPECT_EQ(c.answer, answer) << "type " << c.type << " key " << c.key;
        EXPECT_EQ(nullptr, box());
    }
}

}  // namespace
}  // namespace bt::test
