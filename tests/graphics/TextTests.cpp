// TextTests.cpp: fonts, placement and text flags, measured on real glyphs from the installed sans face.
#include "tests/graphics/GraphicsFixture.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace bt::gfx::test {
namespace {

// Checks the GDI text calls by drawing on a headless screen and reading metrics and pixels back.
// Each test installs a device of its own first, since window DCs and screenAt work on the
// installed one. Expected positions come mostly from GetTextMetrics and GetTextExtentPoint32, so
// measuring and drawing are held against each other; the fixed cell heights, such as 13 at 96 dpi,
// are the exceptions. White counts as empty to inkBounds, and this green marks a text's opaque
// background so that whole cells can be measured. Fonts made here leave their DC before they are
// deleted.
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Only the height, weight and underline change; the face and the rest come from the stock system
// font. A positive height asks for a cell that tall, a negative one for an em that tall. The
// caller owns the font and deletes it once no DC has it selected.
HFONT makeFont(LONG height, LONG weight = FW_NORMAL, BYTE underline = 0)
{
    LOGFONTW lf{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfUnderline = underline;
    return CreateFontIndirect(&lf);
}

// Covers the default 240 by 320 device only. White is what inkBounds takes for background, so
// anything left from an earlier drawing would count as ink.
void clearScreen(HDC dc)
{
    RECT all{0, 0, 240, 320};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

TEST(GraphicsText, CellHeightsFollowTheSignOfTheRequestedHeight)
{
    struct Case {
        int dpi;
        LONG height;  // 0: the stock system font itself
        int cell;     // -1: only "larger than the em height"
    };
    const Case cases[] = {{96, 0, 13}, {96, 13, 13}, {96, 26, 26}, {96, -13, -1}, {96, -20, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        installDevice(240, 320, c.dpi);
        ScreenDc dc;
        clearScreen(dc);
        // With height 0 nothing is selected, so the metrics are those of the font a new DC starts
        // with.
        HFONT font = c.height != 0 ? makeFont(c.height) : nullptr;
        HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        if (c.cell > 0) {
            EXPECT_EQ(tm.tmHeight, c.cell);
        } else {
            // A negative height fixes the em, and the internal leading comes on top: for -20 the
            // cell must be taller than 20, and exactly 20 must remain once the leading is taken
            // off.
            EXPECT_GT(tm.tmHeight, -c.height);
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        }
        // Glyphs with ascenders and descenders stay inside the cell.
        SetBkMode(dc, TRANSPARENT);
        // The accent on the capital reaches for the top of the cell and the tails of g, j and y
        // for its bottom. TextOut places the cell's top at y, so the ink must lie from row 50 up
        // to, but not including, 50 + tmHeight.
        TextOut(dc, 10, 50, u"Ágjy", 4);
        const PixelRect ink = inkBounds({0, 0, 240, 320});
        EXPECT_GE(ink.top, 50);
        EXPECT_LE(ink.bottom, 50 + tm.tmHeight);
        // Without this, a few stray pixels inside the cell would pass the two checks above.
        EXPECT_GT(ink.bottom - ink.top, tm.tmHeight / 2);
        if (font != nullptr) {
            SelectObject(dc, old);
            DeleteObject(font);
        }
    }
}

TEST(GraphicsText, SystemFontCellIsTwentyFivePixelsAt192Dpi)
{
    installDevice(480, 640, 192);
    // The default visible region is 240 by 320, so the larger screen needs its own.
    ScreenDc dc(Region(PixelRect{0, 0, 480, 640}));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // Twice the dpi does not give twice the 13 pixel cell: a height doubled from 96 dpi would be
    // 26 and fail here.
    EXPECT_EQ(tm.tmHeight, 25);
    SIZE size{};
    GetTextExtentPoint32(dc, u"Minutes", 7, &size);
    EXPECT_EQ(size.cy, 25);
}

TEST(GraphicsText, FaceNamesReachFontconfigWhole)
{
    // A family that only a name with an accent and a character outside the basic plane
    // leads to, standing for the monospaced face, so the widths tell whether it was found.
    installDevice();
    // The family is the UTF-8 form of the name that is passed below as UTF-16, so it matches only
    // if the conversion keeps both the accent and the surrogate pair.
    const char* config = "<?xml version=\"1.0\"?><fontconfig><alias binding=\"same\">"
                         "<family>Th\xC3\xA9 \xF0\x9F\x8D\xB5</family><prefer><family>DejaVu Sans Mono</family></prefer>"
                         "</alias></fontconfig>";
    // The alias joins the process's current configuration and stays there after this test.
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(config),
                                               FcTrue));
    const auto widths = [](const char16_t* face) {
        LOGFONTW lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        // The added one copies the terminating null. A face name has room for 32 units, terminator
        // included.
        std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face) + 1);
        HFONT font = CreateFontIndirect(&lf);
        ScreenDc dc;
        HGDIOBJ old = SelectObject(dc, font);
        SIZE narrow{};
        SIZE wide{};
        GetTextExtentPoint32(dc, u"iiii", 4, &narrow);
        GetTextExtentPoint32(dc, u"MMMM", 4, &wide);
        SelectObject(dc, old);
        DeleteObject(font);
        return std::pair(narrow.cx, wide.cx);
    };
    // Four narrow and four wide letters come out equally wide only in a monospaced face, so
    // equality shows that the alias was found.
    const auto [monoNarrow, monoWide] = widths(u"Th\u00e9 \U0001F375");
    EXPECT_EQ(monoNarrow, monoWide);
    // The counterpart: a name cut short after the accent has no alias and gets a proportional
    // face. If this one were monospaced too, the check above would prove nothing.
    const auto [sansNarrow, sansWide] = widths(u"Th\u00e9");
    EXPECT_LT(sansNarrow, sansWide);
}

TEST(GraphicsText, BoldIsWiderAndUnderlineDrawsALine)
{
    installDevice();
    ScreenDc dc;
    clearScreen(dc);
    SetBkMode(dc, TRANSPARENT);
    HFONT regular = makeFont(13);
    HFONT bold = makeFont(13, FW_BOLD);
    HFONT underlined = makeFont(13, FW_NORMAL, 1);
    SIZE regularSize{};
    SIZE boldSize{};
    SelectObject(dc, regular);
    GetTextExtentPoint32(dc, u"Minutes", 7, &regularSize);
    TextOut(dc, 0, 0, u"Minutes", 7);
    SelectObject(dc, bold);
    GetTextExtentPoint32(dc, u"Minutes", 7, &boldSize);
    TextOut(dc, 0, 20, u"Minutes", 7);
    EXPECT_GT(boldSize.cx, regularSize.cx);
    // Only fully black pixels are counted, so partly covered glyph edges do not add to either
    // side. The two bands are the 13 pixel cells of the lines drawn at 0 and 20.
    EXPECT_GT(countPixels({0, 20, 100, 33}, RGB(0, 0, 0)), countPixels({0, 0, 100, 13}, RGB(0, 0, 0)));

    // An underline is a row of ink across the whole run below the baseline.
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, underlined);
    TextOut(dc, 0, 40, u"Minutes", 7);
    SelectObject(dc, regular);
    TextOut(dc, 0, 60, u"Minutes", 7);
    // Counts the rows from the baseline to the cell's bottom in which each pixel across the
    // regular text's width is something other than white. "Minutes" has no descenders, so without
    // an underline no such row can be full.
    auto fullRows = [&](int top) {
        int rows = 0;
        for (int y = top + tm.tmAscent; y < top + tm.tmHeight; ++y) {
            bool full = true;
            for (int x = 0; x < regularSize.cx; ++x) {
                full = full && screenAt(x, y) != RGB(255, 255, 255);
            }
            rows += full ? 1 : 0;
        }
        return rows;
    };
    EXPECT_GE(fullRows(40), 1);
    EXPECT_EQ(fullRows(60), 0);
    savePictureIfAsked("text-weights");
    // Selecting the stock font takes the last of the three out of the DC, so that all can be
    // deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT f : {regular, bold, underlined}) {
        DeleteObject(f);
    }
}

// The handheld's face is drawn from its pinned file whatever the machine's
// font configuration says; other faces still go through fontconfig. Needs a
// process of its own (fontconfig reads its configuration once).
TEST(GraphicsText, TheHandheldFaceIgnoresTheFontConfiguration)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string folder = ::testing::TempDir() + "fontconfig-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // Every family asked for becomes DejaVu Serif.
    std::ofstream(folder + "/fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
           "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<cachedir>" << folder << "/cache</cachedir>\n"
           "<match target=\"pattern\"><edit name=\"family\" mode=\"assign_replace\" binding=\"strong\">"
           "<string>DejaVu Serif</string></edit></match>\n</fontconfig>\n";
    // The stream above is a temporary, closed at the end of its statement, so the file is complete
    // by now. The variable has to be set before the first font is looked up, or fontconfig will
    // have read another configuration.
    setenv("FONTCONFIG_FILE", (folder + "/fonts.conf").c_str(), 1);

    installDevice();
    ScreenDc dc;
    // Draws the same twelve characters in the given face and returns them as a text picture, so
    // two faces can be compared as strings. Each call clears the screen first, or the previous
    // face would show through.
    const auto drawn = [&](const char16_t* face, LONG weight) {
        LOGFONTW lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        lf.lfHeight = 20;
        lf.lfWeight = weight;
        std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face) + 1);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        clearScreen(dc);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 0, 0, u"Minutes 3:12", 12);
        SelectObject(dc, old);
        DeleteObject(font);
        return picture({0, 0, 160, 24});
    };
    for (const LONG weight : {FW_NORMAL, FW_BOLD}) {
        SCOPED_TRACE(weight);
        const std::string serif = drawn(u"DejaVu Serif", weight);
        // Asking for Sans must give Serif's picture, which proves that the replacing rule works.
        // Otherwise the handheld's face could differ from Serif simply because the rule was never
        // read.
        ASSERT_TRUE(drawn(u"DejaVu Sans", weight) == serif) << "the configuration is not in force";
        const std::string handheld = drawn(u"Tahoma", weight);
        EXPECT_FALSE(handheld == serif) << "the handheld's face followed the configuration:\n" << handheld;
        EXPECT_TRUE(drawn(u"", weight) == handheld);
    }
    std::filesystem::remove_all(folder);
}

// The opaque background shows exactly the cells DrawText laid out.
struct DrawnText {
    // What DrawText returned: the distance from the rectangle's top to the bottom of the text.
    int returned;
    // The bounds of everything that is not white, background fill included.
    PixelRect cells;
};

// The green fill makes the whole cell count as ink, including gaps between and around the glyphs.
// The rectangle is taken by value, so the caller's stays as it was whatever DrawText does to it.
DrawnText drawOpaque(HDC dc, const char16_t* text, RECT rect, UINT format)
{
    clearScreen(dc);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kGreen);
    const int returned = DrawText(dc, text, -1, &rect, format);
    return {returned, inkBounds({0, 0, 240, 320})};
}

TEST(GraphicsText, DrawTextPlacesLinesByItsFlags)
{
    installDevice();
    ScreenDc dc;
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    SIZE size{};
    GetTextExtentPoint32(dc, u"88:88", 5, &size);
    const RECT rect{20, 40, 140, 90};

    const DrawnText centred = drawOpaque(dc, u"88:88", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(centred.cells.right - centred.cells.left, size.cx);
    EXPECT_EQ(centred.cells.bottom - centred.cells.top, tm.tmHeight);
    // Adding both edges gives twice the centre, so a difference of 2 allows one pixel of rounding.
    // Vertically, a 13 pixel cell in 40 to 90 leaves 37 rows to share: with 18 above it spans 58
    // to 71, and 129 against 130 passes.
    EXPECT_LE(std::abs((centred.cells.left + centred.cells.right) - (rect.left + rect.right)), 2);
    EXPECT_LE(std::abs((centred.cells.top + centred.cells.bottom) - (rect.top + rect.bottom)), 2);
    // With the cell at 58 to 71 this is 71 - 40 = 31, not the line height of 13.
    EXPECT_EQ(centred.returned, centred.cells.bottom - rect.top) << "offset to the bottom of the text";

    const DrawnText right = drawOpaque(dc, u"88:88", rect, DT_RIGHT | DT_SINGLELINE);
    EXPECT_EQ(right.cells.right, rect.right);
    EXPECT_EQ(right.cells.top, rect.top);
    // Text at the top has nothing above it, so the same offset is just the line height.
    EXPECT_EQ(right.returned, tm.tmHeight);

    const DrawnText bottom = drawOpaque(dc, u"88:88", rect, DT_BOTTOM | DT_SINGLELINE);
    EXPECT_EQ((std::tuple(bottom.cells.left, bottom.cells.bottom)), std::tuple(rect.left, rect.bottom));
}

TEST(GraphicsText, WordBreakWrapsAndCalcRectMatchesTheDrawnExtent)
{
    installDevice();
    ScreenDc dc;
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    const char16_t* text = u"No presets are defined yet";
    const RECT narrow{10, 10, 80, 300};
    // DT_CALCRECT writes the measured extent into the rectangle, so it gets a copy and the
    // original stays available for the drawing.
    RECT calc = narrow;
    const int calcHeight = DrawText(dc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    // Nothing has cleared the screen yet, so this also relies on a newly installed device being
    // white.
    EXPECT_EQ(inkBounds({0, 0, 240, 320}).empty(), true) << "DT_CALCRECT draws nothing";
    const DrawnText drawn = drawOpaque(dc, text, narrow, DT_WORDBREAK);
    EXPECT_EQ(drawn.returned, calcHeight);
    EXPECT_GT(calcHeight, tm.tmHeight) << "the text needs more than one line";
    // Wrapped lines are stacked without gaps, so the height is a whole number of cells.
    EXPECT_EQ(calcHeight % tm.tmHeight, 0);
    EXPECT_EQ((std::tuple(drawn.cells.left, drawn.cells.top, drawn.cells.right, drawn.cells.bottom)),
              std::tuple(calc.left, calc.top, calc.right, calc.bottom));
    EXPECT_LE(calc.right, narrow.right);

    // Lines break between words: the first line holds "No presets" at most.
    SIZE firstTwo{};
    // The first three words together are wider than the 70 pixels available, so the third cannot
    // stand on the first line.
    GetTextExtentPoint32(dc, u"No presets are", 14, &firstTwo);
    EXPECT_GT(firstTwo.cx, narrow.right - narrow.left);
    EXPECT_EQ(screenAt(narrow.left, narrow.top + tm.tmHeight / 2), kGreen);

    // Without wrapping, DT_CALCRECT widens the rectangle to the whole line.
    RECT single = narrow;
    // The right edge starts at 80, too near for the whole text, and must move out to the text's
    // full width.
    DrawText(dc, text, -1, &single, DT_SINGLELINE | DT_CALCRECT);
    SIZE whole{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &whole);
    EXPECT_EQ(single.right - single.left, whole.cx);
    EXPECT_EQ(single.bottom - single.top, tm.tmHeight);
}

TEST(GraphicsText, PrefixesUnderlineOneCharacterUnlessDisabled)
{
    installDevice();
    ScreenDc dc;
    clearScreen(dc);
    SetBkMode(dc, TRANSPARENT);
    RECT a{0, 0, 200, 20};
    RECT b{0, 30, 200, 50};
    RECT c{0, 60, 200, 80};
    RECT d{0, 90, 200, 110};
    DrawText(dc, u"Salt&&Pepper", -1, &a, DT_SINGLELINE);
    DrawText(dc, u"Salt&Pepper", -1, &b, DT_SINGLELINE | DT_NOPREFIX);
    DrawText(dc, u"&Pepper", -1, &c, DT_SINGLELINE);
    DrawText(dc, u"Pepper", -1, &d, DT_SINGLELINE);
    // The first line goes through prefix handling and the second skips it, so equal pictures mean
    // that the doubled ampersand left neither a second sign nor an underline.
    EXPECT_EQ(picture({0, 0, 200, 20}), picture({0, 30, 200, 50})) << "&& draws one '&'";

    SIZE p{};
    GetTextExtentPoint32(dc, u"P", 1, &p);
    int differing = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Both lines show "Pepper", 30 rows apart, one of them with its P prefixed. Any pixel
            // that differs therefore belongs to the underline and must lie within the width of the
            // P.
            if (screenAt(x, 60 + y) != screenAt(x, 90 + y)) {
                ++differing;
                EXPECT_LT(x, p.cx) << "only the prefixed character is underlined";
            }
        }
    }
    // If no underline were drawn, the loop would find no difference and its check would never run.
    EXPECT_GT(differing, 0);
    savePictureIfAsked("text-prefixes");
}

TEST(GraphicsText, OpaqueModeFillsTheCellTransparentLeavesTheBackground)
{
    installDevice();
    ScreenDc dc;
    RECT all{0, 0, 240, 320};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    SetBkColor(dc, kGreen);
    SIZE size{};
    GetTextExtentPoint32(dc, u"Tea", 3, &size);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, u"Tea", 3);
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 10, 40, u"Tea", 3);
    // The first text ends above row 30, so green there would mean that transparent mode had filled
    // its cell.
    EXPECT_EQ(countPixels({0, 0, 240, 30}, kGreen), 0);
    // The cell's bottom row lies below every glyph of "Tea": pure background.
    EXPECT_EQ(screenAt(9, 40 + size.cy - 1), RGB(255, 0, 0));
    // The cell covers columns 10 to 10 + cx - 1. Its first and last columns must be green, and the
    // neighbours on either side still red.
    EXPECT_EQ(screenAt(10, 40 + size.cy - 1), kGreen);
    EXPECT_EQ(screenAt(10 + size.cx - 1, 40 + size.cy - 1), kGreen);
    EXPECT_EQ(screenAt(10 + size.cx, 40 + size.cy - 1), RGB(255, 0, 0));
    // Glyph strokes cover less than half of the cell, so most of it has to show the background
    // colour.
    EXPECT_GT(countPixels({10, 40, 10 + size.cx, 40 + size.cy}, kGreen), size.cx * size.cy / 2);
    EXPECT_EQ(countPixels({0, 30, 240, 70}, kGreen), countPixels({10, 40, 10 + size.cx, 40 + size.cy}, kGreen))
        << "the fill stays inside the text's cell";
    // ExtTextOut with ETO_OPAQUE and no text is a solid fill in the background colour.
    RECT band{0, 100, 50, 110};
    // The filled area is the rectangle alone, 50 by 10 pixels and so 500 in all; column 50 is the
    // first one outside it.
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    EXPECT_EQ(countPixels({0, 100, 50, 110}, kGreen), 500);
    EXPECT_EQ(screenAt(50, 100), RGB(255, 0, 0));
    // The brush was only handed to FillRect, never selected into the DC, so it can go at once.
    DeleteObject(red);
}

TEST(GraphicsText, CharactersOutsideTheBasicPlaneNeverBreakDrawing)
{
    installDevice();
    ScreenDc dc;
    clearScreen(dc);
    // In turn a whole pair, a high surrogate alone, a low one before a letter and a high one after
    // a letter. Each row is padded with zeros, so the calls that look for a terminator find one.
    const char16_t cases[][4] = {{0xD83C, 0xDF75, 0, 0}, {0xD83C, 0, 0, 0}, {0xDF75, u'a', 0, 0}, {u'a', 0xD800, 0, 0}};
    int y = 0;
    for (const char16_t* text : cases) {
        RECT r{0, y, 200, y + 20};
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size));
        EXPECT_GT(size.cx, 0);
        // The height stays that of one system font line at 96 dpi, even where a unit is unpaired
        // or the character may come from another face.
        EXPECT_EQ(DrawText(dc, text, -1, &r, DT_SINGLELINE), 13);
        y += 20;
    }
    EXPECT_FALSE(inkBounds({0, 0, 200, 80}).empty());
    // An unpaired surrogate is drawn as the replacement character, not as a missing glyph.
    const char16_t lone[] = {0xD83C};
    const char16_t replacement[] = {0xFFFD};
    SIZE loneSize{};
    SIZE replacementSize{};
    GetTextExtentPoint32(dc, lone, 1, &loneSize);
    GetTextExtentPoint32(dc, replacement, 1, &replacementSize);
    EXPECT_EQ(loneSize.cx, replacementSize.cx);
}

// Each thread draws into its own DIB section with the same font object.
std::vector<uint32_t> drawOffscreen(HFONT font, const char16_t* text)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 120;
    // A negative height makes the rows run from the top down, so the first pixel in memory is the
    // top left one.
    info.bmiHeader.biHeight = -20;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT r{0, 0, 120, 20};
    // Repeating gives the two threads a chance to overlap in the shared font. Each round starts
    // from white, so the last picture is the same as after a single round.
    for (int i = 0; i < 20; ++i) {
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // The pixels belong to the bitmap, so they are copied out before it is deleted. At 32 bits a
    // pixel the rows have no padding, and 120 * 20 values cover the picture.
    std::vector<uint32_t> out(pixels, pixels + 120 * 20);
    // The old objects go back first, so that the bitmap and the caller's font are out of the DC
    // before anything is deleted. The font itself is left to the caller, as the other thread may
    // still be drawing with it.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out;
}

TEST(GraphicsText, ThreadsSharingAFontDrawTheSameGlyphs)
{
    installDevice();
    HFONT font = makeFont(16, FW_BOLD);
    // Shaped text too: HarfBuzz on the shared face, and fallback faces found at once.
    for (const char16_t* text : {u"3:59 Your tea", u"شاي 绿茶 \U0001F375 תה"}) {
        std::vector<uint32_t> first;
        std::vector<uint32_t> second;
        // The threads share just the font and the text. Each fills its own vector, which is read
        // only after both have been joined.
        std::thread a([&] { first = drawOffscreen(font, text); });
        std::thread b([&] { second = drawOffscreen(font, text); });
        a.join();
        b.join();
        EXPECT_EQ(first, second);
        // Two blank pictures would also be equal, so at least one pixel must be something other
        // than white.
        EXPECT_NE(std::count(first.begin(), first.end(), 0xFFFFFFu), static_cast<std::ptrdiff_t>(first.size()));
    }
    DeleteObject(font);
}

}  // namespace
}  // namespace bt::gfx::test
