// A prepared SQLite statement, finalized when it goes out of scope.
#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace torrent_index {

class Statement {
 public:
  Statement() = default;
  // Prepares `sql` on `db`; ok() says whether that worked.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;

  bool ok() const { return statement_ != nullptr; }

  // Parameters count from 1, columns from 0.
  void bind(int parameter, std::int64_t value);
  void bind(int parameter, std::string_view text);  // copied by SQLite
  // Not copied: the text must stay where it is until the statement has run. For the texts
  // of a row being stored, which are written many thousand times a second.
  void bind_in_place(int parameter, std::string_view text);
  void bind_null(int parameter);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  // Runs the statement to its end; true when it finished with SQLITE_DONE. Resets it.
  bool run();
  void reset();

  bool is_null(int column) const;
  std::int64_t integer(int column) const;
  // Valid until the next step or reset.
  std::string_view text(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL text of one or more statements without results; false on a failure.
bool execute(sqlite3* db, const char* sql);

}  // namespace torrent_index
