// HandleTable.cpp: handle values, lookup and CloseHandle.
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"

namespace bt::kernel {

namespace {

// Spaced out so that a handle off by a little is never another live handle.
constexpr uintptr_t kHandleStep = 4;

}  // namespace

HandleTable& HandleTable::instance()
{
    // Never destroyed: detached threads may close handles during process exit.
    static HandleTable* const table = new HandleTable();
    return *table;
}

HANDLE HandleTable::insert(std::shared_ptr<KernelObject> object)
{
    std::lock_guard lock(m_mutex);
    const uintptr_t value = m_next;
    m_next += kHandleStep;
    m_objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::find(HANDLE handle) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> HandleTable::remove(HANDLE handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_objects.end()) {
        return nullptr;
    }
    std::shared_ptr<KernelObject> object = std::move(it->second);
    m_objects.erase(it);
    return object;
}

std::shared_ptr<KernelObject> findObject(HANDLE handle)
{
    std::shared_ptr<KernelObject> object = HandleTable::instance().find(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

std::shared_ptr<KernelObject> findObject(HANDLE handle, KernelObject::Kind kind)
{
    std::shared_ptr<KernelObject> object = findObject(handle);
    if (object != nullptr && object->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

std::shared_ptr<Signal> signalOfHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> object = HandleTable::instance().find(handle);
    return object == nullptr ? nullptr : object->signal;
}

}  // namespace bt::kernel

BOOL CloseHandle(HANDLE hObject)
{
    // The object may die here; that happens outside the table's lock.
    if (bt::kernel::HandleTable::instance().remove(hObject) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
