// HandleTable.h: the HKEY values handed to the program and the keys behind them.
//
// Handle values are never reused, so a closed handle stays invalid for the
// life of the process instead of silently naming a later key. The table's size
// is the process's open-key count, which drives the transaction.
#pragma once

#include "platform/registry/RegistryStore.h"

#include <api/registry.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace bt::registry {

class HandleTable {
public:
    HKEY add(KeyId key);
    // nullopt for a handle this table never gave out or has already closed.
    std::optional<KeyId> find(HKEY handle) const;
    bool remove(HKEY handle);
    std::size_t size() const { return m_keys.size(); }
    void clear() { m_keys.clear(); }

private:
    // Far from null and from the predefined roots, and 4-aligned like a pointer.
    static constexpr std::uintptr_t kFirstHandle = 0x10000;
    static constexpr std::uintptr_t kHandleStep = 4;

    std::unordered_map<std::uintptr_t, KeyId> m_keys;
    std::uintptr_t m_next = kFirstHandle;
};

} // namespace bt::registry
