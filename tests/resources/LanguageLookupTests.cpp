// LanguageLookupTests.cpp: the desktop's locale settings to the resource a string,
// menu, dialog or version lookup takes, through every fallback.
#include "tests/resources/ResourceFixtures.h"

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/VersionInfo.h"

#include <string>

namespace bt::res {
namespace {

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Lookup {
    const ResourceModule& module;
    host::UiLanguages languages;

    Bytes data(ResourceType type, uint16_t id) const
    {
        const ResourceEntry* entry = module.find(ordinal(type), ordinal(id), languages);
        return entry != nullptr ? entry->data : Bytes();
    }
    std::string string(uint16_t id) const
    {
        const Bytes block = data(ResourceType::String, static_cast<uint16_t>(id / 16 + 1));
        ByteReader in(block);
        for (uint16_t index = 0; index < id % 16; ++index) {
            in.skip(size_t{in.u16()} * 2);
        }
        std::string text;
        for (uint16_t length = in.u16(); in.ok() && length > 0; --length) {
            text += static_cast<char>(in.u16());
        }
        return text;
    }
    std::string menu() const
    {
        const auto menu = parseMenuTemplate(data(ResourceType::Menu, 20));
        return menu && !menu->items.empty() ? narrow(menu->items[0].text) : "";
    }
    std::string dialog() const
    {
        const auto dialog = parseDialogTemplate(data(ResourceType::Dialog, 10));
        return dialog ? narrow(dialog->caption) : "";
    }
    std::string version() const
    {
        const auto info = parseVersionInfo(data(ResourceType::Version, 1));
        return info ? narrow(info->strings.at(u"FileDescription")) : "";
    }
};

struct Case {
    const char* language;  // LANGUAGE
    const char* locale;    // the messages locale (LC_ALL, LC_MESSAGES or LANG)
    const char* chosen;    // the resource every tagged lookup takes
    const char* neutralOrBritish;
};

TEST(LanguageLookup, LocaleToResourceTable)
{
    const auto module = ResourceModule::open(test::languagesImage());
    ASSERT_NE(module, nullptr);
    const Case cases[] = {
        {"", "de_DE.UTF-8", "de", "neutral"},     // the country's variant missing: the language
        {"", "de_CH.UTF-8", "de-CH", "neutral"},  // the exact variant
        {"", "de_AT@euro", "de", "neutral"},
        {"", "de", "de", "neutral"},
        {"", "pt_BR.UTF-8", "pt-BR", "neutral"},
        {"", "pt_PT.UTF-8", "pt-BR", "neutral"},  // another variant of the language
        {"", "fr_CA.UTF-8", "fr-FR", "neutral"},
        {"", "en_US.UTF-8", "en-US", "en-GB"},
        {"", "en_GB.UTF-8", "en-US", "en-GB"},
        {"", "sv_SE.UTF-8", "en-US", "neutral"},  // not translated: neutral, then US English
        {"", "eo.UTF-8", "en-US", "neutral"},     // a language the device does not know
        {"", "C", "en-US", "neutral"},
        {"", "", "en-US", "neutral"},
        {"sv:fr:de", "de_DE.UTF-8", "fr-FR", "neutral"},  // LANGUAGE first, in its order
        {"de_CH:pt", "en_US.UTF-8", "de-CH", "neutral"},
        {"xx:yy", "de_DE.UTF-8", "en-US", "neutral"},  // names nothing known: not the locale's either
        {"de", "C", "en-US", "neutral"},  // ignored in the C locale, as gettext does
        {"de", "POSIX", "en-US", "neutral"},
        {"de", "C.UTF-8", "de", "neutral"},  // but not in C.UTF-8
        {"", "deutsch", "en-US", "neutral"},  // malformed names
        {"", "DE_de", "en-US", "neutral"},
        {"", "de_DE.", "en-US", "neutral"},
        {"", "de_Deutschland", "en-US", "neutral"},
        {"::de_DE::", "fr_FR.UTF-8", "de", "neutral"},  // empty entries passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + c.language + " locale=" + c.locale);
        const Lookup lookup{*module, host::uiLanguagesFromLocale(c.language, c.locale)};
        EXPECT_EQ(lookup.string(1), c.chosen);
        EXPECT_EQ(lookup.menu(), c.chosen);
        EXPECT_EQ(lookup.dialog(), c.chosen);
        EXPECT_EQ(lookup.version(), c.chosen);
        EXPECT_EQ(lookup.string(16), c.neutralOrBritish);
        // Only in Russian: found in whatever language was asked for.
        EXPECT_EQ(lookup.string(32), "ru-RU");
    }
}

TEST(LanguageLookup, LocaleNamesToLanguageIds)
{
    EXPECT_EQ(host::langIdOfLocale("de_DE.UTF-8"), 0x0407);
    EXPECT_EQ(host::langIdOfLocale("pt_BR"), 0x0416);
    EXPECT_EQ(host::langIdOfLocale("es_ES.UTF-8"), 0x0C0A);
    EXPECT_EQ(host::langIdOfLocale("es_419"), 0x000A);  // a region the device does not tell apart
    EXPECT_EQ(host::langIdOfLocale("ru_UA.UTF-8"), 0x0019);
    EXPECT_EQ(host::langIdOfLocale("sv"), 0x001D);
    EXPECT_EQ(host::langIdOfLocale("de_DE.UTF-8@euro"), 0x0407);
    EXPECT_EQ(host::langIdOfLocale("_DE"), std::nullopt);
    EXPECT_EQ(host::langIdOfLocale("de_"), std::nullopt);
    EXPECT_EQ(host::langIdOfLocale("zz_ZZ"), std::nullopt);
    // A list keeps each language once and its order.
    const host::UiLanguages list = host::uiLanguagesFromLocale("de_DE:fr:de_DE:de", "fr_FR.UTF-8");
    EXPECT_EQ(std::vector<host::LangId>(list.begin(), list.end()), (std::vector<host::LangId>{0x0407, 0x000C, 0x0007}));
}

}  // namespace
}  // namespace bt::res
