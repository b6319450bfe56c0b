// RasteriserTests.cpp: glyphs come out the same whatever FreeType settings the desktop has.
#include "platform/graphics/FreeType.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <string>
#include <vector>

namespace bt::gfx::test {
namespace {

// The file of the sans face the device draws with (DejaVu Sans where installed).
std::string sansFaceFile()
{
    // The pattern belongs to this function and is destroyed after the match. FcFontMatch hands
    // back a separate pattern, which needs its own destroy.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // rules, the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* path = nullptr;
    // The string returned in path belongs to found, so it is copied into file before found is
    // destroyed. Without a match the result stays empty, and the test stops on that.
    if (found != nullptr && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (found != nullptr) {
        FcPatternDestroy(found);
    }
    return file;
}

// Every glyph's bitmap, row by row, as FontInstance loads and renders it.
std::vector<unsigned char> coverage(FT_Library library, const std::string& file, int pixels)
{
    std::vector<unsigned char> out;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        return out;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    for (const char ch : std::string("Start Stop 0123456789: Your tea is ready. Wmgjy")) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(ch)),
                          FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // Width and left bearing go in ahead of the pixels, so a glyph that merely shifts sideways
        // or changes width also makes two results differ.
        out.push_back(static_cast<unsigned char>(bitmap.width));
        out.push_back(static_cast<unsigned char>(face->glyph->bitmap_left));
        for (unsigned row = 0; row < bitmap.rows; row++) {
            // Rows are pitch bytes apart, which may exceed the width or be negative. The signed
            // cast keeps a negative pitch from wrapping in unsigned arithmetic, and copying just
            // width bytes leaves out the padding.
            const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            out.insert(out.end(), src, src + bitmap.width);
        }
    }
    FT_Done_Face(face);
    return out;
}

TEST(GraphicsRasteriser, TheDesktopsFreeTypePropertiesLeaveGlyphsAsTheyAre)
{
    const std::string file = sansFaceFile();
    ASSERT_FALSE(file.empty()) << "no sans face installed";
    const char* kDesktop = "truetype:interpreter-version=35 autofitter:no-stem-darkening=0 cff:no-stem-darkening=0";

    // The order matters: plain is built with the variable cleared, while underDesktop and the bare
    // library are both built with it set. Clearing it again keeps it from libraries created later
    // in this process.
    unsetenv("FREETYPE_PROPERTIES");
    const FreeType plain;
    setenv("FREETYPE_PROPERTIES", kDesktop, 1);
    const FreeType underDesktop;
    FT_Library honouring = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&honouring));  // reads the setting, as a library left alone would
    unsetenv("FREETYPE_PROPERTIES");
    ASSERT_NE(nullptr, plain.library);
    ASSERT_NE(nullptr, underDesktop.library);

    for (const int pixels : {11, 13, 16, 26}) {
        SCOPED_TRACE(pixels);
        const std::vector<unsigned char> expected = coverage(plain.library, file, pixels);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, coverage(underDesktop.library, file, pixels));
        // Without this the test would prove nothing: the setting does change glyphs.
        EXPECT_NE(expected, coverage(honouring, file, pixels)) << "the desktop setting no longer shapes glyphs";
    }
    FT_Done_FreeType(honouring);
}

}  // namespace
}  // namespace bt::gfx::test
