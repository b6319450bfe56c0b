// StoreTests.cpp: the preset store across one run of the program: created on a
// fresh device, read at start, rewritten at exit (by Menu > Exit too) with what loaded.
#include "tests/program/ProgramFixture.h"

namespace bt::test {
namespace {

using ProgramStore = ProgramTest;

TEST_F(ProgramStore, AFirstRunCreatesTheStoreAndLeavesBlackAtExit)
{
    startProgram();
    const StoreContents atStart = readStore();
    EXPECT_TRUE(atStart.keyExists);
    EXPECT_TRUE(atStart.presets.empty()) << "the default preset reached the store before exit";
    EXPECT_EQ(1, screen().presetCount());
    EXPECT_EQ(u"Black", screen().presetName(0));

    EXPECT_EQ(0, run().close());
    const StoreContents atExit = readStore();
    EXPECT_EQ((std::vector<StoredPreset>{{u"Black", 4}}), atExit.presets);
    EXPECT_EQ(0, atExit.otherValues);
}

TEST_F(ProgramStore, ExitRewritesTheStoreDroppingWhatDidNotLoad)
{
    seedPresets({{u"Green", 3}, {u"Zero", 0}, {u"Oolong", 6}});
    startProgram();
    // Menu > Exit, the last item of the right soft key's popup.
    driver().key(VK_F2);
    driver().key(VK_UP);
    driver().key(VK_RETURN);
    EXPECT_EQ(0, run().waitForExit());
    EXPECT_EQ((std::vector<StoredPreset>{{u"Green", 3}, {u"Oolong", 6}}), readStore().presets);
}

}  // namespace
}  // namespace bt::test
