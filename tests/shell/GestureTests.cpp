// GestureTests.cpp: tap versus hold on a label that asks the shell, as the
// program's colour label does: what the label gets back, what its parent is
// told, the ring while the stylus is held, and the lift or move handed on.
#include "tests/shell/ShellFixture.h"

#include "platform/host/Device.h"

#include <aygshell.h>

#include <gtest/gtest.h>

#include <mutex>

namespace bt::test {
namespace {

// Drives a simulated stylus over a label whose button-down handler calls SHRecognizeGesture, then
// checks the result, the parent's notification, the screen and the messages the label received.
// The fixture builds both windows, and their handlers append to lists that the test body reads
// under a mutex. Each gesture is a press, some advances of time and a release, with waits
// expressed as parts of the device's hold time. The last test calls the function directly with bad
// arguments.
constexpr uint32_t kDotColour = 0x0000A0;

// Construction leaves an idle label, an empty message record and a stylus position ready for use.
class ShellGesture : public ShellTest, public ::testing::Test {
protected:
    ShellGesture()
    {
        // Read from the device profile, so the tests follow a changed hold time.
        hold = host::Device::instance().profile().holdTimeMs;
        parent = createProgramWindow("parent", u"Brewtick");
        label = ui.call([&] { return rec.create("label", WS_CHILD | WS_VISIBLE, {20, 40, 140, 80}, parent, 7); });
        rec.answer(label, WM_LBUTTONDOWN, [this](HWND hwnd, UINT, WPARAM, LPARAM lParam) {
            SHRGINFO info;
            // The record's 32-bit size: 4 for the size field, 4 for the handle, 8 for the point
            // and 4 for the flags. sizeof would give more where handles are wider.
            info.cbSize = 20;
            info.hwndClient = hwnd;
            info.ptDown = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            info.dwFlags = SHRG_NOTIFYPARENT;
            const DWORD result = SHRecognizeGesture(&info);
            // Taken only after the call returns. The call lasts as long as the stylus is watched,
            // and the parent's handler needs the same mutex, so locking earlier would block both
            // that handler and a test reading the results mid-press.
            std::lock_guard lock(mutex);
            results.push_back(result);
            return LRESULT{0};
        });
        rec.answer(parent, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) {
            const auto* nm = reinterpret_cast<const NMRGINFO*>(lParam);
            std::lock_guard lock(mutex);
            // Code, sender and control id must all match; any other notification is kept as
            // "other", so it fails a comparison instead of being lost.
            notes.push_back(nm->hdr.code == NM_RECOGNIZEGESTURE && nm->hdr.hwndFrom == label && nm->hdr.idFrom == 7
                                ? "hold at " + std::to_string(nm->ptAction.x) + "," + std::to_string(nm->ptAction.y)
                                : "other");
            return LRESULT{0};
        });
        POINT p{30, 20};  // in the label
        // The driver takes screen positions while the messages carry client ones, so pressing at
        // this point reads 30,20 in the label.
        ClientToScreen(label, &p);
        at = p;
        driver.settle();
        // Drops the messages from creating the windows, after settle() has let them finish.
        rec.clear();
    }

    std::vector<DWORD> gestureResults()
    {
        std::lock_guard lock(mutex);
        return results;
    }
    std::vector<std::string> parentNotes()
    {
        std::lock_guard lock(mutex);
        return notes;
    }
    // Keeps only the label's three stylus messages, in order of arrival, so that unrelated traffic
    // cannot disturb the expected sequences.
    std::vector<std::string> stylusAtLabel() const
    {
        std::vector<std::string> out;
        for (const Recorded& e : rec.entries()) {
            if (e.window == "label" && (e.msg == WM_LBUTTONDOWN || e.msg == WM_MOUSEMOVE || e.msg == WM_LBUTTONUP)) {
                out.push_back(messageName(e.msg) + " " + std::to_string(GET_X_LPARAM(e.lParam)) + "," +
                              std::to_string(GET_Y_LPARAM(e.lParam)));
            }
        }
        return out;
    }

    uint32_t hold = 0;
    HWND parent = nullptr;
    HWND label = nullptr;
    POINT at{};
    // Guards results and notes.
    std::mutex mutex;
    std::vector<DWORD> results;
    std::vector<std::string> notes;
};

TEST_F(ShellGesture, ReleaseBeforeTheHoldTimeIsATapThatStillReachesTheLabel)
{
    driver.press(at.x, at.y);
    // One millisecond short of a hold, the last moment at which the gesture is undecided.
    driver.advance(hold - 1);
    EXPECT_TRUE(gestureResults().empty());  // still watching
    driver.release(at.x, at.y);
    EXPECT_EQ(std::vector<DWORD>{0}, gestureResults());
    EXPECT_TRUE(parentNotes().empty());
    // The recognizer watched for the lift, yet the label must still receive it, exactly once.
    EXPECT_SEQUENCE((std::vector<std::string>{"WM_LBUTTONDOWN 30,20", "WM_LBUTTONUP 30,20"}), stylusAtLabel());
}

TEST_F(ShellGesture, HoldShowsTheRingThenNotifiesTheParent)
{
    // Reaches scale(20) each way, enough to enclose the dot checked at scale(14).
    const RECT ringArea{at.x - scale(20), at.y - scale(20), at.x + scale(20), at.y + scale(20)};
    const std::vector<uint32_t> before = pixels(ringArea);
    driver.press(at.x, at.y);
    // The three advances reach one quarter, three quarters and the full hold time. With 1000 they
    // are 250, 500 and 250; a hold time not divisible by four would round down and end short.
    driver.advance(hold / 4);
    EXPECT_EQ(before, pixels(ringArea));  // a short press shows nothing yet
    driver.advance(hold / 2);
    EXPECT_EQ(kDotColour, driver.pixel(at.x, at.y - scale(14)));  // the first dot, straight above
    EXPECT_TRUE(gestureResults().empty());
    driver.advance(hold / 4);
    EXPECT_EQ(std::vector<DWORD>{GN_CONTEXTMENU}, gestureResults());
    EXPECT_EQ(std::vector<std::string>{"hold at 30,20"}, parentNotes());
    EXPECT_EQ(before, pixels(ringArea));  // the ring is gone again
    // Lifts the stylus so the press does not outlast the test.
    driver.release(at.x, at.y);
}

TEST_F(ShellGesture, MovingAwayCancelsAndTheMoveReachesTheLabelSmallMovesDoNot)
{
    // A wobble within a few pixels is still a hold; a real move is not.
    driver.press(at.x, at.y);
    driver.drag(at.x + 2, at.y - 2);
    driver.advance(hold);
    EXPECT_EQ(std::vector<DWORD>{GN_CONTEXTMENU}, gestureResults());
    driver.release(at.x + 2, at.y - 2);
    // Clears only the recorded messages. The result and note of the first gesture remain, which is
    // why the checks below expect two results but one note.
    rec.clear();

    driver.press(at.x, at.y);
    driver.advance(hold / 2);
    // Made halfway through the hold, so the move and not the elapsed time decides. The full wait
    // that follows shows that no late hold is reported.
    driver.drag(at.x + scale(12), at.y);
    driver.advance(hold);
    driver.release(at.x + scale(12), at.y);
    EXPECT_EQ((std::vector<DWORD>{GN_CONTEXTMENU, 0}), gestureResults());
    EXPECT_EQ(1u, parentNotes().size());
    // Client coordinates again: the press was at x = 30, so the move and the lift are both at 30 +
    // scale(12).
    const std::string moved = std::to_string(30 + scale(12)) + ",20";
    EXPECT_SEQUENCE((std::vector<std::string>{"WM_LBUTTONDOWN 30,20", "WM_MOUSEMOVE " + moved,
                                              "WM_LBUTTONUP " + moved}),
                    stylusAtLabel());
}

TEST_F(ShellGesture, RecordSizeAndClientAreChecked)
{
    SHRGINFO info{};
    // Any size but 20 is refused, here with a valid client so that the size alone is at fault.
    info.cbSize = 24;
    info.hwndClient = label;
    EXPECT_EQ(0u, SHRecognizeGesture(&info));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    info.cbSize = 20;
    // The size is now right, so the call gets as far as the client and fails with a different
    // code.
    info.hwndClient = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(0u, SHRecognizeGesture(&info));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
    EXPECT_EQ(0u, SHRecognizeGesture(nullptr));
}

}  // namespace
}  // namespace bt::test
