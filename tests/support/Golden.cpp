// Golden.cpp: exact comparison below the title bar, with a readable first difference.
#include "tests/support/Golden.h"

#include "platform/host/Device.h"
#include "platform/host/PngFile.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bt::test {

namespace {

host::Image screenImage()
{
    host::Framebuffer& screen = host::Device::instance().screen();
    host::Image image;
    std::lock_guard lock(screen.mutex());
    image.width = screen.width();
    image.height = screen.height();
    for (int y = 0; y < image.height; y++) {
        image.pixels.insert(image.pixels.end(), screen.row(y), screen.row(y) + image.width);
    }
    return image;
}

int titleBarBottom()
{
    RECT work = {};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work.top;
}

}  // namespace

testing::AssertionResult screenMatchesGolden(const std::string& goldenDir, const std::string& name, int rowsBelow)
{
    const std::string path = goldenDir + "/" + name + ".png";
    const host::Image actual = screenImage();
    const char* update = std::getenv("BREWTICK_UPDATE_GOLDEN");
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
        return testing::AssertionFailure() << "no reference " << path << " (" << error
                                           << "); run with BREWTICK_UPDATE_GOLDEN=1 and look at it";
    }
    if (expected->width != actual.width || expected->height != actual.height) {
        return testing::AssertionFailure() << name << ": screen " << actual.width << " x " << actual.height
                                           << ", reference " << expected->width << " x " << expected->height;
    }
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = titleBarBottom(); y < actual.height - rowsBelow; y++) {
        for (int x = 0; x < actual.width; x++) {
            if (actual.at(x, y) != expected->at(x, y)) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    const std::string actualPath = (std::filesystem::current_path() / (name + ".actual.png")).string();
    host::writePngFile(actualPath, actual);
    char first[96];
    std::snprintf(first, sizeof(first), "first at (%d, %d): 0x%06X, reference 0x%06X", firstX, firstY,
                  actual.at(firstX, firstY), expected->at(firstX, firstY));
    return testing::AssertionFailure() << name << ": " << differing << " pixels differ, " << first << "; screen in "
                                       << actualPath;
}

}  // namespace bt::test
