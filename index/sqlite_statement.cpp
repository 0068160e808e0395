/*
 * Wraps one prepared statement handle. The constructor prepares it, bind and step use it, and the
 * destructor or a move assignment finalizes it. A failed prepare leaves the handle null, so ok()
 * is false and step() returns SQLITE_MISUSE without calling SQLite. A move hands the handle over
 * and leaves the source null, so only one object ever finalizes a given handle.
 */
#include "index/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

namespace torrent_index {

Statement::Statement(sqlite3* db, std::string_view sql) {
  // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and run many times.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &statement_, nullptr) != SQLITE_OK) {
    // This releases anything the failed prepare left behind. SQLite treats finalizing a null
    // handle as a no-op.
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this guard, a self-move would finalize the handle and then take that same dead handle
  // back.
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

void Statement::bind(int parameter, std::int64_t value) {
  sqlite3_bind_int64(statement_, parameter, value);
}

void Statement::bind(int parameter, std::string_view text) {
  // A zero-length text is bound as "" rather than NULL.
  sqlite3_bind_text(statement_, parameter, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bind_in_place(int parameter, std::string_view text) {
  // With SQLITE_STATIC, SQLite keeps the pointer and does not copy the text.
  sqlite3_bind_text(statement_, parameter, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::bind_null(int parameter) { sqlite3_bind_null(statement_, parameter); }

int Statement::step() { return statement_ == nullptr ? SQLITE_MISUSE : sqlite3_step(statement_); }

bool Statement::run() {
  // Each returned row is discarded. The value checked afterwards is the code from the last step.
  int result = step();
  while (result == SQLITE_ROW) result = step();
  reset();
  return result == SQLITE_DONE;
}

void Statement::reset() {
  sqlite3_reset(statement_);
  // Without this, a later run that skips a bind would reuse the earlier value, because reset alone
  // keeps the bindings.
  sqlite3_clear_bindings(statement_);
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string_view Statement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // A NULL column gives a null pointer, which is returned as an empty view.
  if (data == nullptr) return {};
  return std::string_view(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace torrent_index
