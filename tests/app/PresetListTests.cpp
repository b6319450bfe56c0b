// PresetListTests.cpp: loading and saving the presets against a real registry store.
#include "app/PresetList.h"

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "tests/app/StoreFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace storetest;

namespace {

using Entries = std::vector<std::pair<std::u16string, LONG>>;

Entries entriesOf(CPresetList& list)
{
    Entries entries;
    for (INT_PTR i = 0; i < list.m_presets.GetSize(); i++) {
        entries.emplace_back(std::u16string(list.m_presets[i]->m_strName), list.m_presets[i]->m_nMinutes);
    }
    return entries;
}

// Reads through a fresh list, so the result can only come from the store and not from presets
// another list still holds.
Entries loaded()
{
    CPresetList list;
    list.Load();
    return entriesOf(list);
}

// The store's values as (name, minutes), in enumeration order; -1 marks a non-DWORD.
Entries stored()
{
    Entries entries;
    for (const auto& [name, value] : valuesOf(kPresetsPath)) {
        // A DWORD of 0xFFFFFFFF would also come out as -1, so the negative minutes in these tests
        // use other values.
        LONG minutes = -1;
        if (value.type == REG_DWORD && value.data.size() == 4) {
            // The lowest byte comes first: FE FF FF FF becomes -2, and 04 00 00 00 becomes 4.
            minutes = static_cast<LONG>(value.data[0] | value.data[1] << 8 | value.data[2] << 16 | value.data[3] << 24);
        }
        entries.emplace_back(name, minutes);
    }
    return entries;
}

// Saves from a list that never called Load. The list owns the presets added to it, so nothing is
// deleted here.
void saveList(const Entries& entries)
{
    CPresetList list;
    for (const auto& [name, minutes] : entries) {
        list.m_presets.Add(new Preset(name.c_str(), minutes));
    }
    list.Save();
}

Entries sorted(Entries entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(PresetList, FirstStartCreatesBothKeysAndOnlyTheDefault)
{
    ASSERT_FALSE(keyExists(kStorePath));
    CPresetList list;
    list.Load();
    EXPECT_EQ((Entries{{u"Black", 4}}), entriesOf(list));
    EXPECT_TRUE(keyExists(kPresetsPath));
    // Load creates the key but writes no value; the default lives only in memory until Save.
    EXPECT_TRUE(stored().empty());

    list.Save();
    const auto values = valuesOf(kPresetsPath);
    ASSERT_EQ(1u, values.size());
    EXPECT_EQ(u"Black", values[0].first);
    EXPECT_EQ(DWORD(REG_DWORD), values[0].second.type);
    EXPECT_EQ(dwordBytes(4), values[0].second.data);
    EXPECT_TRUE(valuesOf(kStorePath).empty());
}

// The default stands in for a key with no values at all. Here the key has values, none of them
// usable, so the list must stay empty.
TEST(PresetList, StoreWithoutPositiveNumbersLoadsEmptyWithoutDefault)
{
    const std::vector<std::function<void()>> seeds = {
        [] { setDword(kPresetsPath, u"Zero", 0); },
        [] { setDword(kPresetsPath, u"Negative", static_cast<DWORD>(-4)); },
        [] { setString(kPresetsPath, u"Words", u"tea"); },
        [] {
            setDword(kPresetsPath, u"Zero", 0);
            setString(kPresetsPath, u"Two", u"12");
        },
    };
    for (size_t i = 0; i < seeds.size(); i++) {
        // Each seed needs a key of its own, or values from the seed before would still be there.
        deleteKey(kStorePath, u"Presets");
        seeds[i]();
        EXPECT_TRUE(loaded().empty()) << "seed " << i;
    }
}

TEST(PresetList, LoadFollowsEnumerationOrderAndSkipsNonPositive)
{
    setDword(kPresetsPath, u"Green", 3);
    setDword(kPresetsPath, u"Zero", 0);
    setDword(kPresetsPath, u"White", 2);
    setString(kPresetsPath, u"Seven", u"7"); // one character: its code is the number
    setDword(kPresetsPath, u"Rooibos", 6);

    Entries expected;
    for (const auto& [name, minutes] : stored()) {
        // stored() gives -1 for the string value, so its expected number is filled in here: the
        // character 7 has code 0x37, which is 55.
        const LONG value = name == u"Seven" ? 55 : minutes;
        if (value > 0) {
            expected.emplace_back(name, value);
        }
    }
    // Five values less Zero leaves four. Without this check, two empty lists would also compare
    // equal.
    ASSERT_EQ(4u, expected.size());
    EXPECT_EQ(expected, loaded());
}

TEST(PresetList, TheLongestValueNameLoadsAndSaves)
{
    // The registry keeps names of up to 255 characters; Load's buffer holds more.
    const std::u16string longest(255, u'L');
    setDword(kPresetsPath, u"Assam", 1);
    // Placed between two short names, so that a load that stops at the long name or skips it shows
    // up as a missing entry.
    setDword(kPresetsPath, longest, 3);
    setDword(kPresetsPath, u"Sencha", 4);

    CPresetList list;
    list.Load();
    const Entries kept = {{u"Assam", 1}, {longest, 3}, {u"Sencha", 4}};
    EXPECT_EQ(kept, entriesOf(list));

    list.Save();
    EXPECT_EQ(kept, stored());
}

TEST(PresetList, SaveRewritesTheStore)
{
    setDword(kPresetsPath, u"Old", 9);
    setString(kPresetsPath, u"Stray", u"text");
    saveList({{u"Green", 3}, {u"Zero", 0}, {u"GREEN", 5}, {u"Chai", -2}});

    // Case-insensitive names: the later preset's minutes win in the one value.
    const Entries values = stored();
    ASSERT_EQ(3u, values.size());
    Entries lowered;
    for (auto [name, minutes] : values) {
        // Setting bit 0x20 lowers ASCII letters (G, 0x47, becomes g, 0x67), which is enough for
        // these names. The test thus leaves open whether Green or GREEN is the spelling kept.
        std::transform(name.begin(), name.end(), name.begin(), [](char16_t c) { return c | 0x20; });
        lowered.emplace_back(name, minutes);
    }
    EXPECT_EQ((Entries{{u"chai", -2}, {u"green", 5}, {u"zero", 0}}), sorted(lowered));

    // Non-positive minutes are written but do not come back.
    const Entries next = loaded();
    ASSERT_EQ(1u, next.size());
    EXPECT_EQ(5, next[0].second);
}

TEST(PresetList, EmptyListSavesEmptyKeyAndDefaultReturns)
{
    setDword(kPresetsPath, u"Green", 3);
    // An emptied list leaves the key without values, the same state as after a first start, so the
    // next Load brings the default back.
    saveList({});
    EXPECT_TRUE(keyExists(kPresetsPath));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ((Entries{{u"Black", 4}}), loaded());
}

TEST(PresetList, LoadReplacesWhatTheListHeld)
{
    setDword(kPresetsPath, u"Green", 3);
    CPresetList list;
    list.m_presets.Add(new Preset(u"Stale", 1));
    list.Load();
    EXPECT_EQ((Entries{{u"Green", 3}}), entriesOf(list));
}

// The store cannot be read while a folder stands where its file belongs; the file
// waits beside it until the store comes back.
class UnreadableStore {
public:
    UnreadableStore() { bt::registry::Registry::instance().closeStore(); }
    void hide()
    {
        // Closed before the file moves, so that the next access has to open the store again and
        // meets the folder.
        bt::registry::Registry::instance().closeStore();
        std::filesystem::rename(file(), kept());
        std::filesystem::create_directory(file());
    }
    void restore()
    {
        // The folder must go first, since the file cannot be renamed onto it; remove only succeeds
        // while the folder is empty.
        std::filesystem::remove(file());
        std::filesystem::rename(kept(), file());
        bt::registry::Registry::instance().closeStore();
    }

private:
    static std::filesystem::path file() { return std::filesystem::path(std::getenv("BREWTICK_DATA_HOME")) / "registry.db"; }
    static std::filesystem::path kept() { return file().string() + ".kept"; }
};

// Plays the user's edits on the same list object, so what Load and earlier Saves left in it
// carries over from step to step. The array holds plain pointers, so the presets are deleted
// before it is emptied.
void replaceList(CPresetList& list, const Entries& entries)
{
    for (INT_PTR i = 0; i < list.m_presets.GetSize(); i++) {
        delete list.m_presets[i];
    }
    list.m_presets.RemoveAll();
    for (const auto& [name, minutes] : entries) {
        list.m_presets.Add(new Preset(name.c_str(), minutes));
    }
}

// After a start that could not read the store, each Save applies the session's own
// changes to what the store holds: what it renamed or deleted goes, what the store
// held unread stays, and the default that stood in for it is not added unchanged.
TEST(PresetList, AfterAnUnreadableStartSavesApplyOnlyTheSessionsChanges)
{
    struct Step {
        const char* what;
        Entries list;
        bool readable;  // the store at this Save
        Entries stored;  // sorted, after it
    };
    // The steps build on each other. The rename to Matcha cannot reach the hidden store, so Sencha
    // is still there afterwards; the next readable Save removes Sencha and adds Matcha. Black is
    // written only once its minutes differ from the default 4. Deleting everything removes Black
    // and MATCHA, but Green and Oolong stay because this session never loaded them.
    const Step steps[] = {
        {"unchanged", {{u"Black", 4}}, true, {{u"Green", 3}, {u"Oolong", 6}}},
        {"one added", {{u"Black", 4}, {u"Sencha", 3}}, true, {{u"Green", 3}, {u"Oolong", 6}, {u"Sencha", 3}}},
        {"renamed while unreadable", {{u"Black", 4}, {u"Matcha", 3}}, false,
         {{u"Green", 3}, {u"Oolong", 6}, {u"Sencha", 3}}},
        {"then readable", {{u"Black", 4}, {u"Matcha", 3}}, true, {{u"Green", 3}, {u"Matcha", 3}, {u"Oolong", 6}}},
        {"default changed, renamed in case", {{u"Black", 5}, {u"MATCHA", 3}}, true,
         {{u"Black", 5}, {u"Green", 3}, {u"MATCHA", 3}, {u"Oolong", 6}}},
        {"everything deleted", {}, true, {{u"Green", 3}, {u"Oolong", 6}}},
    };

    setDword(kPresetsPath, u"Green", 3);
    setDword(kPresetsPath, u"Oolong", 6);
    UnreadableStore store;
    store.hide();
    CPresetList list;
    list.Load();
    ASSERT_EQ((Entries{{u"Black", 4}}), entriesOf(list));
    bool hidden = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Equal flags mean the store is in the wrong state for this step: readable wanted but
        // hidden, or the reverse. hide and restore must alternate, as each expects the files the
        // other left.
        if (step.readable == hidden) {
            step.readable ? store.restore() : store.hide();
            hidden = !step.readable;
        }
        replaceList(list, step.list);
        list.Save();
        // stored() needs the real file, so it is put back after a Save made while hidden.
        if (hidden) {
            store.restore();
            hidden = false;
        }
        EXPECT_EQ(step.stored, sorted(stored()));
    }
}

} // namespace
