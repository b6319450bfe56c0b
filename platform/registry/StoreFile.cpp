// StoreFile.cpp: what registry.db may be, connection settings, validity checks,
// the read-only fallback and the set-aside rename.
#include "platform/registry/StoreFile.h"

#include "platform/registry/StoreFaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
// whole open runs under an exclusive lock on the folder. Another process holds
// it only while it opens; it is waited for as long as for the store's own lock.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0) {
            return;  // a folder that cannot be opened is not shared either
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                m_held = errno != EWOULDBLOCK;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

    // False only when another process kept it too long.
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = true;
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
    sqlite3_extended_result_codes(db, 1);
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

// Why registry.db cannot be the store, when it exists and is no regular file.
std::optional<std::string> refusal(const std::filesystem::path& file)
{
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        return std::nullopt; // absent: it is created
    }
    if (S_ISLNK(status.st_mode)) {
        return "it is a symbolic link, which is not followed";
    }
    if (S_ISDIR(status.st_mode)) {
        return "it is a folder, not a file";
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    return std::nullopt;
}

std::string reasonOf(sqlite3* db)
{
    return describeFailure(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

// A store that is not there yet is made: when that fails, SQLite tells of its
// retry for reading (no such file), not of why the folder refused a new file.
// The folder is asked through SQLite's own call table, as SQLite asks.
std::string whyNotOpened(sqlite3* db, const std::filesystem::path& folder, const std::filesystem::path& file)
{
    struct stat status {};
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const auto access = vfs != nullptr ? reinterpret_cast<int (*)(const char*, int)>(vfs->xGetSystemCall(vfs, "access"))
                                       : nullptr;
    if (::lstat(file.c_str(), &status) != 0 && errno == ENOENT && access != nullptr
        && access(folder.c_str(), W_OK | X_OK) != 0) {
        return describeFailure(SQLITE_READONLY_DIRECTORY, errno);
    }
    return reasonOf(db);
}

// A URI for the file: the path percent-encoded, then the parameters.
std::string fileUri(const std::filesystem::path& file, const char* parameters)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return uri + "?" + parameters;
}

bool hasLog(const std::filesystem::path& file)
{
    std::error_code ignored;
    return std::filesystem::exists(file.string() + "-wal", ignored);
}

// A reader of a store in WAL mode makes its log and index beside it where it
// can, and cannot remove them again: read-only, the store is read through its
// log only when one is there (a writer left it, or has the store open now),
// else as the file alone (immutable: nothing beside it is opened or made).
sqlite3* openReader(const std::filesystem::path& file, bool throughLog)
{
    sqlite3* db = nullptr;
    const std::string uri = fileUri(file, throughLog ? "mode=ro" : "immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The store as it is, for reading only; where its log cannot be read (a
// read-only folder without the index), the file alone.
OpenedStore openReadOnly(const std::filesystem::path& file, const std::string& reason)
{
    const bool log = hasLog(file);
    for (const bool throughLog : {log, !log}) {
        sqlite3* db = openReader(file, throughLog);
        if (db != nullptr && configure(db) == Check::Valid) {
            auto store = RegistryStore::attach(db, RegistryStore::Access::ReadOnly);
            if (store) {
                return {std::move(*store), StoreError::Fault, reason};
            }
        }
        sqlite3_close_v2(db);
    }
    return {nullptr, StoreError::Fault, reason};
}

// The store is a few pages read at start and written at a save: SQLite's
// per-connection slabs (a bulk page cache, small-allocation lookaside) would
// stay resident for the whole run and save nothing measurable.
void useSmallFootprint()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Refused once SQLite is running (another user of it started it first); the defaults then hold.
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    });
}

} // namespace

OpenedStore openStoreFile(const std::filesystem::path& folder)
{
    useSmallFootprint();
    const FolderLock lock(folder);
    if (!lock.held()) {
        return {nullptr, StoreError::Busy, describeFailure(SQLITE_BUSY, 0)};
    }
    const std::filesystem::path file = folder / kStoreFileName;
    if (const auto refused = refusal(file)) {
        return {nullptr, StoreError::Fault, *refused};
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, kOpenFlags, nullptr) != SQLITE_OK) {
            OpenedStore failed{nullptr, StoreError::Fault, whyNotOpened(db, folder, file)};
            sqlite3_close_v2(db);
            return failed;
        }
        if (sqlite3_db_readonly(db, "main") == 1) {
            // The file cannot be written: SQLite fell back to reading it. Read
            // before anything is made beside it.
            sqlite3_close_v2(db);
            db = openReader(file, hasLog(file));
            if (db == nullptr) {
                return openReadOnly(file, describeFailure(SQLITE_READONLY, 0));
            }
        }
        Check check = configure(db);
        std::string reason = reasonOf(db);
        if (check == Check::Valid) {
            // The file itself is read-only: SQLite opened it for reading.
            const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
            const auto access = readOnly ? RegistryStore::Access::ReadOnly : RegistryStore::Access::Writable;
            auto store = RegistryStore::attach(db, access);
            if (store && (readOnly || useWal(db) == Check::Valid)) {
                return {std::move(*store), StoreError::Fault, readOnly ? describeFailure(SQLITE_READONLY, 0) : ""};
            }
            reason = reasonOf(db);
            if (store) {
                (*store).reset(); // closes the connection
                return openReadOnly(file, reason);
            }
            if (store.error() == StoreError::Busy) {
                sqlite3_close_v2(db);
                return {nullptr, StoreError::Busy, reason};
            }
            check = store.error() == StoreError::Foreign ? Check::NotAStore : Check::Failed;
        }
        sqlite3_close_v2(db);
        if (check == Check::Failed) {
            // Reading as a writer needs files beside the store (a full disk or a
            // read-only folder refuses them): what it holds may still be read.
            return openReadOnly(file, reason);
        }
        if (attempt > 0) {
            return {nullptr, StoreError::Fault, reason};
        }
        const auto aside = setAside(file);
        if (!aside) {
            std::fprintf(stderr, "brewtick: the registry store %s is not a valid database and could not be moved\n",
                         file.c_str());
            return {nullptr, StoreError::Fault, "it is not a valid database"};
        }
        std::fprintf(stderr, "brewtick: the registry store %s is not a valid database; it was moved to %s\n",
                     file.c_str(), aside->c_str());
    }
    return {nullptr, StoreError::Fault, "it is not a valid database"};
}

} // namespace bt::registry
