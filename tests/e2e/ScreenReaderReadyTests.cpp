// ScreenReaderReadyTests.cpp: a real minute counted down behind another program,
// heard by the reader as the ready text and the bubble that appears; its Open.
#include "tests/e2e/ScreenReaderFixture.h"

namespace bt::test {
namespace {

// A real minute, chosen on the bar by the reader, counts down behind another program
// to the ready text and the bubble.
TEST_F(ScreenReader, HearsTheTeaIsReadyAndOpensFromTheBubble)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ("set\n", value("slider", "4", "1"));
    ASSERT_TRUE(appears("slider", "1")) << tree();
    const auto events = testDataDir() / "ready.txt";
    auto listener =
        listen(events, 120, {"object:property-change:accessible-name", "window:create", "object:state-changed:showing"});
    EXPECT_EQ("done\n", act("push button", "Start"));
    // Behind another program when the tea is ready: the bubble comes.
    m_display->activate(m_display->otherWindow());
    ASSERT_TRUE(appears("notification", "Brewtick Notification", 75)) << tree();
    const std::string t = tree();
    SCOPED_TRACE(t);
    EXPECT_TRUE(hasLine(t, "label | 'Your tea is ready.' |")) << "the time label";
    EXPECT_TRUE(hasLine(t, "label | 'Your tea is ready.' | showing,enabled | ")) << "the bubble's text";
    EXPECT_TRUE(hasLine(t, "push button | 'Open'"));
    EXPECT_TRUE(hasLine(t, "push button | 'Hide'"));
    EXPECT_TRUE(hasLine(t, "frame | 'Brewtick' | showing,enabled")) << "the frame is no longer active";
    const std::string ready = "accessible-name | label | 'Your tea is ready.'";
    const std::string bubble = "window:create | notification | 'Brewtick Notification'";
    // What a screen reader announces a notification by.
    const std::string showing = "object:state-changed:showing | notification | 'Brewtick Notification' | 1";
    const std::string said = heard(events, {ready, bubble, showing});
    listener->kill();
    EXPECT_NE(std::string::npos, said.find(ready)) << said;
    EXPECT_NE(std::string::npos, said.find(bubble)) << said;
    EXPECT_NE(std::string::npos, said.find(showing)) << said;
    EXPECT_EQ("done\n", act("push button", "Open"));
    EXPECT_TRUE(appears("frame", "Brewtick")) << tree();
    EXPECT_FALSE(hasLine(tree(), "notification")) << "Open takes the bubble away";
    EXPECT_TRUE(hasLine(tree(), "frame | 'Brewtick' | showing,active")) << "and brings the frame to the front";
}

}  // namespace
}  // namespace bt::test
