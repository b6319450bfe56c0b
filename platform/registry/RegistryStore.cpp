// RegistryStore.cpp: the queries behind the registry calls, and what they remember between calls.
#include "platform/registry/RegistryStore.h"

#include "platform/registry/NameFolding.h"

namespace bt::registry {

// Every prepared statement of the store: attach refuses a store where one fails.
struct RegistryStore::StatementSpec {
    // Pointing at the member lets one table drive both the constructor and prepared(). A Statement
    // member left out of the table would stay empty, and prepared() would not notice.
    Statement RegistryStore::*member;
    const char* sql;
};

std::span<const RegistryStore::StatementSpec> RegistryStore::statements()
{
    // LIMIT -1 means no limit in SQLite, so m_valueAt can be stepped on to the following rows,
    // while the subkey queries fetch one row per call. Overwriting a value changes only type and
    // data: its id, and so its place in the enumeration, and its first spelling stay. coalesce
    // turns the NULL that max gives for a key without rows into 0.
    static const StatementSpec kStatements[] = {
        {&RegistryStore::m_findChild, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"},
        {&RegistryStore::m_createChild, "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)"},
        {&RegistryStore::m_existing, "SELECT id FROM keys WHERE id = ?1"},
        {&RegistryStore::m_deleteKey, "DELETE FROM keys WHERE id = ?1 AND id <> 1"},
        {&RegistryStore::m_value, "SELECT name, type, data FROM vals WHERE key = ?1 AND folded = ?2"},
        {&RegistryStore::m_setValue,
         "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"},
        {&RegistryStore::m_deleteValue, "DELETE FROM vals WHERE key = ?1 AND folded = ?2"},
        // The two value walks: from an index, and on after a row.
        {&RegistryStore::m_valueAt,
         "SELECT id, name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT -1 OFFSET ?2"},
        {&RegistryStore::m_subKeyAt, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY id LIMIT 1 OFFSET ?2"},
        {&RegistryStore::m_keyCounts, "SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?1"},
        {&RegistryStore::m_valueCounts,
         "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0) FROM vals WHERE key = ?1"},
        {&RegistryStore::m_valueAfter, "SELECT id, name, type, data FROM vals WHERE key = ?1 AND id > ?2 ORDER BY id"},
        {&RegistryStore::m_subKeyAfter, "SELECT id, name FROM keys WHERE parent = ?1 AND id > ?2 ORDER BY id LIMIT 1"},
    };
    return kStatements;
}

bool RegistryStore::prepared() const
{
    for (const StatementSpec& spec : statements()) {
        if (!(this->*spec.member).valid()) {
            return false;
        }
    }
    return true;
}

RegistryStore::RegistryStore(sqlite3* db, Access access) : m_db(db), m_access(access)
{
    for (const StatementSpec& spec : statements()) {
        this->*spec.member = Statement(db, spec.sql);
    }
}

RegistryStore::~RegistryStore()
{
    // Statements must be finalised before the connection closes; members are
    // destroyed after this body, so close with the lazy form that waits for them.
    if (m_db != nullptr) {
        sqlite3_close_v2(m_db);
    }
}

bool RegistryStore::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Result<Done> RegistryStore::begin()
{
    // Between transactions another process may have changed anything.
    forgetCaches();
    // IMMEDIATE takes the write lock now: another process's open transaction
    // makes this wait (busy timeout) instead of failing later on a stale read
    // snapshot.
    // A read-only store never takes the write lock: its writes fail as they come.
    const char* const begin = m_access == Access::Writable ? "BEGIN IMMEDIATE" : "BEGIN";
    const int rc = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        return Done{};
    }
    // The low byte of an extended result code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xFF gives 5, SQLITE_BUSY.
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? StoreError::Busy : StoreError::Fault;
}

bool RegistryStore::commit(Failure& failure)
{
    // A SELECT still standing on a row would keep its read lock past COMMIT, so the value walk has
    // to end first.
    forgetCaches();
    if (exec("COMMIT")) {
        return true;
    }
    // Taken before the rollback, since a later call on the connection can overwrite the error
    // state.
    failure = lastFailure();
    rollback();
    return false;
}

Failure RegistryStore::lastFailure() const
{
    return Failure{sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db)};
}

void RegistryStore::rollback()
{
    forgetCaches();
    // SQLite ends the transaction by itself after some errors, such as a full disk, and a ROLLBACK
    // would then fail for want of one.
    if (inTransaction()) {
        exec("ROLLBACK");
    }
}

bool RegistryStore::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool RegistryStore::savepoint()
{
    stopValueWalk();
    return exec("SAVEPOINT call");
}

void RegistryStore::release()
{
    exec("RELEASE call");
}

void RegistryStore::undoSavepoint()
{
    // Undoing rows does not lower SQLite's change count, so a key created and cached inside this
    // savepoint would still look valid. The caches have to be dropped explicitly.
    forgetCaches();
    exec("ROLLBACK TO call");
    exec("RELEASE call");
}

Result<KeyId> RegistryStore::findChild(KeyId parent, std::u16string_view name)
{
    Statement::Use use(m_findChild);
    const int rc = use.bind(1, parent).bind(2, foldedBytes(name)).step();
    if (rc == SQLITE_ROW) {
        return use.integer(0);
    }
    return rc == SQLITE_DONE ? StoreError::NotFound : StoreError::Fault;
}

Result<KeyId> RegistryStore::createChild(KeyId parent, std::u16string_view name)
{
    stopValueWalk();
    Statement::Use use(m_createChild);
    if (use.bind(1, parent).bind(2, nameBytes(name)).bind(3, foldedBytes(name)).step() != SQLITE_DONE) {
        return StoreError::Fault;
    }
    return sqlite3_last_insert_rowid(m_db);
}

Result<KeyId> RegistryStore::existing(KeyId key)
{
    // Repeated calls on the same key skip the query until this connection changes a row. Only a
    // found key is remembered, so a missing one is looked up afresh.
    if (key == m_existingKey && unchangedSince(m_existingAt)) {
        return key;
    }
    Statement::Use use(m_existing);
    const int rc = use.bind(1, key).step();
    if (rc == SQLITE_ROW) {
        m_existingKey = key;
        m_existingAt = sqlite3_total_changes64(m_db);
        return key;
    }
    return rc == SQLITE_DONE ? StoreError::NotFound : StoreError::Fault;
}

Result<Done> RegistryStore::deleteKey(KeyId key)
{
    stopValueWalk();
    Statement::Use use(m_deleteKey);
    if (use.bind(1, key).step() != SQLITE_DONE) {
        return StoreError::Fault;
    }
    // The query spares id 1, so deleting the root key affects no row and ends as NotFound, like an
    // id that is already gone.
    return sqlite3_changes(m_db) > 0 ? Result<Done>(Done{}) : StoreError::NotFound;
}

Result<const StoredValue*> RegistryStore::value(KeyId key, std::u16string_view name)
{
    // The comparison is exact: after enumerating "Volume", asking for "Volume" returns the held
    // copy, while "VOLUME" goes on to the folded query and finds the same row. The cursor's key
    // and change count show that the copy is still current.
    if (m_valueCursor.key == key && unchangedSince(m_valueCursor.changes) && m_enumerated.name == name) {
        return &m_enumerated;
    }
    Statement::Use use(m_value);
    const int rc = use.bind(1, key).bind(2, foldedBytes(name)).step();
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? StoreError::NotFound : StoreError::Fault;
    }
    m_found = StoredValue{nameFromBytes(use.blobView(0)), static_cast<std::uint32_t>(use.integer(1)), use.blob(2)};
    return &m_found;
}

Result<Done> RegistryStore::setValue(KeyId key, std::u16string_view name, std::uint32_t type,
                                     std::span<const std::uint8_t> data)
{
    stopValueWalk();
    Statement::Use use(m_setValue);
    use.bind(1, key).bind(2, nameBytes(name)).bind(3, foldedBytes(name)).bind(4, std::int64_t{type}).bind(5, data);
    if (use.step() != SQLITE_DONE) {
        return StoreError::Fault;
    }
    return Done{};
}

Result<Done> RegistryStore::deleteValue(KeyId key, std::u16string_view name)
{
    stopValueWalk();
    Statement::Use use(m_deleteValue);
    if (use.bind(1, key).bind(2, foldedBytes(name)).step() != SQLITE_DONE) {
        return StoreError::Fault;
    }
    return sqlite3_changes(m_db) > 0 ? Result<Done>(Done{}) : StoreError::NotFound;
}

void RegistryStore::forgetCaches()
{
    stopValueWalk();
    // A default Cursor has a change count of -1, which unchangedSince refuses. The old contents of
    // m_enumerated remain but can no longer be returned.
    m_valueCursor = Cursor{};
    m_subKeyCursor = Cursor{};
    m_existingAt = -1;
}

bool RegistryStore::unchangedSince(std::int64_t changes) const
{
    return changes >= 0 && changes == sqlite3_total_changes64(m_db);
}

std::optional<std::int64_t> RegistryStore::continueAfter(const Cursor& cursor, KeyId key, std::uint32_t index) const
{
    // Any change may have moved the rows.
    if (!unchangedSince(cursor.changes) || cursor.key != key) {
        return std::nullopt;
    }
    // With the cursor at index 4 on row 17, index 5 gives 17 and the query takes the first id
    // above it. Index 4 gives 16, so row 17 itself comes back. Other indexes need the offset
    // query.
    if (index == cursor.index + 1) {
        return cursor.row;
    }
    if (index == cursor.index) {
        return cursor.row - 1;
    }
    return std::nullopt;
}

Result<const StoredValue*> RegistryStore::valueAt(KeyId key, std::uint32_t index)
{
    const bool sameWalk = m_valueCursor.key == key && unchangedSince(m_valueCursor.changes);
    // Serves a caller that repeats an index, for example with a larger buffer after
    // ERROR_MORE_DATA.
    if (sameWalk && index == m_valueCursor.index) {
        return &m_enumerated;
    }
    // The kept statement still has its bindings and stands on the previous row, so one step
    // reaches the wanted one.
    if (sameWalk && index == m_valueCursor.index + 1 && m_valueWalk != nullptr) {
        Statement::Use use(*m_valueWalk);
        return walkValue(use, key, index);
    }
    // A statement part-way through its rows cannot be rebound, so the old walk is reset first. The
    // cursor survives this, and continueAfter can still use it, as it can after savepoint() has
    // stopped the walk.
    stopValueWalk();
    const std::optional<std::int64_t> after = continueAfter(m_valueCursor, key, index);
    m_valueWalk = after ? &m_valueAfter : &m_valueAt;
    Statement::Use use(*m_valueWalk);
    use.bind(1, key).bind(2, after ? *after : std::int64_t{index});
    return walkValue(use, key, index);
}

Result<const StoredValue*> RegistryStore::walkValue(Statement::Use& use, KeyId key, std::uint32_t index)
{
    const int rc = use.step();
    if (rc != SQLITE_ROW) {
        m_valueWalk = nullptr; // the use resets the statement
        return rc == SQLITE_DONE ? StoreError::NotFound : StoreError::Fault;
    }
    // The cursor and m_enumerated are updated together, because value() and valueAt() take the
    // cursor as proof of what the copy holds.
    m_valueCursor = Cursor{key, index, use.integer(0), sqlite3_total_changes64(m_db)};
    decodeName(use.blobView(1), m_enumerated.name);
    m_enumerated.type = static_cast<std::uint32_t>(use.integer(2));
    const std::span<const std::uint8_t> data = use.blobView(3);
    m_enumerated.data.assign(data.begin(), data.end());
    use.keep();
    return &m_enumerated;
}

void RegistryStore::stopValueWalk()
{
    if (m_valueWalk != nullptr) {
        m_valueWalk->reset();
        m_valueWalk = nullptr;
    }
}

Result<std::u16string> RegistryStore::subKeyAt(KeyId key, std::uint32_t index)
{
    const std::optional<std::int64_t> after = continueAfter(m_subKeyCursor, key, index);
    // Deleting a subkey raises the change count and voids the cursor: with A, B and C, once A is
    // deleted index 0 goes through the offset query and gives B.
    Statement::Use use(after ? m_subKeyAfter : m_subKeyAt);
    const int rc = use.bind(1, key).bind(2, after ? *after : std::int64_t{index}).step();
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? StoreError::NotFound : StoreError::Fault;
    }
    m_subKeyCursor = Cursor{key, index, use.integer(0), sqlite3_total_changes64(m_db)};
    return nameFromBytes(use.blob(1));
}

Result<KeyInfo> RegistryStore::info(KeyId key)
{
    KeyInfo info;
    {
        Statement::Use use(m_keyCounts);
        // An aggregate without GROUP BY gives one row even for a key with no subkeys, so any other
        // result is a fault. An id that no longer exists gives zeros, not NotFound.
        if (use.bind(1, key).step() != SQLITE_ROW) {
            return StoreError::Fault;
        }
        info.subKeys = static_cast<std::uint32_t>(use.integer(0));
        // length() of a blob counts bytes and a UTF-16 unit takes two: a stored name of 10 bytes
        // counts as 5 characters.
        info.maxSubKeyLength = static_cast<std::uint32_t>(use.integer(1) / 2);
    }
    Statement::Use use(m_valueCounts);
    if (use.bind(1, key).step() != SQLITE_ROW) {
        return StoreError::Fault;
    }
    info.values = static_cast<std::uint32_t>(use.integer(0));
    info.maxValueNameLength = static_cast<std::uint32_t>(use.integer(1) / 2);
    info.maxValueSize = static_cast<std::uint32_t>(use.integer(2));
    return info;
}

} // namespace bt::registry
