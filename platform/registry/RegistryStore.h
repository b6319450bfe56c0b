// RegistryStore.h: the key tree and its typed values in one SQLite database.
//
// Keys form a tree under the root key (HKEY_CURRENT_USER); each key and value
// keeps its name as typed and a folded copy for case-insensitive lookup. Ids
// are never reused, so a stale id always means a deleted key. Order of creation
// is the order of ids, which is what enumeration follows.
//
// The store does not lock: Registry serialises every call and decides where
// transactions begin and end.
#pragma once

#include "platform/registry/Statement.h"
#include "platform/registry/StoreResult.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bt::registry {

using KeyId = std::int64_t;
inline constexpr KeyId kRootKey = 1;

struct StoredValue {
    std::u16string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

struct KeyInfo {
    std::uint32_t subKeys = 0;
    std::uint32_t maxSubKeyLength = 0; // characters, no terminator
    std::uint32_t values = 0;
    std::uint32_t maxValueNameLength = 0; // characters, no terminator
    std::uint32_t maxValueSize = 0;       // bytes
};

// Why a statement failed: SQLite's extended result code and the system error behind it.
struct Failure {
    int code = SQLITE_OK;
    int systemError = 0;
};

class RegistryStore {
public:
    enum class Access { Writable, ReadOnly };

    // Takes over an open connection. A writable store gets the tables when
    // missing. Foreign when the database holds other tables of the same names;
    // Fault when it could not be written, or is read-only without the tables.
    // On failure the caller still owns the connection.
    static Result<std::unique_ptr<RegistryStore>> attach(sqlite3* db, Access access);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The process-wide transaction. begin waits a while for another process's
    // write lock, then gives up with Busy. A failed commit is rolled back.
    Result<Done> begin();
    bool commit(Failure& failure);
    void rollback();
    bool inTransaction() const;
    // Why the last failing call on the store failed.
    Failure lastFailure() const;
    // One API call's changes, undone together when the call fails half-way.
    bool savepoint();
    void release();
    void undoSavepoint();

    Result<KeyId> findChild(KeyId parent, std::u16string_view name);
    Result<KeyId> createChild(KeyId parent, std::u16string_view name);
    // The id itself while the key exists, NotFound once it was deleted.
    Result<KeyId> existing(KeyId key);
    Result<Done> deleteKey(KeyId key);

    // The value as the store holds it, valid until the next call on the store.
    Result<const StoredValue*> value(KeyId key, std::u16string_view name);
    Result<Done> setValue(KeyId key, std::u16string_view name, std::uint32_t type,
                          std::span<const std::uint8_t> data);
    Result<Done> deleteValue(KeyId key, std::u16string_view name);

    // NotFound past the last one. The value is valid until the next call on the store.
    Result<const StoredValue*> valueAt(KeyId key, std::uint32_t index);
    Result<std::u16string> subKeyAt(KeyId key, std::uint32_t index);
    Result<KeyInfo> info(KeyId key);

private:
    struct StatementSpec;

    RegistryStore(sqlite3* db, Access access);
    bool exec(const char* sql);
    static std::span<const StatementSpec> statements();
    // Whether every statement of the table was prepared.
    bool prepared() const;

    // Where the last enumeration call of its kind stopped. Programs ask for
    // index 0, 1, 2, ...; continuing after the last row keeps each call short
    // where an offset would skip all the rows before it again.
    struct Cursor {
        KeyId key = 0;
        std::uint32_t index = 0;
        std::int64_t row = 0;
        std::int64_t changes = -1;  // the connection's change count it was taken at
    };
    // The row to continue after for (key, index), if the cursor leads there.
    std::optional<std::int64_t> continueAfter(const Cursor& cursor, KeyId key, std::uint32_t index) const;
    // Whether something read at that change count still holds: this connection is
    // the only writer inside a transaction, and caches are forgotten between them.
    bool unchangedSince(std::int64_t changes) const;
    void forgetCaches();
    // Ends the value enumeration's walk: before any change, and between transactions.
    void stopValueWalk();
    Result<const StoredValue*> walkValue(Statement::Use& use, KeyId key, std::uint32_t index);

    sqlite3* m_db;
    Access m_access;
    Statement m_findChild, m_createChild, m_existing, m_deleteKey;
    Statement m_value, m_setValue, m_deleteValue;
    Statement m_valueAt, m_subKeyAt, m_keyCounts, m_valueCounts;
    Statement m_valueAfter, m_subKeyAfter;
    Cursor m_valueCursor, m_subKeyCursor;
    // The statement the value enumeration walks with, kept on its last row, so
    // that the next index costs one step (null when none is kept).
    Statement* m_valueWalk = nullptr;
    // The value the last enumeration returned: programs read a value again by the
    // name just enumerated, and that needs no second, case-folded lookup.
    StoredValue m_enumerated;
    StoredValue m_found;  // the last value looked up by name
    // The last key found to exist: every call on a handle checks its key first.
    KeyId m_existingKey = 0;
    std::int64_t m_existingAt = -1;
};

} // namespace bt::registry
