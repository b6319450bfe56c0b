// DialogLooksTests.cpp: what the dialogs draw, at 96 and 192 dpi — the Presets dialog's
// header band and the About dialog's link line, measured on the screen and set against
// text drawn with the font they should use — and the whole screens against golden PNGs.
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/Golden.h"

#include <algorithm>

namespace bt::test {
namespace {

// Which pixels of a w × h area differ from its background.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> mask;
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive bounds, -1 when blank

    template <class Pixel>
    static Ink of(int width, int height, uint32_t background, Pixel pixel)
    {
        Ink ink{width, height, std::vector<bool>(static_cast<size_t>(width * height)), width, height, -1, -1};
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                if (pixel(x, y) != background) {
                    ink.mask[static_cast<size_t>(y * width + x)] = true;
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x);
                    ink.bottom = std::max(ink.bottom, y);
                }
            }
        }
        if (ink.right < 0) {
            ink.left = ink.top = -1;
        }
        return ink;
    }
};

// `text` drawn black on white into a w × h bitmap, in the stock system font made
// bold or underlined and given a height, as a dialog would draw it there.
Ink referenceText(const std::u16string& text, int width, int height, RECT rect, UINT format, LONG fontHeight,
                  LONG weight, BYTE underline)
{
    LOGFONT lf = {};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    lf.lfHeight = fontHeight;
    if (weight != 0) {
        lf.lfWeight = weight;
    }
    lf.lfUnderline = underline;
    const HFONT font = CreateFontIndirect(&lf);
    const HDC dc = CreateCompatibleDC(NULL);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, width, height};
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text.c_str(), -1, &rect, format);
    Ink ink = Ink::of(width, height, 0xFFFFFF, [&](int x, int y) { return rgbOf(GetPixel(dc, x, y)); });
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    return ink;
}

// The first row where two masks differ, drawn as text, for a failure message.
std::string firstDifference(const Ink& expected, const Ink& actual)
{
    if (expected.width != actual.width || expected.height != actual.height) {
        return "areas of different sizes";
    }
    for (int y = 0; y < expected.height; y++) {
        std::string want, got;
        for (int x = 0; x < expected.width; x++) {
            want += expected.mask[static_cast<size_t>(y * expected.width + x)] ? '#' : '.';
            got += actual.mask[static_cast<size_t>(y * actual.width + x)] ? '#' : '.';
        }
        if (want != got) {
            return "row " + std::to_string(y) + "\n want " + want + "\n got  " + got;
        }
    }
    return "none";
}

class DialogsLooks : public DialogsTest, public testing::WithParamInterface<int> {
protected:
    int screenRight() { return driver().device().profile().currentWidth(); }
    // The window's client pixels, its background being what its top-left corner shows.
    Ink clientInk(HWND hwnd, int width, int height, uint32_t background)
    {
        return Ink::of(width, height, background, [&](int x, int y) { return clientPixel(hwnd, x, y); });
    }
};

TEST_P(DialogsLooks, ThePresetsHeaderBandHasItsTitleAndLine)
{
    startProgram({{u"Green", 3}}, GetParam());
    openPresets();
    RECT client;
    GetClientRect(dialog(), &client);
    const int band = scaled(24);

    // The separator: the band's last row, black across the whole width, as thick as
    // one logical pixel; the list starts right under the band.
    for (int y = band - scaled(1); y < band; y++) {
        int black = 0;
        for (int x = 0; x < client.right; x++) {
            black += clientPixel(dialog(), x, y) == 0x000000 ? 1 : 0;
        }
        EXPECT_EQ(client.right, black) << "row " << y;
    }
    EXPECT_NE(0x000000u, clientPixel(dialog(), client.right / 2, band - scaled(1) - 1)) << "the line is too thick";
    RECT listRect;
    GetWindowRect(list(), &listRect);
    MapWindowPoints(NULL, dialog(), reinterpret_cast<POINT*>(&listRect), 2);
    EXPECT_EQ(band, listRect.top);

    // The title, bold, 12 logical pixels high plus one, centred in the band from x = 8.
    const int above = band - scaled(1);
    const uint32_t background = clientPixel(dialog(), client.right - 1, 0);
    const Ink title = clientInk(dialog(), client.right, above, background);
    ASSERT_GE(title.right, 0) << "no title in the band";
    const Ink expected = referenceText(u"Presets", client.right, above, RECT{scaled(8), 0, client.right - scaled(8), band},
                                       DT_SINGLELINE | DT_VCENTER, scaled(12) + 1, FW_BOLD, FALSE);
    EXPECT_EQ(expected.left, title.left);
    EXPECT_EQ(expected.top, title.top);
    EXPECT_EQ(expected.right, title.right);
    EXPECT_EQ(expected.bottom, title.bottom);
    EXPECT_TRUE(expected.mask == title.mask) << "the title's glyphs differ from bold text of height "
                                             << scaled(12) + 1 << ": " << firstDifference(expected, title);
    EXPECT_GE(title.left, scaled(8));

    // Its fully covered pixels are in the active caption's colour.
    const uint32_t caption = rgbOf(GetSysColor(COLOR_ACTIVECAPTION));
    int captionPixels = 0;
    for (int y = title.top; y <= title.bottom; y++) {
        for (int x = title.left; x <= title.right; x++) {
            captionPixels += clientPixel(dialog(), x, y) == caption ? 1 : 0;
        }
    }
    EXPECT_GT(captionPixels, scaled(10));
}

TEST_P(DialogsLooks, TheAboutDialogHasNoBandAndABlueRightAlignedLinkThatIgnoresTaps)
{
    startProgram({}, GetParam());
    openAbout();
    EXPECT_EQ(u"About Brewtick", ProgramScreen::text(dialog()));
    RECT client;
    GetClientRect(dialog(), &client);
    int black = 0;
    for (int x = 0; x < client.right; x++) {
        black += clientPixel(dialog(), x, scaled(24) - 1) == 0x000000 ? 1 : 0;
    }
    EXPECT_LT(black, client.right / 4) << "a separator line was drawn";

    const HWND link = GetDlgItem(dialog(), 1000);
    RECT linkClient;
    GetClientRect(link, &linkClient);
    const uint32_t background = rgbOf(GetSysColor(COLOR_STATIC));
    // Only what the dialog shows is compared (a template may reach past the edge).
    POINT clientEdge{client.right, 0};
    ClientToScreen(dialog(), &clientEdge);
    const int visible = std::min<int>(linkClient.right, clientEdge.x - ProgramScreen::onScreen(link).x);
    const Ink ink = clientInk(link, visible, linkClient.bottom, background);
    ASSERT_GE(ink.right, 0) << "the link line is blank";
    WCHAR text[256] = {};
    GetWindowText(link, text, 256);
    const Ink expected = referenceText(text, visible, linkClient.bottom, linkClient,
                                       DT_SINGLELINE | DT_RIGHT, scaled(12) + 1, 0, TRUE);
    EXPECT_TRUE(expected.mask == ink.mask) << "the link differs from right-aligned underlined text of height "
                                           << scaled(12) + 1 << ": " << firstDifference(expected, ink);
    if (visible == linkClient.right) {
        EXPECT_GE(ink.right, linkClient.right - 1 - scaled(2)) << "not right-aligned";
    }

    // Blue: its fully covered pixels pure blue, the rest blue over the background.
    int pureBlue = 0;
    for (int y = 0; y < ink.height; y++) {
        for (int x = 0; x < ink.width; x++) {
            const uint32_t pixel = clientPixel(link, x, y);
            pureBlue += pixel == 0x0000FF ? 1 : 0;
            const bool inked = ink.mask[static_cast<size_t>(y * ink.width + x)];
            EXPECT_TRUE(!inked || (pixel & 0xFF) >= ((pixel >> 8) & 0xFF)) << "not blue at " << x << ", " << y;
        }
    }
    EXPECT_GT(pureBlue, scaled(20));

    const Rect linkRect = ProgramScreen::onScreen(link);
    driver().tap(linkRect.x + linkRect.width - scaled(4), linkRect.y + linkRect.height / 2);
    EXPECT_EQ(dialog(), GetForegroundWindow()) << "a tap on the link did something";
    EXPECT_TRUE(ink.mask == clientInk(link, visible, linkClient.bottom, background).mask);
}

// The 8-unit-high link line must hold its 13-pixel underlined font, and the 160-unit
// template must fit the screen, at both densities.
TEST_P(DialogsLooks, TheLinkIsUnderlinedAndOnTheScreen)
{
    startProgram({}, GetParam());
    openAbout();
    const HWND link = GetDlgItem(dialog(), 1000);
    const Rect rect = ProgramScreen::onScreen(link);
    EXPECT_LE(rect.x + rect.width, screenRight());
    RECT client;
    GetClientRect(link, &client);
    const Ink ink = clientInk(link, client.right, client.bottom, rgbOf(GetSysColor(COLOR_STATIC)));
    ASSERT_GE(ink.right, 0);
    int longestRun = 0;
    for (int y = 0; y < ink.height; y++) {
        int run = 0;
        for (int x = 0; x < ink.width; x++) {
            run = ink.mask[static_cast<size_t>(y * ink.width + x)] ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_GE(longestRun, (ink.right - ink.left + 1) * 9 / 10) << "no row runs under the whole text";
}

// With every row deleted the list says so in its text colour, centred, its first
// line 8 logical pixels under the header.
TEST_P(DialogsLooks, AnEmptyPresetListSaysSoCentredUnderItsHeader)
{
    startProgram({{u"Green", 3}}, GetParam());
    openPresets();
    tapRow(0);
    remove();
    answer(IDYES);
    ASSERT_TRUE(rows().empty());

    RECT client;
    GetClientRect(list(), &client);
    const HWND header = reinterpret_cast<HWND>(SendMessage(list(), LVM_GETHEADER, 0, 0));
    RECT headerRect;
    GetWindowRect(header, &headerRect);
    MapWindowPoints(NULL, list(), reinterpret_cast<POINT*>(&headerRect), 2);
    const uint32_t text = rgbOf(GetSysColor(COLOR_WINDOWTEXT));
    int top = -1, left = client.right, right = -1;
    for (int y = headerRect.bottom; y < client.bottom; y++) {
        for (int x = 0; x < client.right; x++) {
            if (clientPixel(list(), x, y) == text) {
                top = top < 0 ? y : top;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(top, 0) << "no message in the empty list";
    EXPECT_GE(top - headerRect.bottom, scaled(8));
    EXPECT_LE(top - headerRect.bottom, scaled(11)) << "a glyph's top sits at most a few rows into its line";
    // The ink's middle, not the text box's: the outer glyphs' bearings differ a little.
    EXPECT_LE(std::abs(left + right - (client.right - 1)), scaled(4)) << "not centred";
}

TEST_P(DialogsLooks, ScreensMatchTheirGoldenImages)
{
    startProgram({{u"Green", 3}, {u"Oolong", 6}, {u"Milk & Honey", 11}}, GetParam());
    const std::string dpi = "-" + std::to_string(GetParam());
    openPresets();
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "presets-rows" + dpi));

    tapRow(1);
    edit();
    const HWND combo = minutesDropDown();
    ASSERT_NE(nullptr, combo);
    const Rect comboRect = ProgramScreen::onScreen(combo);
    driver().tap(comboRect.x + comboRect.width / 2, comboRect.y + comboRect.height / 2);
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "presets-dropdown" + dpi));
    driver().key(VK_ESCAPE);
    cancel();  // the drop-down goes with the dialog
    ASSERT_FALSE(dialogOpen());

    openPresets();
    EXPECT_EQ(nullptr, minutesDropDown());
    for (int i = 0; i < 3; i++) {
        tapRow(0);
        remove();
        answer(IDYES);
    }
    ASSERT_TRUE(rows().empty());
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "presets-empty" + dpi));
    cancel();
    ASSERT_FALSE(dialogOpen());

    openAbout();
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "about" + dpi));
    driver().key(VK_F1);
    EXPECT_FALSE(dialogOpen());
}

// Names in right-to-left and complex scripts, with marks, Chinese and emoji, in
// the preset list, its label edit and the main screen's chooser; each screen
// looked at when its reference was made. What shaping and ordering must give
// is pinned by the graphics tests; here, that every place that draws a name
// draws it so, and that the store keeps each name in its logical order.
TEST_P(DialogsLooks, NamesInAnyScriptInTheListTheLabelEditAndTheChooser)
{
    const std::vector<Preset> seed = {
        {u"شاي أخضر", 3}, {u"תה ירוק 2", 4}, {u"绿茶 🍵", 2}, {u"Me\u0301lange (מלנג')", 5}};
    startProgram(seed, GetParam());
    const std::string dpi = "-" + std::to_string(GetParam());
    openPresets();
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "presets-scripts" + dpi));

    tapRow(0);
    rename();
    ASSERT_NE(nullptr, labelEdit());
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "presets-scripts-rename" + dpi));
    driver().key(VK_ESCAPE);
    cancel();
    ASSERT_FALSE(dialogOpen());

    const HWND combo = screen().combo();
    const Rect comboRect = ProgramScreen::onScreen(combo);
    driver().tap(comboRect.x + comboRect.width / 2, comboRect.y + comboRect.height / 2);
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "main-chooser-scripts" + dpi));
    driver().key(VK_ESCAPE);
    EXPECT_EQ(seed, storeAtExit());
}

INSTANTIATE_TEST_SUITE_P(Densities, DialogsLooks, testing::Values(96, 192));

}  // namespace
}  // namespace bt::test
