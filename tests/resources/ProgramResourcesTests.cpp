// ProgramResourcesTests.cpp: every resource the program needs is embedded with
// the right contents, read back through the loader.
#include "tests/resources/ResourceFixtures.h"

#include "platform/resources/AcceleratorTable.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/Dib.h"
#include "platform/resources/IconGroup.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/VersionInfo.h"
#include "res/resource.h"

#include <string>

namespace bt::res {
namespace {

// Checks the program module's embedded resources against values written out in the tests. The
// usual path is raw bytes from program(), then the parser for that resource type, then field
// comparisons. describe() flattens a menu tree into one string and expectDialog() holds the checks
// both dialogs share, while narrow() and upper() make UTF-16 text comparable with plain literals.
// The first test ties the embedded module to the image file on disk. The tests share nothing but
// that module and depend on no order among themselves.
std::string narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        // A character outside ASCII turns into a question mark instead of vanishing, so it still
        // shows up as a mismatch against an ASCII literal.
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char matters because std::toupper is undefined for negative values,
        // which a plain char may hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// "text=id", "-" for a separator, "text[...]" for a popup, "~" marks grayed.
std::string describe(const std::vector<MenuItem>& items)
{
    std::string out;
    for (const MenuItem& item : items) {
        // Each item adds at least a dash, an equals sign or a bracket, so out is empty only before
        // the first one and commas fall strictly between items.
        if (!out.empty()) {
            out += ", ";
        }
        if (item.separator) {
            out += "-";
            continue;
        }
        out += (item.grayed ? "~" : "") + narrow(item.text);
        // A popup recurses into its children with a fresh string and leaves its own id out. A
        // popup P holding item A with id 5 and a separator reads "P[A=5, -]".
        out += item.popup ? "[" + describe(item.children) + "]" : "=" + std::to_string(item.id);
    }
    return out;
}

const ResourceModule& program() { return programModule(); }

TEST(ProgramResources, EmbeddedImageIsTheCompiledScript)
{
    // The module the program gets is the build's .res, parsed whole.
    const auto fromFile = ResourceModule::open(test::programImage());
    ASSERT_NE(fromFile, nullptr);
    // The sizes must match before the loop, which indexes both lists with the same i and so also
    // requires the same entry order.
    ASSERT_EQ(program().entries().size(), fromFile->entries().size());
    for (size_t i = 0; i < fromFile->entries().size(); ++i) {
        const auto& a = program().entries()[i].data;
        const auto& b = fromFile->entries()[i].data;
        // With both end iterators given, std::equal returns false for different lengths, so a
        // shortened entry fails without a read past its end.
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "entry " << i;
    }
}

TEST(ProgramResources, MenuBars)
{
    // Each tree covers the whole bar, so one string comparison pins text, order, nesting, command
    // ids and the grayed state.
    const struct {
        uint16_t id;
        const char* tree;
    } cases[] = {
        {IDR_MAINFRAME, "Start=32780, Menu[Presets...=32781, -, About...=57664, Exit=57665]"},
        {IDR_ABOUT_MENUBAR, "Cancel=2"},
        {IDR_PRESETS_MENUBAR, "New=32784, Menu[Edit=32788, Rename=32789, Delete=32790, -, Cancel=2]"},
    };
    for (const auto& c : cases) {
        const auto data = program().raw(ResourceType::Menu, c.id);
        // A missing resource ends the test here, before the dereference below.
        ASSERT_TRUE(data) << c.id;
        const auto menu = parseMenuTemplate(*data);
        ASSERT_TRUE(menu) << c.id;
        EXPECT_EQ(describe(menu->items), c.tree) << "menu " << c.id;
    }
}

// One control as the template should store it. The two null markers exist because a class or title
// can be stored as a number, which has no text to compare.
struct ExpectedItem {
    uint32_t style;
    int16_t x, y, cx, cy;
    int id;
    const char* className;  // nullptr: the static atom
    const char* title;      // nullptr: the icon ordinal below
};

// Style, size and font are fixed in the body because both dialogs share them; a dialog that
// differs needs them turned into parameters. A failed ASSERT returns from this helper only, so a
// caller that adds steps after it would still run them.
void expectDialog(uint16_t id, const char* caption, const std::vector<ExpectedItem>& items)
{
    SCOPED_TRACE("dialog " + std::to_string(id));
    const auto data = program().raw(ResourceType::Dialog, id);
    ASSERT_TRUE(data);
    const auto dlg = parseDialogTemplate(*data);
    ASSERT_TRUE(dlg);
    // Pop-up, caption, system menu, modal frame, font; OK in the title bar.
    EXPECT_EQ(dlg->style, 0x80C800C0u);
    EXPECT_EQ(dlg->exStyle, 0x80000000u);
    EXPECT_EQ((std::array{dlg->x, dlg->y, dlg->cx, dlg->cy}), (std::array<int16_t, 4>{0, 0, 160, 165}));
    EXPECT_EQ(narrow(dlg->caption), caption);
    EXPECT_TRUE(dlg->hasFont);
    EXPECT_EQ(dlg->pointSize, 8);
    EXPECT_EQ(narrow(dlg->typeface), "Tahoma");
    EXPECT_TRUE(dlg->menu.isNone());
    // Guards the loop, which uses one index for both lists.
    ASSERT_EQ(dlg->items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const DialogItem& got = dlg->items[i];
        const ExpectedItem& want = items[i];
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.exStyle, 0u);
        EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}), (std::array{want.x, want.y, want.cx, want.cy}));
        EXPECT_EQ(got.controlId(), want.id);
        // The static class is stored as a predefined atom, so it is tested as an atom and its
        // string is never asked for.
        if (want.className == nullptr) {
            EXPECT_TRUE(got.isAtom(ControlAtom::Static));
        } else {
            // Class names compare without case, and the compiler upper-cases them.
            EXPECT_EQ(upper(narrow(got.windowClass.string())), upper(want.className));
        }
        // An icon control names its picture by resource number in the title field, so the title
        // must be an ordinal before its value is read.
        if (want.title == nullptr) {
            ASSERT_TRUE(got.title.isOrdinal());
            EXPECT_EQ(got.title.ordinal(), IDR_MAINFRAME);
        } else {
            EXPECT_EQ(narrow(got.title.string()), want.title);
        }
        EXPECT_TRUE(got.creationData.empty());
    }
}

TEST(ProgramResources, AboutDialog)
{
    // Items are listed in template order, which the helper compares by index. The right edges
    // agree at 40 + 113 = 153 and 7 + 146 = 153, leaving 7 of the 160 units as a margin; the link
    // ends at 150 + 8 = 158, again 7 short of 165.
    expectDialog(IDD_ABOUTBOX, "About Brewtick",
        {
            {0x50000003, 7, 7, 20, 20, -1, nullptr, nullptr},  // SS_ICON
            {0x50020080, 40, 10, 113, 9, -1, nullptr, "Brewtick v1.1"},  // WS_GROUP | SS_NOPREFIX
            {0x50020000, 40, 25, 113, 9, -1, nullptr, "(C) 2026 Brewtick team"},
            {0x50020000, 40, 35, 113, 9, -1, nullptr, "Written by Ines Vallgren"},
            {0x50020102, 7, 150, 146, 8, IDC_LINK, nullptr, "http://www.brewtick.example/"},  // SS_NOTIFY | SS_RIGHT
        });
}

TEST(ProgramResources, PresetsDialog)
{
    // The list fills the dialog inside the same margin of 7: 7 + 146 = 153 of 160 across and 7 +
    // 151 = 158 of 165 down.
    expectDialog(IDD_PRESETS, "Presets", {{0x5001820D, 7, 7, 146, 151, IDC_PRESET_LIST, "SysListView32", "List1"}});
}

TEST(ProgramResources, Strings)
{
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {IDR_MAINFRAME, "Brewtick\n\nBrewtick"},
        {IDS_TEA_READY, "Your tea is ready."},
        {IDS_HIDE, "Hide"},
        {IDS_OPEN, "Open"},
        {IDS_NOTIFY_TITLE, "Brewtick Notification"},
        {IDS_NO_ITEMS, "No items to display"},
        {IDS_NO_PRESETS, "No presets"},
        {IDS_DELETE_PRESET, "Delete preset?"},
        {IDS_TYPE, "Type:"},
        {IDS_MINUTES, "Minutes"},
        {IDS_START, "Start"},
        {IDS_STOP, "Stop"},
        {IDS_NAME, "Name"},
        {IDS_DEFAULT_PRESET, "Black"},
    };
    for (const auto& c : cases) {
        const auto text = program().string(c.id);
        ASSERT_TRUE(text) << c.id;
        EXPECT_EQ(narrow(*text), c.text) << c.id;
    }
    // The frame's title is the first field.
    EXPECT_EQ(narrow(program().string(IDR_MAINFRAME)->substr(0, 8)), "Brewtick");
    EXPECT_FALSE(program().string(127));
    EXPECT_FALSE(program().string(142));
}

TEST(ProgramResources, TeaPictureIsAnAmberGlassOnWhite)
{
    const auto data = program().raw(ResourceType::Bitmap, IDB_TEA);
    ASSERT_TRUE(data);
    const auto dib = parseDib(*data);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 118);
    EXPECT_EQ(dib->height, 190);
    EXPECT_EQ(dib->bitCount, 24);
    auto pixel = [&](int x, int y) {  // top-down coordinates over bottom-up rows
        // Rows are padded to a multiple of four bytes, so 118 * 3 = 354 becomes a stride of 356.
        // Pixel (0, 0) then starts at 356 * 189 = 67284, in the last stored row.
        const size_t at = dib->stride * static_cast<size_t>(dib->height - 1 - y) + static_cast<size_t>(x) * 3;
        // The bytes lie in blue, green, red order; reading them backwards makes index 0 red, 1
        // green and 2 blue.
        return std::array{std::to_integer<int>(dib->bits[at + 2]), std::to_integer<int>(dib->bits[at + 1]),
            std::to_integer<int>(dib->bits[at])};
    };
    // Opposite corners are checked, which exercises both the last and the first stored row.
    EXPECT_EQ(pixel(0, 0), (std::array{255, 255, 255}));
    EXPECT_EQ(pixel(117, 189), (std::array{255, 255, 255}));
    // The middle of the glass holds tea: red over green over blue, clearly coloured.
    const auto tea = pixel(55, 120);
    // Margins are used instead of exact values. Together they put red at least 62 above blue, so a
    // gray pixel or one with red and blue swapped fails.
    EXPECT_GT(tea[0], tea[1] + 40);
    EXPECT_GT(tea[1], tea[2] + 20);
}

TEST(ProgramResources, IconGroups)
{
    // Sizes are in directory order, since entry i is compared with size i.
    const struct {
        uint16_t group;
        std::vector<int> sizes;
        uint16_t bitCount;
    } cases[] = {
        {IDR_MAINFRAME, {16, 32, 48}, 32},
        {IDI_NOTIFY, {16, 32}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group));
        const auto data = program().raw(ResourceType::GroupIcon, c.group);
        ASSERT_TRUE(data);
        const auto entries = parseIconGroup(*data);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ((*entries)[i].width, c.sizes[i]);
            EXPECT_EQ((*entries)[i].height, c.sizes[i]);
            EXPECT_EQ((*entries)[i].bitCount, c.bitCount);
            // The directory and the image it names agree.
            const auto image = loadIcon(program(), c.group, c.sizes[i], c.sizes[i]);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, c.sizes[i]);
            EXPECT_EQ(image->height, c.sizes[i]);
            EXPECT_EQ(image->bitCount, c.bitCount);
            EXPECT_EQ(image->bytes.size(), (*entries)[i].bytesInRes);
            // The mask has one bit per pixel with rows padded to four bytes: a 16-pixel row needs
            // 2 bytes but takes 4, giving 64 in all, and a 48-pixel row takes 8, giving 384.
            EXPECT_EQ(image->maskBits.size(), dibStride(c.sizes[i], 1) * static_cast<size_t>(c.sizes[i]));
        }
    }
    // The bubble icon is black and white: a two-entry palette.
    EXPECT_EQ(loadIcon(program(), IDI_NOTIFY, 16, 16)->paletteEntries, 2u);
}

TEST(ProgramResources, IconChooserPicksTheNearestSize)
{
    const auto entries = parseIconGroup(*program().raw(ResourceType::GroupIcon, IDR_MAINFRAME));
    ASSERT_TRUE(entries);
    // The icon has sizes 16, 32 and 48. A request for 20 is 4 from 16 and 12 from 32, so 16 wins;
    // 24 and 40 are exact ties, which go to the larger size. Requests beyond either end get the
    // nearest end.
    const struct {
        int request;
        int chosen;
    } cases[] = {{16, 16}, {20, 16}, {24, 32}, {32, 32}, {40, 48}, {64, 48}, {8, 16}, {0, 16}};
    for (const auto& c : cases) {
        const IconDirEntry* entry = chooseIcon(*entries, c.request, c.request);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, c.chosen) << "request " << c.request;
    }
    // With no entries there is nothing to choose, and the result is null.
    EXPECT_EQ(chooseIcon({}, 16, 16), nullptr);
}

TEST(ProgramResources, AcceleratorsAreTheFrameworkStandardKeys)
{
    constexpr uint8_t kVirt = 0x01, kShift = 0x04, kCtrl = 0x08;
    // Vector equality covers count and order as well as contents. Letters can stand for key codes
    // because the virtual-key codes of A to Z equal their capital ASCII values.
    const std::vector<std::array<int, 3>> expected = {
        {kVirt | kCtrl, 'N', ID_FILE_NEW},
        {kVirt | kCtrl, 'O', ID_FILE_OPEN},
        {kVirt | kCtrl, 'S', ID_FILE_SAVE},
        {kVirt | kCtrl, 'Z', ID_EDIT_UNDO},
        {kVirt | kCtrl, 'X', ID_EDIT_CUT},
        {kVirt | kCtrl, 'C', ID_EDIT_COPY},
        {kVirt | kCtrl, 'V', ID_EDIT_PASTE},
        {kVirt, 0x75, ID_NEXT_PANE},
        {kVirt | kShift, 0x75, ID_PREV_PANE},
    };
    const auto table = parseAcceleratorTable(*program().raw(ResourceType::Accelerator, IDR_MAINFRAME));
    ASSERT_TRUE(table);
    std::vector<std::array<int, 3>> got;
    for (const Accelerator& a : *table) {
        got.push_back({a.flags, a.key, a.command});
    }
    EXPECT_EQ(got, expected);
}

TEST(ProgramResources, HighResolutionMarker)
{
    const ResourceEntry* entry = program().find(named(u"CEUX"), named(u"HI_RES_AWARE"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->data.size(), 2u);
    // The value is assembled low byte first, so bytes 1 and 0 give 1 | 0 << 8 = 1; the shift binds
    // tighter than the or.
    EXPECT_EQ(std::to_integer<int>(entry->data[0]) | std::to_integer<int>(entry->data[1]) << 8, 1);
}

TEST(ProgramResources, VersionIsOnePointOne)
{
    const auto data = program().raw(ResourceType::Version, 1);
    ASSERT_TRUE(data);
    const auto info = parseVersionInfo(*data);
    ASSERT_TRUE(info);
    // The high word is the major number and the low word the minor, so 0x00010001 reads 1.1. With
    // the zero low half it must agree with the text "1, 1, 0, 0" checked below.
    EXPECT_EQ(info->fixed.fileVersionMS, 0x00010001u);
    EXPECT_EQ(info->fixed.fileVersionLS, 0u);
    EXPECT_EQ(info->fixed.productVersionMS, 0x00010001u);
    EXPECT_EQ(info->fixed.productVersionLS, 0u);
    EXPECT_EQ(narrow(info->strings.at(u"ProductName")), "Brewtick");
    EXPECT_EQ(narrow(info->strings.at(u"FileVersion")), "1, 1, 0, 0");
}

}  // namespace
}  // namespace bt::res
