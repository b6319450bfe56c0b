// StoreFile.cpp: connection settings, validity checks and the set-aside rename.
#include "StoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

namespace bt::registry {

namespace {

// Another process holds the write lock only while one of its threads runs a
// change sequence without waiting; no call waits longer than this for it.
constexpr int kBusyWaitMs = 1'000;

// The registry serialises every use of its connection, so SQLite's own lock
// around each call would be paid for nothing.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

enum class Check { Valid, NotAStore, Failed };

// Two processes opening at once must not both set the same file aside, so the
// whole open runs under an exclusive lock on the folder.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0) {
            ::close(m_fd); // also drops the lock
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

bool isCorruption(int rc)
{
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that answers one text row.
int queryText(sqlite3* db, const char* sql, std::string& answer)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Read-only, so that a file set aside keeps exactly the bytes it had: tables
// other than the store's, or the store's with other columns, mean another
// program's database.
Check checkTables(sqlite3* db)
{
    std::string others;
    int rc = queryText(db,
                        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' "
                        "AND name NOT IN ('keys', 'vals', 'sqlite_sequence')",
                        others);
    if (rc != SQLITE_OK) {
        return isCorruption(rc) ? Check::NotAStore : Check::Failed;
    }
    if (others != "0") {
        return Check::NotAStore;
    }
    struct Shape {
        const char* table;
        const char* columns;
    };
    for (const Shape shape : {Shape{"keys", "SELECT id, parent, name, folded FROM keys"},
                              Shape{"vals", "SELECT id, key, name, folded, type, data FROM vals"}}) {
        std::string count;
        const std::string exists = std::string("SELECT count(*) FROM sqlite_schema WHERE name = '") + shape.table + "'";
        if (queryText(db, exists.c_str(), count) != SQLITE_OK) {
            return Check::Failed;
        }
        sqlite3_stmt* statement = nullptr;
        const bool fits = sqlite3_prepare_v2(db, shape.columns, -1, &statement, nullptr) == SQLITE_OK;
        sqlite3_finalize(statement);
        if (count != "0" && !fits) {
            return Check::NotAStore;
        }
    }
    return Check::Valid;
}

Check configure(sqlite3* db)
{
    sqlite3_busy_timeout(db, kBusyWaitMs);
    std::string answer;
    int rc = queryText(db, "PRAGMA integrity_check(1)", answer);
    if (rc != SQLITE_OK) {
        return isCorruption(rc) ? Check::NotAStore : Check::Failed;
    }
    if (answer != "ok") {
        return Check::NotAStore;
    }
    return checkTables(db);
}

// Only once the store is accepted: switching the journal rewrites the header.
Check useWal(sqlite3* db)
{
    std::string answer;
    // WAL: a kill at any moment leaves the last commit intact, and commits
    // never wait for readers. FULL syncs the log on every commit.
    int rc = queryText(db, "PRAGMA journal_mode = WAL", answer);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        return Check::Valid;
    }
    return isCorruption(rc) ? Check::NotAStore : Check::Failed;
}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // Filesystems without the flag: a hard link never replaces either.
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file)
{
    const std::string stem = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path aside = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        if (renameNoReplace(file, aside)) {
            // Journal files belong to the old contents; left in place they
            // would be replayed into the fresh store.
            for (const char* sidecar : {"-wal", "-shm", "-journal"}) {
                const std::filesystem::path from = file.string() + sidecar;
                std::error_code ignored;
                if (std::filesystem::exists(from, ignored)) {
                    renameNoReplace(from, aside.string() + sidecar);
                }
            }
            return aside;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<RegistryStore> openStoreFile(const std::filesystem::path& folder)
{
    const FolderLock lock(folder);
    const std::filesystem::path file = folder / kStoreFileName;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, kOpenFlags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        Check check = configure(db);
        if (check == Check::Valid) {
            auto store = RegistryStore::attach(db);
            if (store && useWal(db) == Check::Valid) {
                return std::move(*store);
            }
            if (store) {
                return nullptr;
            }
            check = store.error() == StoreError::Foreign ? Check::NotAStore : Check::Failed;
        }
        sqlite3_close_v2(db);
        if (check == Check::Failed || attempt > 0) {
            return nullptr;
        }
        const auto aside = setAside(file);
        if (!aside) {
            std::fprintf(stderr, "brewtick: the registry store %s is not a valid database and could not be moved\n",
                         file.c_str());
            return nullptr;
        }
        std::fprintf(stderr, "brewtick: the registry store %s is not a valid database; it was moved to %s\n",
                     file.c_str(), aside->c_str());
    }
    return nullptr;
}

} // namespace bt::registry
