// DurabilityScenario.h: the change sequence the writer child runs and the state it starts from.
#pragma once

#include <functional>
#include <string>

namespace bt::registry::test {

inline constexpr const char16_t* kScenarioKey = u"Software\\Durable";

// Replaces everything under kScenarioKey with the starting state.
void writeOldState();

// Opens keys, changes values and subkeys, closes. checkpoint(n) runs before
// step n and once more, with the last n, after the final close.
void runChangeSequence(const std::function<void(int)>& checkpoint);

} // namespace bt::registry::test
