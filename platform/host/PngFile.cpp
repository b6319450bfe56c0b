// PngFile.cpp: PNG reading and writing through libpng's simplified interface.
#include "platform/host/PngFile.h"

#include <png.h>

#include <cstring>

namespace bt::host {

namespace {

// Converts between packed 0x00RRGGBB pixels and the three-byte RGB rows libpng's simplified
// interface handles. Writing unpacks the pixels into a temporary buffer and reading packs them
// back from one. A failure leaves its reason through setError, and png_image_free follows wherever
// libpng reported it.
void setError(std::string* error, const std::string& reason)
{
    if (error != nullptr) {
        *error = reason;
    }
}

}  // namespace

bool writePngFile(const std::string& path, const Image& image, std::string* error)
{
    // The sign tests come first, so no negative size reaches the unsigned casts. The count must
    // match because libpng reads width * height * 3 bytes from rgb: a 2x2 image needs 4 pixels and
    // gives 12 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        setError(error, "image has no pixels or a wrong pixel count");
        return false;
    }
    std::vector<png_byte> rgb(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t p = image.pixels[i];
        // Each cast keeps the low eight bits, so 0x00123456 becomes 0x12, 0x34, 0x56 and the top
        // byte is dropped.
        rgb[i * 3] = static_cast<png_byte>(p >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(p >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(p);
    }
    png_image png;
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        setError(error, path + ": " + png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

std::optional<Image> readPngFile(const std::string& path, std::string* error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        setError(error, path + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // Set after the header is read and before PNG_IMAGE_SIZE, which computes the buffer size from
    // it; it also makes finish_read convert other layouts to RGB.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    // Composite any transparency onto white, as the screen would show it.
    png_color white{255, 255, 255};
    if (png_image_finish_read(&png, &white, rgb.data(), 0, nullptr) == 0) {
        setError(error, path + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = (static_cast<uint32_t>(rgb[i * 3]) << 16) |
                          (static_cast<uint32_t>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    }
    return image;
}

}  // namespace bt::host
