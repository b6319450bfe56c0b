// StaticOrderTests.cpp: thePresets exists before any ordinary static of the program
// (such as the application object) is constructed.
#include "app/PresetList.h"

#include <gtest/gtest.h>

namespace {

// Constructed like theApp: an ordinary static in a file linked before the store.
struct EarlyUser {
    // thePresets deletes this preset at exit, which the leak checker sees.
    EarlyUser() { thePresets.m_presets.Add(new Preset(u"Added before main", 2)); }
};

EarlyUser earlyUser;

TEST(PresetList, ThePresetsIsConstructedBeforeOrdinaryStatics)
{
    // Had thePresets been constructed after earlyUser, its construction would have
    // emptied the array again.
    ASSERT_EQ(1, thePresets.m_presets.GetSize());
    EXPECT_EQ(u"Added before main", std::u16string(thePresets.m_presets[0]->m_strName));
}

} // namespace
