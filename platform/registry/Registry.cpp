// Registry.cpp: the call wrapper, the transaction policy and handle resolution.
#include "platform/registry/Registry.h"

#include "platform/registry/DataFolder.h"
#include "platform/registry/StoreFile.h"

#include "platform/kernel/Kernel.h"

#include <cstdlib>

namespace bt::registry {

namespace {

// The transaction the calling thread takes part in (0: none).
thread_local std::uint64_t t_transaction = 0;
thread_local bool t_exitHookSet = false;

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
    case StoreError::Busy:
        return ERROR_BUSY;
    case StoreError::Fault:
        break;
    }
    return ERROR_REGISTRY_IO_FAILED;
}

Registry& Registry::instance()
{
    static Registry* const registry = [] {
        auto* created = new Registry;
        kernel::setWaitHook([] { instance().threadPauses(); });
        std::atexit([] { instance().exitProcess(); });
        return created;
    }();
    return *registry;
}

LONG Registry::call(const std::function<LONG(Registry&)>& body, Kind kind)
{
    LONG result = ERROR_SUCCESS;
    {
        const std::lock_guard lock(m_mutex);
        result = run(body, kind);
    }
    m_faults.deliver();
    return result;
}

LONG Registry::run(const std::function<LONG(Registry&)>& body, Kind kind)
{
    if (!m_store && !open()) {
        return m_openError;
    }
    // SQLite rolled back what this sequence did so far: nothing after it may
    // reach the store without it.
    if (m_begun && !m_store->inTransaction()) {
        m_lost = true;
    }
    if (m_lost) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    if (!m_store->inTransaction()) {
        if (const auto begun = m_store->begin(); !begun) {
            // Nothing could be read then either; a create may only have opened.
            tellFailure(kind == Kind::Write ? StoreAction::Save : StoreAction::Read, m_store->lastFailure());
            return errorCode(begun.error());
        }
        m_begun = true;
    }
    join();
    const bool steps = kind == Kind::WriteSteps;
    if (steps && !m_store->savepoint()) {
        tellFailure(StoreAction::Save, m_store->lastFailure());
        return settle(ERROR_REGISTRY_IO_FAILED);
    }
    const LONG result = body(*this);
    const bool writes = kind != Kind::Read;
    if (result == ERROR_REGISTRY_IO_FAILED) {
        tellFailure(writes ? StoreAction::Save : StoreAction::Read, m_store->lastFailure());
    } else if (result == ERROR_SUCCESS && writes) {
        m_wrote = true;
    }
    if (steps && m_store->inTransaction()) {
        if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
            m_store->release();
        } else {
            m_store->undoSavepoint();
        }
    }
    // A write the store could not take spoils the sequence it belongs to: what
    // came before it is undone, and what follows fails until the sequence ends.
    if (writes && result == ERROR_REGISTRY_IO_FAILED) {
        m_store->rollback();
    }
    if (!m_store->inTransaction()) {
        m_lost = true;
    }
    return settle(result);
}

bool Registry::open()
{
    std::filesystem::path wanted;
    std::string why;
    const auto folder = deviceDataFolder(&wanted, &why);
    if (!folder) {
        m_faults.tell(StoreAction::Read, wanted / kStoreFileName, why);
        m_openError = ERROR_REGISTRY_IO_FAILED;
        return false;
    }
    m_file = *folder / kStoreFileName;
    OpenedStore opened = openStoreFile(*folder);
    if (!opened.store) {
        m_faults.tell(StoreAction::Read, m_file, opened.reason);
        m_openError = errorCode(opened.error);
        return false;
    }
    m_store = std::move(opened.store);
    m_readOnlyReason = opened.reason;
    if (m_readOnlyReason.empty()) {
        m_faults.clear();
    }
    return true;
}

void Registry::tellFailure(StoreAction action, const Failure& failure)
{
    // A read-only store's writes fail for the reason it could not be opened for writing.
    const bool readOnly = (failure.code & 0xFF) == SQLITE_READONLY && !m_readOnlyReason.empty();
    m_faults.tell(action, m_file, readOnly ? m_readOnlyReason : describeFailure(failure.code, failure.systemError));
}

void Registry::join()
{
    const std::uint64_t open = m_transaction.load();
    if (t_transaction == open) {
        return;
    }
    t_transaction = open;
    ++m_threadsInTransaction;
    if (!t_exitHookSet) {
        // A thread that ends has ended its sequence too. Threads the platform did
        // not make never run the hook; their part ends with the last key.
        t_exitHookSet = true;
        kernel::atThreadExit([] { instance().threadPauses(); });
    }
}

void Registry::threadPauses()
{
    // Every wait of every thread comes here: most take no part in a transaction.
    if (t_transaction == 0 || t_transaction != m_transaction.load()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        if (t_transaction != m_transaction.load()) {
            return;
        }
        t_transaction = 0;
        if (--m_threadsInTransaction == 0) {
            endTransaction();
        }
    }
    m_faults.deliver();
}

bool Registry::endTransaction()
{
    m_transaction.fetch_add(1);
    m_threadsInTransaction = 0;
    const bool lost = m_lost;
    const bool wrote = m_wrote;
    m_begun = m_lost = m_wrote = false;
    if (!m_store || !m_store->inTransaction()) {
        return !lost;
    }
    Failure failure;
    if (!m_store->commit(failure)) {
        tellFailure(StoreAction::Save, failure);
        return false;
    }
    if (wrote) {
        m_faults.clear();
    }
    return true;
}

LONG Registry::settle(LONG result)
{
    if (m_handles.size() > 0) {
        return result;
    }
    if (!endTransaction() && result == ERROR_SUCCESS) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    return result;
}

void Registry::exitProcess()
{
    m_faults.stopDelivering();
    const std::lock_guard lock(m_mutex);
    endTransaction();
    m_handles.clear();
    m_store.reset();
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
    m_transaction.fetch_add(1);
    m_threadsInTransaction = 0;
    m_begun = m_lost = m_wrote = false;
    if (m_store) {
        m_store->rollback();
        m_store.reset();
    }
}

} // namespace bt::registry
