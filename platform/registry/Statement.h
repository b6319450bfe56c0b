// Statement.h: a prepared SQLite statement that resets itself after each use.
//
// The store prepares its statements once; each use binds, steps and is reset
// by the Use guard, so no statement holds a read cursor between calls unless
// its use is kept on purpose (an enumeration walking on from call to call).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace bt::registry {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_statement != nullptr; }
    // Ends a use that was kept; harmless when there is none.
    void reset();

    // Binds, steps and reads one use of the statement; resets it when it ends.
    class Use {
    public:
        // Binds nothing: a statement whose last use was kept steps on from there.
        explicit Use(Statement& statement);
        // Resets the statement, unless the use was kept.
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        Use& bind(int index, std::int64_t value);
        Use& bind(int index, std::span<const std::uint8_t> blob);
        // SQLITE_ROW, SQLITE_DONE or an error code.
        int step();
        std::int64_t integer(int column) const;
        std::vector<std::uint8_t> blob(int column) const;
        // Valid until the next step or reset.
        std::span<const std::uint8_t> blobView(int column) const;
        // Leaves the statement on its row, for a later use to step on from.
        void keep() { m_kept = true; }

    private:
        sqlite3_stmt* m_statement;
        bool m_kept = false;
    };

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace bt::registry
