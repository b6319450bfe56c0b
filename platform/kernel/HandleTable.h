// HandleTable.h: the process's one table of kernel handles.
//
// Each handle holds one reference to its object; an object outlives its last
// handle while something else (its running thread, a waiter) holds it too.
// Handle values come from an increasing counter and are never reused, so a
// stale handle is recognised as such.
#pragma once

#include "platform/kernel/KernelObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace bt::kernel {

class HandleTable {
public:
    static HandleTable& instance();

    HANDLE insert(std::shared_ptr<KernelObject> object);
    // Null for a closed or bogus handle.
    std::shared_ptr<KernelObject> find(HANDLE handle) const;
    // The object the handle referred to, null if it was not open.
    std::shared_ptr<KernelObject> remove(HANDLE handle);

private:
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> m_objects;
    uintptr_t m_next = 0x10000;
};

// Looks the handle up; on failure sets ERROR_INVALID_HANDLE and returns null.
std::shared_ptr<KernelObject> findObject(HANDLE handle);
std::shared_ptr<KernelObject> findObject(HANDLE handle, KernelObject::Kind kind);

}  // namespace bt::kernel
