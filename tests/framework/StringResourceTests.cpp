// StringResourceTests.cpp: CString::LoadString from the program's embedded string table.
#include <afx.h>

#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"

namespace {

// Loads strings by id and compares their whole text, including the line breaks inside the frame's
// string. An unknown id makes LoadString return FALSE and leaves the CString's earlier text in
// place.
TEST(StringResource, LoadsByIdAndLeavesTextOnMissingId)
{
    ASSERT_NE(nullptr, AfxGetInstanceHandle());
    CString s(u"unchanged");
    EXPECT_TRUE(s.LoadString(IDS_TEA_READY));
    EXPECT_EQ(u"Your tea is ready.", std::u16string(s));
    EXPECT_TRUE(s.LoadString(IDR_MAINFRAME));
    EXPECT_EQ(u"Brewtick\n\nBrewtick", std::u16string(s));

    CString missing(u"unchanged");
    EXPECT_FALSE(missing.LoadString(999));
    EXPECT_EQ(u"unchanged", std::u16string(missing));
}

} // namespace
