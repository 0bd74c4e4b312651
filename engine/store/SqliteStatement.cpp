/*
 * Turns failures from SQLite's exec, prepare and step calls into SqliteError exceptions that carry
 * the result code. A statement is prepared once, then used in rounds: bind, step until false, and
 * read columns only while a row is current. The end of the rows and an error both reset it; a
 * caller that stops early must call reset() before binding again.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace sky {

namespace {

[[noreturn]] void throwError(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(code, message);
}

}  // namespace

bool SqliteError::isBadContent() const {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The v2 close tolerates statements not yet finalized and defers the real close until the last one
// goes, so members may be destroyed in either order.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void sqliteExec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwError(db, rc, sql);
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throwError(db, rc, sql);
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void SqliteStatement::bindText(int index, std::string_view text) {
    // A zero-length view may carry a null pointer, which SQLite would bind as NULL.
    const char* data = text.data() ? text.data() : "";
    sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SqliteStatement::bindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt_);
        return false;
    }
    sqlite3* db = sqlite3_db_handle(stmt_);
    // The reset leaves the connection's error message in place, so throwError can still read it.
    sqlite3_reset(stmt_);
    throwError(db, rc, sqlite3_sql(stmt_));
}

void SqliteStatement::reset() { sqlite3_reset(stmt_); }

int SqliteStatement::columnType(int column) const { return sqlite3_column_type(stmt_, column); }

int64_t SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // Ask for the size after the text: fetching the text may convert the value, and the size must
    // describe the converted form.
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace sky
