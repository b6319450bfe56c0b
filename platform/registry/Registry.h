// Registry.h: the process's registry session: one store, one handle table, one lock.
//
// Every API call runs through call(): under the mutex (keys may be used from
// several threads), inside the process-wide transaction, inside a savepoint that
// undoes a call which fails half-way.
//
// The transaction: the first call while no key is open begins it with BEGIN
// IMMEDIATE, which takes the database's write lock; the call after which no key
// of the process is open any more commits it. So everything the program does
// between opening its first key and closing its last reaches the disk as one
// transaction, and a kill before that commit leaves the store as it was. Another
// process that opens a key meanwhile waits in its own BEGIN (busy timeout) until
// this commit, then sees the result: the two never interleave, so neither loses
// the other's writes. The price is that a process holding a key open keeps other
// processes waiting; the program only opens keys for the span of one operation.
#pragma once

#include "HandleTable.h"
#include "RegistryStore.h"

#include "api/registry.h"

#include <functional>
#include <memory>
#include <mutex>

namespace bt::registry {

class Registry {
public:
    static Registry& instance();

    // Runs one API call; the body's result is the call's, unless the commit
    // that follows it fails.
    LONG call(const std::function<LONG(Registry&)>& body);

    // Inside call() only.
    RegistryStore& store() { return *m_store; }
    // The key behind a handle: ERROR_ACCESS_DENIED for roots other than
    // HKEY_CURRENT_USER, ERROR_INVALID_HANDLE for closed or unknown handles,
    // ERROR_KEY_DELETED when the key is gone.
    LONG resolve(HKEY handle, KeyId& key);
    HKEY addHandle(KeyId key) { return m_handles.add(key); }
    bool removeHandle(HKEY handle) { return m_handles.remove(handle); }

    // Ends the process's use of the store as an exit would: changes not yet
    // committed are dropped and every handle becomes invalid. The next call
    // opens the store again, as a new process would.
    void closeStore();

private:
    Registry() = default;
    LONG settle(LONG result);

    std::mutex m_mutex;
    std::unique_ptr<RegistryStore> m_store;
    HandleTable m_handles;
};

// The registry's error code for a store failure.
LONG errorCode(StoreError error);

} // namespace bt::registry
