// TranslationsTests.cpp: each translation of the program and of the device's own
// texts has every menu, dialog and string the English one has, numbered and laid
// out as the English one: a block or template missing from a language would show
// the English, a string missing from a block would show nothing at all.
#include "tests/resources/ResourceFixtures.h"

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/SystemStrings.h"

#include <set>
#include <string>

namespace bt::res {
namespace {

constexpr host::LangId kEnglish = 0x0409;
const std::set<host::LangId> kTranslated = {0x0007, 0x000C, 0x000A, 0x0010, 0x0013, 0x0416, 0x0015, 0x001D, 0x0019};

bool isText(const ResourceEntry& entry)
{
    return matchesKey(entry.type, ordinal(ResourceType::Menu)) || matchesKey(entry.type, ordinal(ResourceType::Dialog)) ||
           matchesKey(entry.type, ordinal(ResourceType::String));
}

std::set<host::LangId> languagesOf(const ResourceModule& module)
{
    std::set<host::LangId> languages;
    for (const ResourceEntry& entry : module.entries()) {
        if (isText(entry) && entry.language != kEnglish) {
            languages.insert(entry.language);
        }
    }
    return languages;
}

void expectSameMenu(const std::vector<MenuItem>& english, const std::vector<MenuItem>& translated)
{
    ASSERT_EQ(english.size(), translated.size());
    for (size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(english[i].id, translated[i].id);
        EXPECT_EQ(english[i].popup, translated[i].popup);
        EXPECT_EQ(english[i].separator, translated[i].separator);
        EXPECT_EQ(english[i].text.empty(), translated[i].text.empty());
        expectSameMenu(english[i].children, translated[i].children);
    }
}

void expectSameDialog(const DialogTemplate& english, const DialogTemplate& translated)
{
    EXPECT_EQ(english.style, translated.style);
    EXPECT_EQ(english.exStyle, translated.exStyle);
    EXPECT_EQ((std::array{english.x, english.y, english.cx, english.cy}),
              (std::array{translated.x, translated.y, translated.cx, translated.cy}));
    EXPECT_EQ(english.pointSize, translated.pointSize);
    EXPECT_EQ(english.typeface, translated.typeface);
    EXPECT_FALSE(translated.caption.empty());
    ASSERT_EQ(english.items.size(), translated.items.size());
    for (size_t i = 0; i < english.items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const DialogItem& a = english.items[i];
        const DialogItem& b = translated.items[i];
        EXPECT_EQ(a.style, b.style);
        EXPECT_EQ((std::array{a.x, a.y, a.cx, a.cy}), (std::array{b.x, b.y, b.cx, b.cy}));
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.windowClass.value, b.windowClass.value);
        EXPECT_EQ(a.title.isOrdinal(), b.title.isOrdinal());
        EXPECT_EQ(a.title.ordinal(), b.title.ordinal());
        EXPECT_EQ(a.title.string().empty(), b.title.string().empty());
    }
}

// Which of a string block's sixteen entries hold text.
std::vector<bool> filledEntries(Bytes block)
{
    std::vector<bool> filled;
    ByteReader in(block);
    for (int index = 0; index < 16; ++index) {
        const uint16_t length = in.u16();
        in.skip(size_t{length} * 2);
        filled.push_back(length > 0);
    }
    EXPECT_TRUE(in.ok());
    return filled;
}

TEST(Translations, EveryProgramTextInEveryLanguageWithTheEnglishLayout)
{
    const ResourceModule& module = programModule();
    ASSERT_EQ(languagesOf(module), kTranslated);
    for (const host::LangId language : kTranslated) {
        host::UiLanguages wanted;
        wanted.add(language);
        for (const ResourceEntry& english : module.entries()) {
            if (!isText(english) || english.language != kEnglish) {
                continue;
            }
            SCOPED_TRACE("language " + std::to_string(language) + ", resource type " +
                         std::to_string(english.type.ordinal()) + " name " + std::to_string(english.name.ordinal()));
            const ResourceEntry* translated = module.find(english.type, english.name, wanted);
            ASSERT_EQ(translated->language, language);
            switch (static_cast<ResourceType>(english.type.ordinal())) {
            case ResourceType::Menu: {
                const auto a = parseMenuTemplate(english.data), b = parseMenuTemplate(translated->data);
                ASSERT_TRUE(a && b);
                expectSameMenu(a->items, b->items);
                break;
            }
            case ResourceType::Dialog: {
                const auto a = parseDialogTemplate(english.data), b = parseDialogTemplate(translated->data);
                ASSERT_TRUE(a && b);
                expectSameDialog(*a, *b);
                break;
            }
            default:
                EXPECT_EQ(filledEntries(english.data), filledEntries(translated->data));
            }
        }
    }
}

TEST(Translations, EveryDeviceTextInEveryLanguage)
{
    const ResourceModule& module = systemModule();
    ASSERT_EQ(languagesOf(module), kTranslated);
    const ResourceEntry* english = module.find(ordinal(ResourceType::String), ordinal(1), host::UiLanguages());
    ASSERT_NE(english, nullptr);
    ASSERT_EQ(english->language, kEnglish);
    for (const host::LangId language : kTranslated) {
        SCOPED_TRACE("language " + std::to_string(language));
        host::UiLanguages wanted;
        wanted.add(language);
        const ResourceEntry* translated = module.find(ordinal(ResourceType::String), ordinal(1), wanted);
        ASSERT_EQ(translated->language, language);
        EXPECT_EQ(filledEntries(english->data), filledEntries(translated->data));
    }
}

}  // namespace
}  // namespace bt::res
