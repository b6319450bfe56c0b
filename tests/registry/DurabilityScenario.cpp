// DurabilityScenario.cpp: a change sequence that touches every kind of write.
#include "tests/registry/DurabilityScenario.h"

#include "tests/registry/RegistryTestSupport.h"

namespace bt::registry::test {

namespace {

// The old state holds the first 24 teas and the change sequence writes 48, so half of its writes
// replace a value and half add one.
constexpr int kTeas = 48;

// Gives distinct names of equal length: 0 becomes "Tea A0" and 47 becomes "Tea E7".
std::u16string teaName(int i)
{
    return u"Tea " + std::u16string(1, static_cast<char16_t>(u'A' + i / 10)) +
           std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
}

} // namespace

void writeOldState()
{
    // The result is ignored: on a first run there is nothing to delete.
    RegDeleteKey(HKEY_CURRENT_USER, kScenarioKey);
    Key root(HKEY_CURRENT_USER, kScenarioKey);
    Key presets(root.get(), u"Presets");
    for (int i = 0; i < kTeas / 2; ++i) {
        // Old values are 0 to 23 and new ones start at 1000, so a reader can tell which state a
        // tea is from.
        setDword(presets.get(), teaName(i), static_cast<DWORD>(i));
    }
    // This value and the Obsolete subtree exist to be deleted by the change sequence.
    setDword(presets.get(), u"Doomed", 13);
    Key obsolete(root.get(), u"Obsolete\\Inside");
    setValue(obsolete.get(), u"Old", REG_SZ, bytesOf(u"old text", true));
}

void runChangeSequence(const std::function<void(int)>& checkpoint)
{
    int step = 0;
    // Counts from 0. With 48 teas the calls run from 0 to 58.
    const auto next = [&] { checkpoint(step++); };
    next();
    Key root(HKEY_CURRENT_USER, kScenarioKey);
    next();
    Key presets(root.get(), u"Presets");
    for (int i = 0; i < kTeas; ++i) {
        next();
        setDword(presets.get(), teaName(i), static_cast<DWORD>(1000 + i));
    }
    next();
    RegDeleteValue(presets.get(), u"Doomed");
    next();
    RegDeleteKey(root.get(), u"Obsolete");
    next();
    Key deep(root.get(), u"Fresh\\Deep");
    next();
    setValue(deep.get(), u"Text", REG_SZ, bytesOf(u"new text", true));
    next();
    setValue(deep.get(), u"Blob", REG_BINARY, {1, 2, 3});
    next();
    // Closed by hand, innermost key first, so that each close falls between two checkpoints
    // instead of after the last one.
    deep.close();
    next();
    presets.close();
    next();
    root.close();
    next();
}

} // namespace bt::registry::test
