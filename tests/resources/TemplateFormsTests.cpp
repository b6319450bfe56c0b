// TemplateFormsTests.cpp: the extended dialog and menu forms, menu flags and
// named resources, from the fixture image.
#include "tests/resources/ResourceFixtures.h"

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/MenuTemplate.h"

namespace bt::res {
namespace {

// Parses the dialog, menus, named entry and string blocks of the fixture image and compares them
// with literals. fixture() supplies one module to every test; from there a test either passes raw
// bytes to a template parser or queries find() and string() directly. The tests only read the
// module, so they can run in any order.
const ResourceModule& fixture()
{
    // Static, so the image is opened on the first call and the module outlives the entry pointers
    // the tests take from it.
    static const auto module = ResourceModule::open(test::fixtureImage());
    EXPECT_NE(module, nullptr);
    return *module;
}

TEST(ResourceTemplateForms, ExtendedDialog)
{
    const auto dlg = parseDialogTemplate(*fixture().raw(ResourceType::Dialog, 7));
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->extended);
    EXPECT_EQ(dlg->style, 0x80C00040u);  // the compiler adds WS_CAPTION for the caption
    EXPECT_EQ(dlg->exStyle, 0x8u);
    EXPECT_EQ((std::array{dlg->x, dlg->y, dlg->cx, dlg->cy}), (std::array<int16_t, 4>{1, 2, 120, 80}));
    EXPECT_EQ(dlg->caption, u"Extended");
    EXPECT_EQ(dlg->pointSize, 9);
    EXPECT_EQ(dlg->weight, 700);
    EXPECT_TRUE(dlg->italic);
    EXPECT_EQ(dlg->typeface, u"Tahoma");
    ASSERT_EQ(dlg->items.size(), 2u);

    const DialogItem& button = dlg->items[0];
    // Cut to 16 bits, 70000 would read as 70000 - 65536 = 4464, so this value exposes a parser
    // that reads the short form.
    EXPECT_EQ(button.id, 70000u);  // ids are 32-bit in this form
    EXPECT_EQ(button.style, 0x50000001u);
    EXPECT_EQ(button.exStyle, 0x200u);
    EXPECT_EQ(button.helpId, 42u);
    EXPECT_EQ(button.windowClass.string(), u"BUTTON");
    EXPECT_EQ(button.title.string(), u"Go");

    const DialogItem& label = dlg->items[1];
    // An id of all ones has to come back as -1, as it does for labels in the standard form.
    EXPECT_EQ(label.controlId(), -1);
    EXPECT_TRUE(label.isAtom(ControlAtom::Static));
    EXPECT_EQ((std::array{label.x, label.y, label.cx, label.cy}), (std::array<int16_t, 4>{5, 30, 50, 8}));
}

TEST(ResourceTemplateForms, MenuFlagsInBothForms)
{
    const auto ex = parseMenuTemplate(*fixture().raw(ResourceType::Menu, 8));
    ASSERT_TRUE(ex);
    ASSERT_EQ(ex->items.size(), 2u);
    EXPECT_EQ(ex->items[0].text, u"Plain");
    EXPECT_EQ(ex->items[0].id, 11u);
    const MenuItem& sub = ex->items[1];
    EXPECT_TRUE(sub.popup);
    // In the extended form a popup carries an id of its own, next to its children.
    EXPECT_EQ(sub.id, 12u);
    ASSERT_EQ(sub.children.size(), 3u);
    EXPECT_TRUE(sub.children[0].grayed);
    EXPECT_EQ(sub.children[0].id, 13u);
    EXPECT_TRUE(sub.children[1].separator);
    EXPECT_TRUE(sub.children[2].checked);
    // Checked and grayed are separate flags, and one must not imply the other.
    EXPECT_FALSE(sub.children[2].grayed);

    // The same flags are encoded differently in the standard form, yet must arrive in the same
    // MenuItem fields.
    const auto standard = parseMenuTemplate(*fixture().raw(ResourceType::Menu, 9));
    ASSERT_TRUE(standard);
    ASSERT_EQ(standard->items.size(), 2u);
    EXPECT_TRUE(standard->items[0].grayed);
    EXPECT_FALSE(standard->items[0].checked);
    EXPECT_TRUE(standard->items[1].checked);
    EXPECT_FALSE(standard->items[1].separator);
}

TEST(ResourceTemplateForms, NamedResourcesMatchWithoutCase)
{
    // The spelling of the type varies while the name stays fixed, and each must reach the same
    // four bytes.
    for (const char16_t* type : {u"CUSTOM", u"custom", u"Custom"}) {
        const ResourceEntry* entry = fixture().find(named(type), named(u"lowercase"));
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->data.size(), 4u);
        EXPECT_EQ(std::to_integer<int>(entry->data[0]), 0x34);
    }
    // One letter short of the real name: a lookup that matched on a prefix would wrongly succeed.
    EXPECT_EQ(fixture().find(named(u"CUSTOM"), named(u"LOWERCAS")), nullptr);
    // A name never matches an ordinal, nor the reverse.
    EXPECT_EQ(fixture().find(named(u"CUSTOM"), ordinal(1)), nullptr);
    // Dialogs are type number 5 and the fixture has a dialog 7, so reading the text "5" as a
    // number would find it.
    EXPECT_EQ(fixture().find(named(u"5"), ordinal(7)), nullptr);
}

TEST(ResourceTemplateForms, StringBlocksSplitAtSixteen)
{
    // Id 15 is the last slot of block 0 and 16 the first of block 1; 4000 = 250 * 16 opens a block
    // far from both.
    EXPECT_EQ(fixture().string(15), u"Last of block zero");
    EXPECT_EQ(fixture().string(16), u"First of block one");
    EXPECT_EQ(fixture().string(4000), u"Far away");
    // Ids 14 and 17 share blocks with strings that exist, so an empty slot must count as missing.
    EXPECT_FALSE(fixture().string(14));
    EXPECT_FALSE(fixture().string(17));
    EXPECT_FALSE(fixture().string(0xFFFFFFFF));
}

}  // namespace
}  // namespace bt::res
