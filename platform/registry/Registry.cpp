// Registry.cpp: the call wrapper, the transaction policy and handle resolution.
#include "Registry.h"

#include "DataFolder.h"
#include "StoreFile.h"

namespace bt::registry {

namespace {

bool isPredefinedRoot(HKEY handle)
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // The roots are small negative 32-bit numbers widened to pointer size.
    return static_cast<std::intptr_t>(low) == static_cast<std::intptr_t>(value) && low < 0
        && low <= static_cast<std::int32_t>(0x80000060);
}

} // namespace

LONG errorCode(StoreError error)
{
    switch (error) {
    case StoreError::NotFound:
        return ERROR_FILE_NOT_FOUND;
    case StoreError::Foreign:
        return ERROR_REGISTRY_CORRUPT;
    case StoreError::Fault:
        break;
    }
    return ERROR_REGISTRY_IO_FAILED;
}

Registry& Registry::instance()
{
    static Registry registry;
    return registry;
}

LONG Registry::call(const std::function<LONG(Registry&)>& body)
{
    const std::lock_guard lock(m_mutex);
    if (!m_store) {
        if (const auto folder = deviceDataFolder()) {
            m_store = openStoreFile(*folder);
        }
        if (!m_store) {
            return ERROR_REGISTRY_IO_FAILED;
        }
    }
    if (!m_store->inTransaction() && !m_store->begin()) {
        return ERROR_BUSY;
    }
    if (!m_store->savepoint()) {
        return settle(ERROR_REGISTRY_IO_FAILED);
    }
    const LONG result = body(*this);
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
        m_store->release();
    } else {
        m_store->undoSavepoint();
    }
    return settle(result);
}

LONG Registry::settle(LONG result)
{
    if (m_handles.size() > 0 || !m_store->inTransaction()) {
        return result;
    }
    if (!m_store->commit() && result == ERROR_SUCCESS) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    return result;
}

LONG Registry::resolve(HKEY handle, KeyId& key)
{
    if (handle == HKEY_CURRENT_USER) {
        key = kRootKey;
        return ERROR_SUCCESS;
    }
    if (isPredefinedRoot(handle)) {
        return ERROR_ACCESS_DENIED;
    }
    const auto found = m_handles.find(handle);
    if (!found) {
        return ERROR_INVALID_HANDLE;
    }
    const auto existing = m_store->existing(*found);
    if (!existing) {
        return existing.error() == StoreError::NotFound ? ERROR_KEY_DELETED : errorCode(existing.error());
    }
    key = *found;
    return ERROR_SUCCESS;
}

void Registry::closeStore()
{
    const std::lock_guard lock(m_mutex);
    m_handles.clear();
    if (m_store) {
        m_store->rollback();
        m_store.reset();
    }
}

} // namespace bt::registry
