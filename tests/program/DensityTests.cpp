// DensityTests.cpp: the logical-to-device scaling, and measuring the screen only once.
#include "app/ScreenDensity.h"

#include "platform/host/Device.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ScaleCase {
    int dpiX, dpiY;
    int logical;
    int expectedX, expectedY;
};

TEST(ProgramDensity, ScalesLogicalPixelsRoundingHalvesUp)
{
    const ScaleCase cases[] = {
        {96, 96, 0, 0, 0},       {96, 96, 1, 1, 1},        {96, 96, 118, 118, 118},
        {192, 192, 12, 24, 24},  {192, 192, 1, 2, 2},      {192, 192, 118, 236, 236},
        {131, 131, 12, 16, 16},  {131, 131, 118, 161, 161}, {128, 128, 25, 33, 33},
        // 0.5 rounds up: 1 * 144 / 96 = 1.5.
        {144, 144, 1, 2, 2},
        // Each axis uses its own density.
        {96, 192, 10, 10, 20},   {192, 96, 10, 20, 10},
        // Negative lengths truncate toward zero: (-1 * 96 + 48) / 96 == 0.
        {96, 96, -1, 0, 0},      {192, 192, -3, -5, -5},
    };
    for (const ScaleCase& c : cases) {
        dpiX = c.dpiX;
        dpiY = c.dpiY;
        EXPECT_EQ(c.expectedX, ScaleX(c.logical)) << "ScaleX(" << c.logical << ") at " << c.dpiX << " dpi";
        EXPECT_EQ(c.expectedY, ScaleY(c.logical)) << "ScaleY(" << c.logical << ") at " << c.dpiY << " dpi";
    }
}

TEST(ProgramDensity, MeasuresTheScreenOnce)
{
    bt::host::Profile profile;
    profile.dpi = 131;
    profile.screenWidth = 328;
    profile.screenHeight = 437;
    bt::host::Device::install(std::make_unique<bt::host::Host>(), profile);

    ASSERT_EQ(0, dpiX);
    InitScreenDensity();
    EXPECT_EQ(131, dpiX);
    EXPECT_EQ(131, dpiY);

    // Once measured, a second call must keep what every window was laid out with.
    dpiX = 120;
    dpiY = 144;
    InitScreenDensity();
    EXPECT_EQ(120, dpiX);
    EXPECT_EQ(144, dpiY);
}

}  // namespace
