// Statement.cpp: prepared statements with reset-on-scope-exit uses.
#include "platform/registry/Statement.h"

#include <utility>

namespace bt::registry {

Statement::Statement(sqlite3* db, std::string_view sql)
{
    // The persistent flag tells SQLite that the statement will be kept and reused many times. On
    // failure the handle ends up null, and finalising null later does nothing.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept : m_statement(std::exchange(other.m_statement, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Self-assignment would otherwise finalise the handle and then go on holding it.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

// Borrows the handle, so the Statement must outlive the use.
Statement::Use::Use(Statement& statement) : m_statement(statement.m_statement) {}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset alone leaves the bound values in place. A statement kept on a row must come
    // through here before it is bound again, since binding one in mid-run fails.
    sqlite3_clear_bindings(m_statement);
}

Statement::Use::~Use()
{
    if (!m_kept) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

Statement::Use& Statement::Use::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

Statement::Use& Statement::Use::bind(int index, std::span<const std::uint8_t> blob)
{
    // A null pointer would bind NULL; an empty value must stay an empty blob.
    static constexpr std::uint8_t kEmpty = 0;
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so callers may bind
    // temporaries. Parameter indexes start at 1, whereas result columns start at 0.
    sqlite3_bind_blob(m_statement, index, blob.empty() ? &kEmpty : blob.data(), static_cast<int>(blob.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

int Statement::Use::step()
{
    return sqlite3_step(m_statement);
}

std::int64_t Statement::Use::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::vector<std::uint8_t> Statement::Use::blob(int column) const
{
    const std::span<const std::uint8_t> view = blobView(column);
    return {view.begin(), view.end()};
}

std::span<const std::uint8_t> Statement::Use::blobView(int column) const
{
    // The pointer holds only until the statement steps or is reset; blob() is the copying form. A
    // NULL column and an empty blob both come back as an empty span.
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return {data, static_cast<std::size_t>(size)};
}

} // namespace bt::registry
