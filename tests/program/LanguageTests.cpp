// LanguageTests.cpp: the program in each language it is translated into, as a user
// of that locale meets it: the main screen, About, the Presets dialog, its delete
// question and the ready bubble, pixel for pixel at 96 dpi against golden/languages/.
#include "tests/program/DialogFixture.h"
#include "tests/support/Golden.h"

#include "res/resource.h"

#include "platform/shell/notify/NotifyTesting.h"

namespace bt::test {
namespace {

struct Language {
    const char* code;    // the references' names
    const char* locale;  // LANG
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

class ProgramLanguage : public DialogTest, public testing::WithParamInterface<Language> {
protected:
    void startIn(const Language& language)
    {
        host::Profile profile;
        profile.languages = host::uiLanguagesFromLocale("", language.locale);
        startProgram(profile);
    }
    testing::AssertionResult matches(const std::string& screen)
    {
        return screenMatchesGolden(BREWTICK_GOLDEN_DIR "/languages", std::string(GetParam().code) + "-" + screen + "-96");
    }
    std::u16string loaded(UINT id)
    {
        WCHAR buffer[128] = {};
        LoadString(nullptr, id, buffer, 128);
        return buffer;
    }
};

TEST_P(ProgramLanguage, MainScreenAboutPresetsDeleteQuestionAndBubble)
{
    startIn(GetParam());
    EXPECT_TRUE(matches("main"));
    openAbout();
    EXPECT_TRUE(matches("about"));
    driver().key(VK_F1);
    ASSERT_FALSE(dialogOpen());

    openPresets();
    EXPECT_TRUE(matches("presets"));
    tapRow(0);
    remove();
    EXPECT_TRUE(matches("delete"));
    answer(IDNO);
    cancel();
    ASSERT_FALSE(dialogOpen());

    pressStartStop();
    driver().bringOtherProgramToFront();
    driver().advance(240000);
    // The words are the translation's, not the English ones that every lookup falls back to.
    EXPECT_EQ(screen().timeText(), loaded(IDS_TEA_READY));
    EXPECT_NE(screen().timeText(), u"Your tea is ready.");
    const auto bubbles = shell::notify::shownBubbles();
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0].title, loaded(IDS_NOTIFY_TITLE));
    EXPECT_TRUE(matches("ready"));
}

INSTANTIATE_TEST_SUITE_P(Translations, ProgramLanguage,
    testing::Values(Language{"de", "de_DE.UTF-8"}, Language{"fr", "fr_FR.UTF-8"}, Language{"es", "es_ES.UTF-8"},
                    Language{"it", "it_IT.UTF-8"}, Language{"nl", "nl_NL.UTF-8"}, Language{"pt-BR", "pt_BR.UTF-8"},
                    Language{"pl", "pl_PL.UTF-8"}, Language{"sv", "sv_SE.UTF-8"}, Language{"ru", "ru_RU.UTF-8"}),
    [](const testing::TestParamInfo<Language>& info) {
        std::string name = info.param.code;
        std::erase(name, '-');
        return name;
    });

}  // namespace
}  // namespace bt::test
