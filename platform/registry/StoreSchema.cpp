// StoreSchema.cpp: the store's tables, bringing an older store up to date, and
// attaching a connection (RegistryStore::attach).
#include "platform/registry/RegistryStore.h"

#include "platform/registry/NameFolding.h"

#include <string>

namespace bt::registry {

namespace {

// Version 1: names folded by simple case folding. Stores of version 0 folded
// them fully; attach folds them again.
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS vals(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, folded));
-- Enumeration walks a key's children in creation order: without these, every
-- step sorted all of them again.
CREATE INDEX IF NOT EXISTS vals_order ON vals(key, id);
CREATE INDEX IF NOT EXISTS keys_order ON keys(parent, id);
INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES(1, NULL, x'', x'');
)sql";

int queryInt(sqlite3* db, const char* sql, int& answer)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            answer = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Recomputes the folded column of every row of table (keys or vals).
int refold(sqlite3* db, const std::string& table)
{
    std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> rows;
    {
        Statement select(db, "SELECT id, name FROM " + table);
        if (!select.valid()) {
            return SQLITE_ERROR;
        }
        Statement::Use use(select);
        int rc = SQLITE_ROW;
        while ((rc = use.step()) == SQLITE_ROW) {
            rows.emplace_back(use.integer(0), use.blob(1));
        }
        if (rc != SQLITE_DONE) {
            return rc;
        }
    }
    Statement update(db, "UPDATE " + table + " SET folded = ?1 WHERE id = ?2");
    if (!update.valid()) {
        return SQLITE_ERROR;
    }
    for (const auto& [id, name] : rows) {
        Statement::Use use(update);
        const int rc = use.bind(1, foldedBytes(nameFromBytes(name))).bind(2, id).step();
        if (rc != SQLITE_DONE) {
            return rc;
        }
    }
    return SQLITE_OK;
}

enum class Schema { Current, Missing };

int schemaState(sqlite3* db, Schema& state)
{
    int version = -1;
    int objects = 0;
    int rc = queryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) {
        rc = queryInt(db,
                      "SELECT count(*) FROM sqlite_schema WHERE name IN ('keys', 'vals', 'vals_order', 'keys_order')",
                      objects);
    }
    state = version == kSchemaVersion && objects == 4 ? Schema::Current : Schema::Missing;
    return rc;
}

// Creates what is missing and brings an older store to this version, inside the
// caller's transaction.
int upgradeSchema(sqlite3* db)
{
    int version = -1;
    int rc = queryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && version < kSchemaVersion) {
        rc = refold(db, "keys");
        if (rc == SQLITE_OK) {
            rc = refold(db, "vals");
        }
    }
    if (rc == SQLITE_OK) {
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        rc = sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr);
    }
    return rc;
}

StoreError attachError(int rc)
{
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return StoreError::Busy;
    }
    // A plain SQL error here means columns or tables of another shape.
    const bool foreign = primary == SQLITE_ERROR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    return foreign ? StoreError::Foreign : StoreError::Fault;
}

} // namespace

Result<std::unique_ptr<RegistryStore>> RegistryStore::attach(sqlite3* db, Access access)
{
    // A store already complete is only read, so opening does not wait for another
    // process's write lock. Otherwise the upgrade and the check of every statement
    // share one transaction: a store refused is set aside with the bytes it had.
    Schema state = Schema::Missing;
    int rc = sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = schemaState(db, state);
    }
    // A read-only store cannot be upgraded: an older one is read as it is.
    const bool upgrade = state == Schema::Missing && access == Access::Writable;
    if (rc == SQLITE_OK && upgrade) {
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = upgradeSchema(db);
        }
    }
    const auto undo = [db] {
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    };
    if (rc != SQLITE_OK) {
        undo();
        return attachError(rc);
    }
    std::unique_ptr<RegistryStore> store(new RegistryStore(db, access));
    if (!store->prepared()) {
        store->m_db = nullptr;
        undo();
        // Without its tables a read-only store is no one's: nothing to set aside.
        return access == Access::ReadOnly ? StoreError::Fault : StoreError::Foreign;
    }
    if (upgrade && !store->exec("COMMIT")) {
        store->m_db = nullptr;
        undo();
        return StoreError::Fault;
    }
    return store;
}

} // namespace bt::registry
