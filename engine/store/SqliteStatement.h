#pragma once
// Thin RAII pieces over the SQLite C API for the store: a connection handle that closes
// itself, a prepared statement kept open for the life of its connection, and an error
// that carries SQLite's result code so callers can tell bad file contents from I/O trouble.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // The file is not a database or its pages are damaged (as opposed to I/O or locking).
    bool isBadContent() const;

private:
    int code_;
};

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Runs SQL that returns no rows we care about; throws SqliteError on failure.
void sqliteExec(sqlite3* db, const char* sql);

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);  // throws SqliteError
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Text is bound without copying: it must stay alive until the next step() returns.
    void bindText(int index, std::string_view text);
    void bindInt(int index, int64_t value);
    void bindDouble(int index, double value);

    // One step; returns true while there is a row. Throws SqliteError on failure (the
    // statement is reset first, so it can be used again).
    bool step();
    void reset();

    int columnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, ...
    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace sky
