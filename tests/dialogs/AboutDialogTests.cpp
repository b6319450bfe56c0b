// AboutDialogTests.cpp: the About dialog closes by its one soft key and by the title
// bar's OK, and changes nothing on the way.
#include "tests/dialogs/DialogsFixture.h"

namespace bt::test {
namespace {

using DialogsAbout = DialogsTest;

TEST_F(DialogsAbout, CancelAndTheTitleBarOkBothCloseItAndChangeNothing)
{
    startProgram({{u"Green", 3}, {u"Oolong", 6}});
    for (const char* way : {"Cancel", "ok"}) {
        openAbout();
        EXPECT_EQ(u"About Brewtick", ProgramScreen::text(dialog()));
        if (std::string(way) == "Cancel") {
            driver().key(VK_F1);
        } else {
            ok();
        }
        EXPECT_FALSE(dialogOpen()) << way;
        EXPECT_EQ(screen().frame(), GetForegroundWindow()) << way;
        EXPECT_EQ((std::vector<std::u16string>{u"Green", u"Oolong"}), chooser()) << way;
        EXPECT_EQ(0, screen().selectedPreset()) << way;
    }
    EXPECT_EQ((std::vector<Preset>{{u"Green", 3}, {u"Oolong", 6}}), storeAtExit());
}

}  // namespace
}  // namespace bt::test
