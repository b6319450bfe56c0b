// Golden.cpp: exact comparison below the title bar, with a readable first difference
// and the screen and a difference image written beside the reference.
#include "tests/support/Golden.h"

#include "platform/host/Device.h"
#include "platform/host/PngFile.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bt::test {

namespace {

// Copies the device screen, then either saves the copy as the reference or checks it against the
// reference: the file must read, the sizes must agree, and only then are pixels compared. One pass
// over the pixels yields the count, the first position and the marked image, and the failure
// message and the written files draw on these. Earlier result images are deleted before anything
// else, in update mode too.
host::Image screenImage()
{
    host::Framebuffer& screen = host::Device::instance().screen();
    host::Image image;
    // Held until the function returns, so the size and the rows are read under one lock.
    std::lock_guard lock(screen.mutex());
    image.width = screen.width();
    image.height = screen.height();
    for (int y = 0; y < image.height; y++) {
        image.pixels.insert(image.pixels.end(), screen.row(y), screen.row(y) + image.width);
    }
    return image;
}

// The work area starts right under the title bar, so its top is the first row to compare.
int titleBarBottom()
{
    RECT work = {};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work.top;
}

// The first position stays at -1, -1 when nothing differs, so it may be used as an index only when
// `differing` is above zero.
struct Comparison {
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    host::Image difference;  // the reference faded towards white, differing pixels magenta
};

// Compares rows [top, bottom); rows outside them are left faded and uncounted.
Comparison compare(const host::Image& expected, const host::Image& actual, int top, int bottom)
{
    constexpr uint32_t kDiffering = 0xFF00FF;
    Comparison result;
    // Starting from a copy gives the image its size. Both images must have the same dimensions,
    // because one index and one loop serve them both.
    result.difference = expected;
    for (int y = 0; y < actual.height; y++) {
        for (int x = 0; x < actual.width; x++) {
            uint32_t& out = result.difference.pixels[static_cast<std::size_t>(y) * actual.width + x];
            const uint32_t reference = expected.at(x, y);
            const bool compared = y >= top && y < bottom;
            if (compared && actual.at(x, y) != reference) {
                // Rows are scanned from the top and each from the left, so the first hit is the
                // topmost difference, and the leftmost one in its row.
                if (result.differing++ == 0) {
                    result.firstX = x;
                    result.firstY = y;
                }
                out = kDiffering;
                continue;
            }
            // A quarter of the reference over white keeps the layout readable under the marks.
            uint32_t faded = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t channel = (reference >> shift) & 0xFF;
                // Works on the distance from white, one channel at a time: 0x00 becomes 0xFF - 255
                // / 4 = 0xC0, 0x80 becomes 0xE0, and 0xFF stays 0xFF.
                faded |= (0xFF - (0xFF - channel) / 4) << shift;
            }
            out = faded;
        }
    }
    return result;
}

}  // namespace

testing::AssertionResult screenMatchesGolden(const std::string& goldenDir, const std::string& name, int rowsBelow)
{
    const std::string path = goldenDir + "/" + name + ".png";
    const std::string actualPath = goldenDir + "/" + name + ".actual.png";
    const std::string diffPath = goldenDir + "/" + name + ".diff.png";
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove(actualPath, ignored);
    std::filesystem::remove(diffPath, ignored);

    const host::Image actual = screenImage();
    const char* update = std::getenv("BREWTICK_UPDATE_GOLDEN");
    // Only the exact value "1" switches to rewriting; the reference is then replaced without being
    // read or compared.
    if (update != nullptr && std::string(update) == "1") {
        std::string error;
        if (!host::writePngFile(path, actual, &error)) {
            return testing::AssertionFailure() << "cannot write " << path << ": " << error;
        }
        return testing::AssertionSuccess() << "rewrote " << path;
    }

    std::string error;
    const auto expected = host::readPngFile(path, &error);
    if (!expected) {
        host::writePngFile(actualPath, actual);
        return testing::AssertionFailure() << "no reference " << path << " (" << error << "); the screen is in "
                                           << actualPath << ": look at it, then run with BREWTICK_UPDATE_GOLDEN=1";
    }
    // This check must come before compare(), which walks the screen's dimensions and would index
    // outside a smaller reference.
    if (expected->width != actual.width || expected->height != actual.height) {
        host::writePngFile(actualPath, actual);
        return testing::AssertionFailure() << name << ": screen " << actual.width << " x " << actual.height
                                           << ", reference " << expected->width << " x " << expected->height
                                           << "; screen in " << actualPath;
    }
    // The lower bound is exclusive: on a screen 320 rows high with rowsBelow 26, the last row
    // compared is 293.
    const Comparison comparison = compare(*expected, actual, titleBarBottom(), actual.height - rowsBelow);
    if (comparison.differing == 0) {
        return testing::AssertionSuccess();
    }
    host::writePngFile(actualPath, actual);
    host::writePngFile(diffPath, comparison.difference);
    char first[96];
    // The count is above zero here, so the first position is a real pixel in both images.
    std::snprintf(first, sizeof(first), "first at (%d, %d): 0x%06X, reference 0x%06X", comparison.firstX,
                  comparison.firstY, actual.at(comparison.firstX, comparison.firstY),
                  expected->at(comparison.firstX, comparison.firstY));
    return testing::AssertionFailure() << name << ": " << comparison.differing << " pixels differ, " << first
                                       << "; screen in " << actualPath << ", differences in " << diffPath;
}

}  // namespace bt::test
