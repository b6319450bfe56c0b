// LabelAnnouncementTests.cpp: which changes of the focus's label a reader is
// told of: texts of a new kind at once, a count only at its round values.
#include "platform/host/sdl/LabelAnnouncement.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

TEST(LabelAnnouncement, TellsNewKindsOfTextAtOnceAndACountAtRoundValues)
{
    struct Case {
        const char* heard;
        const char* now;
        bool told;
    };
    const Case cases[] = {
        {"", "4:00", true},                     // the count starts
        {"4:00", "3:59", false},                // every second is not told
        {"4:00", "3:01", false},
        {"4:00", "3:00", true},                 // a whole minute is
        {"12:00", "9:59", false},               // one digit fewer is still a count
        {"10:00", "9:00", true},
        {"1:00", "0:00", true},
        {"0:00", "Your tea is ready.", true},   // a message at once
        {"3:00", "Your tea is ready.", true},
        {"Your tea is ready.", "Your tea is ready.", false},
        {"3:00", "", false},                    // nothing to say
        {"2:00", "4:00", true},                 // another tea chosen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.told, bt::host::sdl::announcesLabelChange(c.heard, c.now)) << c.heard << " -> " << c.now;
    }
}

}  // namespace
}  // namespace bt::test
