// IconToPng.cpp: the build's tool that turns one image of an icon group in
// the compiled resources into the PNG the desktop shows for the program.
//
//   brewtick_icon_png <brewtick.res> <group id> <size> <out.png>
//
// The image must be the group's 32-bit one of exactly that size: the desktop
// icon is the program's own picture, never a rescaled or guessed one.
#include "platform/resources/IconGroup.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "brewtick_icon_png: %s\n", message.c_str());
    return 1;
}

// 32-bit icon rows are stored bottom-up as B, G, R, A; an image whose alpha
// is all zero is an old-style one whose AND mask says what is transparent.
std::vector<png_byte> rgbaRows(const bt::res::IconImage& icon)
{
    const auto at = [&](size_t i) { return std::to_integer<png_byte>(icon.colorBits[i]); };
    bool anyAlpha = false;
    for (size_t i = 3; i < static_cast<size_t>(icon.width) * icon.height * 4; i += 4) {
        anyAlpha = anyAlpha || at(i) != 0;
    }
    const size_t maskStride = ((static_cast<size_t>(icon.width) + 31) / 32) * 4;
    std::vector<png_byte> out;
    for (int y = icon.height - 1; y >= 0; --y) {
        for (int x = 0; x < icon.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * icon.width + x) * 4;
            const auto maskByte = std::to_integer<png_byte>(icon.maskBits[static_cast<size_t>(y) * maskStride + x / 8]);
            const bool masked = (maskByte & (0x80 >> (x % 8))) != 0;
            out.insert(out.end(), {at(i + 2), at(i + 1), at(i),
                                   anyAlpha ? at(i + 3) : static_cast<png_byte>(masked ? 0 : 255)});
        }
    }
    return out;
}

bool writePng(const std::string& path, int width, int height, std::vector<png_byte>& rgba)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_bytep> rows;
        for (int y = 0; y < height; ++y) {
            rows.push_back(rgba.data() + static_cast<size_t>(y) * width * 4);
        }
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        return fail("usage: brewtick_icon_png <file.res> <group id> <size> <out.png>");
    }
    const int group = std::stoi(argv[2]);
    const int size = std::stoi(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = std::as_bytes(std::span(chars));
    const auto module = bt::res::ResourceModule::open(image);
    if (!module) {
        return fail(std::string("not a resource file: ") + argv[1]);
    }
    const auto icon = bt::res::loadIcon(*module, static_cast<uint16_t>(group), size, size);
    if (!icon || icon->width != size || icon->height != size || icon->bitCount != 32) {
        return fail("icon group " + std::to_string(group) + " has no 32-bit " + std::to_string(size) + " x " +
                    std::to_string(size) + " image");
    }
    auto rgba = rgbaRows(*icon);
    if (!writePng(argv[4], size, size, rgba)) {
        return fail(std::string("cannot write ") + argv[4]);
    }
    return 0;
}
