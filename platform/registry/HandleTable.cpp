// HandleTable.cpp: handle numbering and lookup.
#include "platform/registry/HandleTable.h"

namespace bt::registry {

HKEY HandleTable::add(KeyId key)
{
    const std::uintptr_t value = m_next;
    // Moves forward only, and clear() leaves it alone: 0x10000 is followed by 0x10004 even if the
    // first was closed. Adding one key twice gives two independent handles.
    m_next += kHandleStep;
    m_keys.emplace(value, key);
    return reinterpret_cast<HKEY>(value);
}

std::optional<KeyId> HandleTable::find(HKEY handle) const
{
    const auto found = m_keys.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == m_keys.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool HandleTable::remove(HKEY handle)
{
    return m_keys.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0;
}

} // namespace bt::registry
