// PngFile.h: 0x00RRGGBB images to and from PNG files (libpng).
//
// The framebuffer writes screenshots through it; golden-image tests read
// their references back with readPngFile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bt::host {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row-major, 0x00RRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Writes an 8-bit RGB PNG. False, with a reason in *error when given, on any failure.
bool writePngFile(const std::string& path, const Image& image, std::string* error = nullptr);

// Reads any PNG libpng understands (palette, grey, alpha and 16-bit are
// converted; alpha is dropped). Empty, with a reason, on failure.
std::optional<Image> readPngFile(const std::string& path, std::string* error = nullptr);

}  // namespace bt::host
