// Golden.h: the device screen compared, pixel for pixel, with a reference PNG.
//
// The title bar is left out: its clock shows the time of day. With
// BREWTICK_UPDATE_GOLDEN=1 the reference is rewritten from the screen instead.
// A mismatch writes <name>.actual.png (the screen) and <name>.diff.png (the
// reference faded, differing pixels in magenta) beside the reference, for a look;
// a match removes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace bt::test {

// rowsBelow: rows at the bottom left out of the comparison.
testing::AssertionResult screenMatchesGolden(const std::string& goldenDir, const std::string& name, int rowsBelow = 0);

}  // namespace bt::test
