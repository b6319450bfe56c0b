// FramebufferTests.cpp: pixel access, resizing and PNG round trips.
#include "platform/host/Framebuffer.h"
#include "platform/host/PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using bt::host::Framebuffer;

// Checks Framebuffer and the PNG functions on tiny images with known pixels, from the white start
// through resizing to a file round trip and failed reads and writes. Files go to the folder named
// by BREWTICK_DATA_HOME, which must be set. Pixels are written through row with the framebuffer's
// mutex held, and the lock is released before the results are read back.
std::string dataPath(const char* name)
{
    return (std::filesystem::path(std::getenv("BREWTICK_DATA_HOME")) / name).string();
}

TEST(HostFramebuffer, StartsWhiteReadsZeroOutsideAndResizeClears)
{
    Framebuffer fb(4, 3);
    EXPECT_EQ(fb.pixel(3, 2), 0xFFFFFFu);
    {
        std::lock_guard lock(fb.mutex());
        fb.row(2)[3] = 0x123456;
    }
    EXPECT_EQ(fb.pixel(3, 2), 0x123456u);
    // Valid columns are 0 to 3 and rows 0 to 2; zero differs from the white fill, so an outside
    // read cannot pass for a real pixel.
    EXPECT_EQ(fb.pixel(4, 2), 0u);
    EXPECT_EQ(fb.pixel(-1, 0), 0u);
    EXPECT_EQ(fb.pixel(0, 3), 0u);

    fb.resize(3, 4);
    EXPECT_EQ(fb.width(), 3);
    EXPECT_EQ(fb.height(), 4);
    // Both shapes hold 12 pixels, so the old 0x123456 would show here if resize kept the storage
    // as it was.
    EXPECT_EQ(fb.copyPixels(), std::vector<uint32_t>(12, 0xFFFFFF));
}

TEST(HostFramebuffer, PngRoundTripKeepsEveryPixel)
{
    // Not square, so swapped axes or a wrong stride would show.
    Framebuffer fb(7, 5);
    {
        std::lock_guard lock(fb.mutex());
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                // Each channel fits its byte: red reaches 222 and green 204, while blue is masked.
                // At (5, 4) the value is 0xB9CC04, since 260 & 0xFF is 4.
                fb.row(y)[x] = static_cast<uint32_t>((x * 37) << 16 | (y * 51) << 8 | (x * y * 13 & 0xFF));
            }
        }
    }
    const std::string path = dataPath("round.png");
    std::string error;
    ASSERT_TRUE(fb.writePng(path, &error)) << error;
    const auto image = bt::host::readPngFile(path, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->pixels, fb.copyPixels());
}

TEST(HostFramebuffer, PngFailuresGiveReasons)
{
    Framebuffer fb(2, 2);
    std::string error;
    EXPECT_FALSE(fb.writePng(dataPath("no/such/folder/x.png"), &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(bt::host::readPngFile(dataPath("missing.png"), &error));
    EXPECT_FALSE(error.empty());

    const std::string junk = dataPath("junk.png");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(junk) << "not a picture";
    error.clear();
    EXPECT_FALSE(bt::host::readPngFile(junk, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
