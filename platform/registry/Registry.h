// Registry.h: the process's registry session: one store, one handle table, one lock.
//
// Every API call runs through call(): under the mutex (keys may be used from
// several threads), inside the process's transaction.
//
// The transaction: the first call begins it with BEGIN IMMEDIATE, which takes
// the database's write lock. It is committed as soon as no thread taking part
// in it can be in the middle of a change sequence: once each of them has since
// waited (any platform wait: the message loop, Wait*, Sleep) or ended, when the
// process's last open key closes, or when the process exits normally. So a
// sequence that a thread makes without waiting in between (the exit save:
// delete, then rewrite) reaches the disk whole or not at all, and nothing is
// held while the program sits in its message loop: other processes see each
// change as they would on the device. While one process holds the lock for
// such a sequence, another's call waits for it at most about a second and then
// fails with ERROR_BUSY.
//
// A write that the store cannot take (a full disk, a read-only file) undoes
// the sequence it belongs to, and the rest of the sequence fails too, until it
// ends: the store keeps what it had before, never a part of the sequence. A
// store that is read-only begins with BEGIN and never takes the write lock.
// Store failures are told (StoreFaults.h).
#pragma once

#include "platform/registry/HandleTable.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/StoreFaults.h"

#include <api/registry.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace bt::registry {

class Registry {
public:
    // Created on first use and never destroyed: platform threads may still call
    // in while the process exits. Its store is committed and closed at exit.
    static Registry& instance();

    // What a call's body does: reads, writes with one statement, or writes with
    // several that fail together (a savepoint undoes the ones before a failure).
    enum class Kind { Read, Write, WriteSteps };

    // Runs one API call; the body's result is the call's, unless the commit
    // that follows it fails.
    LONG call(const std::function<LONG(Registry&)>& body, Kind kind);

    // Inside call() only.
    RegistryStore& store() { return *m_store; }
    // The key behind a handle: ERROR_ACCESS_DENIED for roots other than
    // HKEY_CURRENT_USER, ERROR_INVALID_HANDLE for closed or unknown handles,
    // ERROR_KEY_DELETED when the key is gone.
    LONG resolve(HKEY handle, KeyId& key);
    HKEY addHandle(KeyId key) { return m_handles.add(key); }
    bool removeHandle(HKEY handle) { return m_handles.remove(handle); }

    // Ends the process's use of the store as a kill would: changes not yet
    // committed are dropped and every handle becomes invalid. The next call
    // opens the store again, as a new process would.
    void closeStore();

private:
    Registry() = default;

    LONG run(const std::function<LONG(Registry&)>& body, Kind kind);
    bool open();
    // The calling thread takes part in the open transaction.
    void join();
    // The calling thread waits or ends: its change sequence is over.
    void threadPauses();
    // Commits what is open, if anything, and starts counting afresh.
    bool endTransaction();
    void exitProcess();
    LONG settle(LONG result);
    void tellFailure(StoreAction action, const Failure& failure);

    std::mutex m_mutex;
    std::unique_ptr<RegistryStore> m_store;
    std::filesystem::path m_file;
    LONG m_openError = ERROR_SUCCESS;  // of the last open that failed
    std::string m_readOnlyReason;      // why the store open now cannot be written
    HandleTable m_handles;
    // Numbers the transactions, so that a thread knows whether it takes part in
    // the one open now without taking the lock.
    std::atomic<std::uint64_t> m_transaction{1};
    std::size_t m_threadsInTransaction = 0;
    bool m_begun = false;  // this transaction was begun, and SQLite may have dropped it
    bool m_lost = false;   // SQLite dropped it: the sequence fails until it ends
    bool m_wrote = false;  // a write succeeded in it
    FaultReporter m_faults;
};

// The registry's error code for a store failure.
LONG errorCode(StoreError error);

} // namespace bt::registry
