// ResourceFixtures.h: the compiled resource images the resource tests read.
//
// The program's own image (res/brewtick.rc) and a small fixture of the forms the
// program does not use (fixture.rc) and one resource in many languages
// (languages.rc), all compiled by the build with windres.
#pragma once

#include "platform/resources/ResourceModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace bt::res::test {

inline std::vector<std::byte> readImage(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    EXPECT_FALSE(bytes.empty()) << "cannot read " << path;
    return bytes;
}

inline const std::vector<std::byte>& programImage()
{
    static const std::vector<std::byte> image = readImage(BREWTICK_RES_PATH);
    return image;
}

inline const std::vector<std::byte>& languagesImage()
{
    static const std::vector<std::byte> image = readImage(LANGUAGES_RES_PATH);
    return image;
}

inline const std::vector<std::byte>& fixtureImage()
{
    static const std::vector<std::byte> image = readImage(FIXTURE_RES_PATH);
    return image;
}

}  // namespace bt::res::test
