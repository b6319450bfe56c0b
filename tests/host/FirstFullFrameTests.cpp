// FirstFullFrameTests.cpp: when the presents since start first cover the screen.
#include "platform/host/sdl/FirstFullFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bt::host::PixelRect;
using bt::host::sdl::FirstFullFrame;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

TEST(HostSdlFirstFullFrame, CompletesWithThePresentThatCoversTheLastPixel)
{
    struct Case {
        const char* name;
        std::vector<PixelRect> presents;
        int completing;  // index of the present that completes the frame; -1: none does
    };
    const Case cases[] = {
        {"one whole screen", {{0, 0, kWidth, kHeight}}, 0},
        // The bars' bounding box is the screen, but the work area between them is not sent yet.
        {"bars, then the work area",
         {{0, 294, kWidth, 320}, {0, 0, kWidth, 26}, {12, 40, 82, 54}, {0, 26, kWidth, 294}, {5, 5, 9, 9}}, 3},
        {"a one-pixel hole stays open", {{0, 0, kWidth, 100}, {0, 100, 120, kHeight}, {121, 100, kWidth, kHeight}}, -1},
        {"overlapping halves", {{0, 0, 130, kHeight}, {110, 0, kWidth, kHeight}}, 1},
        {"beyond the screen counts for its part on it", {{-10, -10, kWidth + 10, 200}, {0, 200, kWidth, kHeight + 50}}, 1},
        {"empty rectangles cover nothing", {{0, 0, 0, kHeight}, {0, 0, kWidth, 0}}, -1},
    };
    for (const Case& c : cases) {
        FirstFullFrame frame;
        for (int i = 0; i < static_cast<int>(c.presents.size()); ++i) {
            EXPECT_EQ(frame.presented(c.presents[i], kWidth, kHeight), i == c.completing) << c.name << ", present " << i;
        }
        if (c.completing >= 0) {
            EXPECT_FALSE(frame.presented({0, 0, kWidth, kHeight}, kWidth, kHeight)) << c.name << ": a second time";
        }
    }
}

TEST(HostSdlFirstFullFrame, AProgramStillDrawingPiecemealCountsAsStartedAtLast)
{
    FirstFullFrame frame;
    int presents = 0;
    while (!frame.presented({0, 0, 10, 10}, kWidth, kHeight)) {
        ASSERT_LT(++presents, 1000) << "never counted as shown";
    }
    EXPECT_GT(presents, 1);
}

}  // namespace
