#include "index/collection_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "index/searchable_text.h"
#include "index/sqlite_statement.h"
#include "index/text_fold.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "search/disk_walk.h"

namespace torrent_index {
namespace {

// How long a run waits for another process that holds the index before it gives up.
constexpr int kBusyWaitMilliseconds = 10000;

// A batch is committed after this many files read or this much time, whichever comes first:
// large enough that the full-text index is written in few large pieces, small enough that
// an interruption costs little and another process gets its turn.
constexpr std::uint64_t kBatchFiles = 5000;
constexpr auto kBatchTime = std::chrono::seconds(2);

// The texts' full-text table gathers the terms of the rows written in a transaction in
// memory and writes them out when the memory they take passes its "hashsize" (1 MB unless
// set), each time as a segment that it merges with the others later; 64 MB lets a whole
// batch's texts (a few megabytes) go out once, at its commit. The index of the trackers by
// URL is not made here (kTrackersByUrl).
constexpr const char* kSchema = R"sql(
CREATE TABLE torrents(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  status INTEGER NOT NULL,
  version TEXT,
  infohash_v1 TEXT,
  infohash_v2 TEXT,
  name TEXT,
  piece_length INTEGER,
  total_size INTEGER,
  file_count INTEGER,
  creation_date INTEGER,
  created_by TEXT,
  comment TEXT,
  publisher TEXT,
  encoding TEXT,
  text_encoding TEXT,
  private INTEGER);
CREATE INDEX torrents_infohash_v1 ON torrents(infohash_v1);
CREATE INDEX torrents_infohash_v2 ON torrents(infohash_v2);
CREATE TABLE files(
  torrent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  path TEXT NOT NULL,
  size INTEGER NOT NULL,
  PRIMARY KEY(torrent, position)) WITHOUT ROWID;
CREATE TABLE urls(
  id INTEGER PRIMARY KEY,
  url TEXT NOT NULL UNIQUE);
CREATE TABLE trackers(
  torrent INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  position INTEGER NOT NULL,
  url INTEGER NOT NULL,
  PRIMARY KEY(torrent, kind, position)) WITHOUT ROWID;
CREATE VIRTUAL TABLE texts USING fts5(text, tokenize='trigram case_sensitive 1', content='',
  detail=none);
CREATE VIRTUAL TABLE url_texts USING fts5(text, tokenize='trigram case_sensitive 1', content='',
  detail=none);
INSERT INTO texts(texts, rank) VALUES('hashsize', 67108864);
)sql";

// The index of the trackers by URL, made at the end of the first run rather than with the
// rows: sorting all the rows at once costs a fraction of keeping the index in order row by
// row, and a first run stores every row. A run stopped before its end leaves it to the next.
// Until it is made, looking up the torrents of a tracker reads the whole table.
constexpr const char* kTrackersByUrl = "CREATE INDEX IF NOT EXISTS trackers_url ON trackers(url)";

// trackers.kind
constexpr std::int64_t kTracker = 0;
constexpr std::int64_t kWebSeed = 1;

std::string sentence(std::string_view path, std::string_view what) {
  std::string text = "the index ";
  text += path;
  text += ' ';
  text += what;
  return text;
}

bool is_busy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

// An optional text column: NULL for an empty text.
void bind_text_or_null(Statement& statement, int parameter, std::string_view text) {
  if (text.empty()) {
    statement.bind_null(parameter);
  } else {
    statement.bind(parameter, text);
  }
}

// Inserts rows of four columns into a table, as many to a statement as it can: one statement
// step per row costs more than the row. Statements of 32, 16, 8, 4, 2 and 1 rows, so that
// any number of rows takes at most five statements more than count / 32.
class RowInserter {
 public:
  // `into` is "table(column, column, column, column)".
  RowInserter(sqlite3* db, std::string_view into) {
    for (std::size_t rows = kMostRows; rows > 0; rows /= 2) {
      std::string sql = "INSERT INTO ";
      sql += into;
      sql += " VALUES";
      for (std::size_t i = 0; i < rows; ++i) sql += i == 0 ? "(?,?,?,?)" : ",(?,?,?,?)";
      statements_.push_back(std::make_unique<Statement>(db, sql));
    }
  }

  bool ok() const {
    return std::all_of(statements_.begin(), statements_.end(),
                       [](const auto& statement) { return statement->ok(); });
  }

  // bind_row(statement, first_parameter, i) binds the four values of row i.
  template <typename BindRow>
  bool insert(std::size_t count, const BindRow& bind_row) {
    std::size_t done = 0;
    std::size_t rows = kMostRows;
    for (const auto& statement : statements_) {
      for (; count - done >= rows; done += rows) {
        for (std::size_t i = 0; i < rows; ++i)
          bind_row(*statement, static_cast<int>(i) * 4 + 1, done + i);
        if (!statement->run()) return false;
      }
      rows /= 2;
    }
    return true;
  }

 private:
  static constexpr std::size_t kMostRows = 32;
  std::vector<std::unique_ptr<Statement>> statements_;  // of kMostRows rows, then half as many...
};

// Writes rows, one batch in a transaction at a time.
class Writer {
 public:
  explicit Writer(CollectionIndex& index)
      : db_(index.db()),
        store_(db_,
               "INSERT OR REPLACE INTO torrents(id, path, size, modified, status, version, "
               "infohash_v1, infohash_v2, name, piece_length, total_size, file_count, "
               "creation_date, created_by, comment, publisher, encoding, text_encoding, private) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
               "?17, ?18, ?19)"),
        store_files_(db_, "files(torrent, position, path, size)"),
        store_trackers_(db_, "trackers(torrent, kind, position, url)"),
        store_text_(db_, "INSERT INTO texts(rowid, text) VALUES(?1, ?2)"),
        forget_text_(db_, "INSERT INTO texts(texts, rowid, text) VALUES('delete', ?1, ?2)"),
        forget_files_(db_, "DELETE FROM files WHERE torrent = ?1"),
        forget_trackers_(db_, "DELETE FROM trackers WHERE torrent = ?1"),
        forget_torrent_(db_, "DELETE FROM torrents WHERE id = ?1"),
        find_url_(db_, "SELECT id FROM urls WHERE url = ?1"),
        store_url_(db_, "INSERT INTO urls(url) VALUES(?1)"),
        store_url_text_(db_, "INSERT INTO url_texts(rowid, text) VALUES(?1, ?2)"),
        unused_urls_(db_,
                     "SELECT id, url FROM urls WHERE NOT EXISTS (SELECT 1 FROM trackers WHERE "
                     "trackers.url = urls.id)"),
        forget_url_(db_, "DELETE FROM urls WHERE id = ?1"),
        forget_url_text_(db_,
                         "INSERT INTO url_texts(url_texts, rowid, text) VALUES('delete', ?1, ?2)"),
        find_path_(db_, "SELECT id FROM torrents WHERE path = ?1"),
        find_id_(db_, "SELECT id FROM torrents WHERE id = ?1"),
        loader_(index) {}

  bool ok() const {
    return store_.ok() && store_files_.ok() && store_trackers_.ok() &&
           store_text_.ok() && forget_text_.ok() && forget_files_.ok() && forget_trackers_.ok() &&
           forget_torrent_.ok() && find_path_.ok() && find_id_.ok() && find_url_.ok() &&
           store_url_.ok() && store_url_text_.ok() && unused_urls_.ok() && forget_url_.ok() &&
           forget_url_text_.ok();
  }

  // Stores a file's row, in place of the row its path has (which another run may have
  // written meanwhile); returns its id, or 0 on a failure.
  // `text` is the searchable text of `info` (searchable_text.h).
  std::int64_t store(std::string_view path, std::int64_t size, std::int64_t modified,
                     std::int64_t status, const metadata::TorrentInfo& info,
                     std::string_view text) {
    if (!begin()) return 0;
    std::int64_t id = 0;
    find_path_.bind(1, path);
    const int found = find_path_.step();
    if (found == SQLITE_ROW) id = find_path_.integer(0);
    find_path_.reset();
    if (found != SQLITE_ROW && found != SQLITE_DONE) return 0;
    if (id != 0 && !forget_content(id)) return 0;
    const bool ok = status == kStatusOk;
    if (id != 0) {
      store_.bind(1, id);
    } else {
      store_.bind_null(1);
    }
    store_.bind(2, path);
    store_.bind(3, size);
    store_.bind(4, modified);
    store_.bind(5, status);
    if (ok) {
      store_.bind(6, info.version);
      bind_text_or_null(store_, 7, info.infohash_v1);
      bind_text_or_null(store_, 8, info.infohash_v2);
      store_.bind(9, info.name);
      store_.bind(10, info.piece_length);
      store_.bind(11, static_cast<std::int64_t>(info.total_size));
      store_.bind(12, static_cast<std::int64_t>(info.files.size()));
      if (info.creation_date) store_.bind(13, *info.creation_date);
      store_.bind(14, info.created_by);
      store_.bind(15, info.comment);
      store_.bind(16, info.publisher);
      store_.bind(17, info.encoding);
      store_.bind(18, info.text_encoding);
      store_.bind(19, std::int64_t{info.is_private ? 1 : 0});
    }
    if (!store_.run()) return 0;
    if (id == 0) id = sqlite3_last_insert_rowid(db_);
    if (!ok) return id;

    const auto bind_file = [&](Statement& statement, int first, std::size_t position) {
      const metadata::TorrentFile& file = info.files[position];
      statement.bind(first, id);
      statement.bind(first + 1, static_cast<std::int64_t>(position));
      statement.bind_in_place(first + 2, file.path);
      statement.bind(first + 3, static_cast<std::int64_t>(file.size));
    };
    if (!store_files_.insert(info.files.size(), bind_file)) return 0;
    trackers_.clear();
    if (!find_urls(kTracker, info.trackers) || !find_urls(kWebSeed, info.web_seeds) ||
        !store_trackers(id))
      return 0;
    defer_text(store_text_, id, std::string(text));
    return id;
  }

  bool forget(std::int64_t id) {
    if (!begin()) return false;
    find_id_.bind(1, id);
    const int found = find_id_.step();
    find_id_.reset();
    if (found == SQLITE_DONE) return true;  // another run took it out already
    if (found != SQLITE_ROW || !forget_content(id)) return false;
    forget_torrent_.bind(1, id);
    return forget_torrent_.run();
  }

  // Counts a file into the batch; commits when the batch is full.
  bool batch_done_one() {
    ++batch_files_;
    if (batch_files_ < kBatchFiles && std::chrono::steady_clock::now() - batch_start_ < kBatchTime)
      return true;
    return commit();
  }

  bool commit() {
    if (!in_transaction_) return true;
    if (!write_texts()) return false;
    in_transaction_ = false;
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  ~Writer() {
    if (in_transaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

 private:
  // Writing takes the write lock at once, so two runs wait for each other's batches rather
  // than failing halfway through one.
  bool begin() {
    if (in_transaction_) return true;
    if (!set_up_) {
      // Each batch is a transaction of the rollback journal, forced to the disk at its
      // commit: a batch is kept whole or not at all however the run ends, even by a power
      // loss, and queries read while it is written, waiting only for its commit. Written
      // straight into the file, pages are written once; a write-ahead log would write every
      // page twice. An index that an earlier version left in the log's mode is brought back
      // to the journal here, when no other process has it open. Only once there is
      // something to write: a run that finds nothing changed writes nothing at all.
      sqlite3_busy_timeout(db_, 0);
      sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
      sqlite3_busy_timeout(db_, kBusyWaitMilliseconds);
      // Room for all the pages a batch touches: a batch larger than the cache would write
      // pages out before its commit, and lock out the queries until then.
      sqlite3_exec(db_, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
      set_up_ = true;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    in_transaction_ = true;
    // What the URL ids were known to be holds while this run has the write lock: between two
    // batches another run may take out URLs no torrent names any more.
    url_ids_.clear();
    batch_files_ = 0;
    batch_start_ = std::chrono::steady_clock::now();
    return true;
  }

  // Each URL is kept once, with its text in the full-text index once, however many torrents
  // name it: most torrents share a few trackers. Adds the torrent's tracker rows to make.
  bool find_urls(std::int64_t kind, const std::vector<std::string>& urls) {
    std::int64_t position = 0;
    for (const std::string& url : urls) {
      std::int64_t& url_id = url_ids_[url];
      if (url_id == 0) {
        find_url_.bind(1, url);
        const int found = find_url_.step();
        if (found == SQLITE_ROW) url_id = find_url_.integer(0);
        find_url_.reset();
        if (found != SQLITE_ROW && found != SQLITE_DONE) return false;
      }
      if (url_id == 0) {
        store_url_.bind(1, url);
        if (!store_url_.run()) return false;
        url_id = sqlite3_last_insert_rowid(db_);
        defer_text(store_url_text_, url_id, folded(url));
      }
      trackers_.push_back({kind, position++, url_id});
    }
    return true;
  }

  bool store_trackers(std::int64_t id) {
    return store_trackers_.insert(trackers_.size(),
                                  [&](Statement& statement, int first, std::size_t i) {
                                    const TrackerRow& row = trackers_[i];
                                    statement.bind(first, id);
                                    statement.bind(first + 1, row.kind);
                                    statement.bind(first + 2, row.position);
                                    statement.bind(first + 3, row.url);
                                  });
  }

  struct TrackerRow {
    std::int64_t kind;
    std::int64_t position;
    std::int64_t url;
  };

 public:
  // Makes the index of the trackers by URL (kTrackersByUrl), which the index has none of.
  bool make_trackers_by_url() { return begin() && execute(db_, kTrackersByUrl); }

  // Takes out the URLs no torrent names any more.
  bool forget_unused_urls() {
    if (!begin()) return false;
    std::vector<std::pair<std::int64_t, std::string>> unused;
    int result = SQLITE_ROW;
    while ((result = unused_urls_.step()) == SQLITE_ROW) {
      unused.emplace_back(unused_urls_.integer(0), std::string(unused_urls_.text(1)));
    }
    unused_urls_.reset();
    if (result != SQLITE_DONE) return false;
    for (const auto& [url_id, url] : unused) {
      defer_text(forget_url_text_, url_id, folded(url));
      forget_url_.bind(1, url_id);
      if (!forget_url_.run()) return false;
    }
    return true;
  }

 private:
  // The full-text tables' writes wait for the end of the batch and then go in one after
  // another, in the order they were asked for. Any other write between two of them makes
  // SQLite's full-text table write out the terms it gathers in memory (each such statement
  // opens a savepoint, and the table writes its pending terms at every savepoint); a
  // batch's texts would become a segment per torrent for the table to merge again, most of
  // an index build's time.
  void defer_text(Statement& statement, std::int64_t rowid, std::string text) {
    deferred_.push_back({&statement, rowid, std::move(text)});
  }

  bool write_texts() {
    for (DeferredText& write : deferred_) {
      write.statement->bind(1, write.rowid);
      write.statement->bind_in_place(2, write.text);
      if (!write.statement->run()) return false;
    }
    deferred_.clear();
    return true;
  }

  // The full-text index keeps no copy of the texts, so a row's entry is taken out by giving
  // its text again, made from the stored rows as it was made when they were written.
  bool forget_content(std::int64_t id) {
    if (!loader_.load(id, old_)) return false;
    if (old_.status == metadata::InfoStatus::kOk)
      defer_text(forget_text_, id, old_text_.make(old_.info));
    forget_files_.bind(1, id);
    forget_trackers_.bind(1, id);
    return forget_files_.run() && forget_trackers_.run();
  }

  sqlite3* db_;
  Statement store_;
  RowInserter store_files_;
  RowInserter store_trackers_;
  Statement store_text_;
  Statement forget_text_;
  Statement forget_files_;
  Statement forget_trackers_;
  Statement forget_torrent_;
  Statement find_url_;
  Statement store_url_;
  Statement store_url_text_;
  Statement unused_urls_;
  Statement forget_url_;
  Statement forget_url_text_;
  Statement find_path_;
  Statement find_id_;
  TorrentLoader loader_;
  StoredTorrent old_;
  SearchableText old_text_;
  // A full-text write (a statement on `texts` or `url_texts` with its rowid and text)
  // waiting for the end of the batch.
  struct DeferredText {
    Statement* statement;
    std::int64_t rowid;
    std::string text;
  };
  std::vector<DeferredText> deferred_;
  std::unordered_map<std::string, std::int64_t> url_ids_;  // in this transaction
  std::vector<TrackerRow> trackers_;                         // the torrent's, to store
  bool in_transaction_ = false;
  bool set_up_ = false;
  std::uint64_t batch_files_ = 0;
  std::chrono::steady_clock::time_point batch_start_;
};

// Reads a whole file into a buffer that is reused from file to file.
bool read_file(std::string_view cp936_path, std::string& buffer, std::string_view& bytes) {
  platform::ReadOnlyFile file;
  if (!file.open(cp936_path)) return false;
  const std::int64_t length = file.length();
  if (length <= 0) return false;
  const auto size = static_cast<std::size_t>(length);
  if (buffer.size() < size) buffer.resize(size);
  if (file.read(buffer.data(), size) != size) return false;
  bytes = std::string_view(buffer.data(), size);
  return true;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

CollectionIndex::~CollectionIndex() { close(); }

void CollectionIndex::close() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string CollectionIndex::failure() const {
  if (db_ == nullptr) return sentence(path_, "is not open");
  const int code = sqlite3_extended_errcode(db_);
  if (is_busy(code))
    return sentence(path_, "is busy: another program is using it; try again later");
  if ((code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB)
    return sentence(path_, "is damaged; delete it and build it again");
  if ((code & 0xFF) == SQLITE_READONLY) return sentence(path_, "cannot be written (read-only)");
  if ((code & 0xFF) == SQLITE_FULL) return sentence(path_, "cannot be written: the disk is full");
  return sentence(path_, std::string("cannot be used: ") + sqlite3_errmsg(db_));
}

bool CollectionIndex::busy() const {
  return db_ != nullptr && is_busy(sqlite3_extended_errcode(db_));
}

OpenStatus CollectionIndex::open(std::string_view utf8_path, OpenMode mode, std::string& message) {
  // SQLite's memory statistics, which nothing here reads, cost a lock around every one of
  // the full-text index's many allocations. Only possible before SQLite's first use.
  static const int no_memory_statistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)no_memory_statistics;
  close();
  path_.assign(utf8_path);
  const bool exists = platform::file_exists_utf8(utf8_path);
  if (!exists && mode == OpenMode::kRead) {
    message = "no index at " + path_ + " (morvalebt-cli index builds one)";
    return OpenStatus::kMissing;
  }
  // The connection is used by one thread at a time, so SQLite need not lock around each call.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                    (mode == OpenMode::kUpdate ? SQLITE_OPEN_CREATE : 0);
  int result = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (result != SQLITE_OK && mode == OpenMode::kRead) {
    close();
    result =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (result != SQLITE_OK) {
    message = sentence(path_, mode == OpenMode::kUpdate && !exists
                                  ? "cannot be created (is the folder there and writable?)"
                                  : "cannot be opened");
    close();
    return OpenStatus::kFailed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyWaitMilliseconds);

  // What the file is: the header's application id and schema version; reading them is the
  // first read of the file, which fails for anything that is not a database.
  std::int64_t application_id = 0;
  std::int64_t version = 0;
  std::int64_t objects = 0;
  {
    Statement read_id(db_, "PRAGMA application_id");
    Statement read_version(db_, "PRAGMA user_version");
    Statement count(db_, "SELECT count(*) FROM sqlite_schema");
    if (read_id.ok() && read_version.ok() && count.ok() && read_id.step() == SQLITE_ROW &&
        read_version.step() == SQLITE_ROW && count.step() == SQLITE_ROW) {
      application_id = read_id.integer(0);
      version = read_version.integer(0);
      objects = count.integer(0);
    } else {
      const int code = sqlite3_extended_errcode(db_);
      if (is_busy(code)) {
        message = failure();
        close();
        return OpenStatus::kBusy;
      }
      message =
          (code & 0xFF) == SQLITE_NOTADB
              ? sentence(path_, "is not a MorvaleBT index (not a database); it was left as it is")
              : failure();
      close();
      return (code & 0xFF) == SQLITE_NOTADB ? OpenStatus::kNotIndex : OpenStatus::kFailed;
    }
  }
  const bool empty = application_id == 0 && objects == 0;
  if (!empty && application_id != kApplicationId) {
    message = sentence(
        path_, "is not a MorvaleBT index (another program's database); it was left as it is");
    close();
    return OpenStatus::kNotIndex;
  }
  if (version > kSchemaVersion) {
    message = sentence(path_, "was written by a newer MorvaleBT; it was left as it is");
    close();
    return OpenStatus::kOutdated;
  }
  if (mode == OpenMode::kRead) {
    if (empty || version < kSchemaVersion) {
      message = sentence(path_, empty ? "holds nothing yet (morvalebt-cli index builds it)"
                                      : "was written by an older MorvaleBT (morvalebt-cli index "
                                        "rebuilds it)");
      close();
      return OpenStatus::kOutdated;
    }
    return OpenStatus::kOk;
  }

  if (sqlite3_db_readonly(db_, "main") == 1) {
    message = sentence(path_, "cannot be written (read-only disk or file)");
    close();
    return OpenStatus::kReadOnly;
  }
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (version < kSchemaVersion || empty) {
    if ((!empty && !drop_everything()) || !create_schema()) {
      message = failure();
      const bool busy_now = busy();
      close();
      return busy_now ? OpenStatus::kBusy : OpenStatus::kFailed;
    }
  }
  return OpenStatus::kOk;
}

// One transaction, so a failure leaves the file as it was.
bool CollectionIndex::create_schema() {
  if (!execute(db_, "BEGIN IMMEDIATE")) return false;
  // Another run may have made the schema while this one waited for the lock.
  {
    Statement read_id(db_, "PRAGMA application_id");
    Statement read_version(db_, "PRAGMA user_version");
    if (read_id.step() == SQLITE_ROW && read_version.step() == SQLITE_ROW &&
        read_id.integer(0) == kApplicationId && read_version.integer(0) == kSchemaVersion) {
      return execute(db_, "COMMIT");
    }
  }
  const std::string stamp = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                            "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
  if (execute(db_, kSchema) && execute(db_, stamp.c_str()) && execute(db_, "COMMIT")) return true;
  execute(db_, "ROLLBACK");
  return false;
}

// An index of an older schema holds nothing that cannot be read again from the disk.
bool CollectionIndex::drop_everything() {
  std::vector<std::string> tables;
  {
    // Virtual tables first: dropping one drops the tables that hold its data.
    Statement list(db_,
                   "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                   "'sqlite_%' ORDER BY sql NOT LIKE 'CREATE VIRTUAL TABLE%'");
    while (list.step() == SQLITE_ROW) tables.emplace_back(list.text(0));
  }
  for (const std::string& table : tables) {
    Statement exists(db_, "SELECT 1 FROM sqlite_schema WHERE name = ?1");
    exists.bind(1, table);
    if (exists.step() != SQLITE_ROW) continue;  // went with its virtual table
    exists.reset();
    std::string drop = "DROP TABLE \"";
    for (const char c : table) {
      drop += c;
      if (c == '"') drop += '"';
    }
    drop += '"';
    if (!execute(db_, drop.c_str())) return false;
  }
  return true;
}

struct TorrentLoader::Statements {
  explicit Statements(sqlite3* db)
      : torrent(db,
                "SELECT path, status, version, infohash_v1, infohash_v2, name, piece_length, "
                "total_size, creation_date, created_by, comment, publisher, encoding, "
                "text_encoding, private FROM torrents WHERE id = ?1"),
        files(db, "SELECT path, size FROM files WHERE torrent = ?1 ORDER BY position"),
        trackers(db,
                 "SELECT trackers.kind, urls.url FROM trackers JOIN urls ON urls.id = trackers.url "
                 "WHERE trackers.torrent = ?1 ORDER BY trackers.kind, trackers.position") {}
  Statement torrent;
  Statement files;
  Statement trackers;
};

TorrentLoader::TorrentLoader(const CollectionIndex& index)
    : statements_(std::make_unique<Statements>(index.db())) {}

TorrentLoader::~TorrentLoader() = default;

bool TorrentLoader::load(std::int64_t id, StoredTorrent& torrent) {
  Statement& row = statements_->torrent;
  row.bind(1, id);
  const int found = row.step();
  failed_ = found != SQLITE_ROW && found != SQLITE_DONE;
  if (found != SQLITE_ROW) {
    row.reset();
    return false;
  }
  metadata::TorrentInfo& info = torrent.info;
  torrent.id = id;
  torrent.path.assign(row.text(0));
  const std::int64_t status = row.integer(1);
  torrent.status = status == kStatusOk        ? metadata::InfoStatus::kOk
                   : status == kStatusInvalid ? metadata::InfoStatus::kInvalid
                                              : metadata::InfoStatus::kMissing;
  info.version.assign(row.text(2));
  info.infohash_v1.assign(row.text(3));
  info.infohash_v2.assign(row.text(4));
  info.name.assign(row.text(5));
  info.piece_length = row.integer(6);
  info.total_size = static_cast<std::uint64_t>(row.integer(7));
  info.creation_date.reset();
  if (!row.is_null(8)) info.creation_date = row.integer(8);
  info.created_by.assign(row.text(9));
  info.comment.assign(row.text(10));
  info.publisher.assign(row.text(11));
  info.encoding.assign(row.text(12));
  info.text_encoding.assign(row.text(13));
  info.is_private = row.integer(14) != 0;
  row.reset();

  info.files.clear();
  Statement& files = statements_->files;
  files.bind(1, id);
  int result = SQLITE_ROW;
  while ((result = files.step()) == SQLITE_ROW) {
    info.files.push_back(
        {std::string(files.text(0)), static_cast<std::uint64_t>(files.integer(1))});
  }
  files.reset();
  if (result != SQLITE_DONE) {
    failed_ = true;
    return false;
  }

  info.trackers.clear();
  info.web_seeds.clear();
  Statement& trackers = statements_->trackers;
  trackers.bind(1, id);
  while ((result = trackers.step()) == SQLITE_ROW) {
    (trackers.integer(0) == kTracker ? info.trackers : info.web_seeds)
        .emplace_back(trackers.text(1));
  }
  trackers.reset();
  failed_ = result != SQLITE_DONE;
  return !failed_;
}

bool refresh(CollectionIndex& index, const std::vector<RefreshRoot>& roots,
             const RefreshHooks& hooks, RefreshCounts& counts, std::string& message) {
  struct Known {
    std::int64_t id = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    bool retry = false;  // not readable last time: read again whatever its stamp
    bool seen = false;
  };
  std::unordered_map<std::string, Known> known;
  {
    Statement rows(index.db(), "SELECT id, path, size, modified, status FROM torrents");
    int result = SQLITE_ROW;
    while ((result = rows.step()) == SQLITE_ROW) {
      known.emplace(std::string(rows.text(1)),
                    Known{rows.integer(0), rows.integer(2), rows.integer(3),
                          rows.integer(4) == kStatusMissing, false});
    }
    if (result != SQLITE_DONE) {
      message = index.failure();
      return false;
    }
  }

  // Made at the first write: a run that finds nothing changed prepares none of its
  // statements. Null when they cannot be prepared.
  std::optional<Writer> writer;
  const auto writing = [&]() -> Writer* {
    if (!writer) writer.emplace(index);
    return writer->ok() ? &*writer : nullptr;
  };
  bool failed = false;
  std::vector<std::string> unlisted;  // UTF-8 folders whose rows are kept as they are
  // The files to read, in the order the walk found them.
  struct ToRead {
    std::string cp936_path;
    std::string path;  // UTF-8, as stored
    platform::FileStamp stamp;
    Known* entry = nullptr;
  };
  std::vector<ToRead> to_read;

  for (const RefreshRoot& root : roots) {
    search::WalkHooks walk;
    walk.any_size = true;
    walk.unlisted = [&](std::string_view directory) {
      ++counts.unlisted;
      unlisted.push_back(root.utf8 + platform::cp936_to_utf8(directory.substr(root.cp936.size())));
    };
    walk.found = [&](std::string_view directory, std::string_view name, std::int64_t) {
      ++counts.seen;
      ToRead file;
      file.cp936_path = directory;
      file.cp936_path += name;
      file.path = root.utf8;
      file.path +=
          platform::cp936_to_utf8(std::string_view(file.cp936_path).substr(root.cp936.size()));
      if (!platform::file_stamp(file.cp936_path, file.stamp)) {
        // Gone since the folder was listed: its row, if any, goes with the others.
        if (hooks.progress) hooks.progress(counts);
        return;
      }
      Known& entry = known[file.path];
      if (entry.seen) {  // found twice, under roots that overlap
        if (hooks.progress) hooks.progress(counts);
        return;
      }
      entry.seen = true;
      if (entry.id != 0 && !entry.retry && entry.size == file.stamp.size &&
          entry.modified == file.stamp.modified) {
        ++counts.unchanged;
        if (hooks.progress) hooks.progress(counts);
        return;
      }
      file.entry = &entry;  // the map's nodes stay where they are
      to_read.push_back(std::move(file));
      if (hooks.progress) hooks.progress(counts);
    };
    search::walk_for_torrents(root.cp936, walk);
  }

  // Read, parsed and folded by the readers (on other threads when the caller runs them so),
  // stored here in the order found. Once storing failed, the rest is neither read nor stored.
  std::atomic<bool> stop{false};
  const auto make_reader = [&]() -> ReadFunction {
    struct Room {
      std::string buffer;
      metadata::BencodeDocument document;
      SearchableText text;
    };
    return [&to_read, &stop, room = std::make_shared<Room>()](std::size_t i, ReadTorrent& read) {
      read.status = kStatusMissing;
      read.text.clear();
      if (stop.load(std::memory_order_relaxed)) return;
      std::string_view bytes;
      if (!read_file(to_read[i].cp936_path, room->buffer, bytes)) return;
      if (metadata::parse_torrent_info(bytes, read.info, room->document) !=
          metadata::InfoStatus::kOk) {
        read.status = kStatusInvalid;
        return;
      }
      read.status = kStatusOk;
      read.text = room->text.make(read.info);
    };
  };
  const ReadFunction store = [&](std::size_t i, ReadTorrent& read) {
    if (failed) return;
    ToRead& file = to_read[i];
    ++counts.read;
    if (read.status == kStatusInvalid) ++counts.invalid;
    if (read.status == kStatusMissing) ++counts.unreadable;
    Writer* const to = writing();
    file.entry->id = to == nullptr ? 0
                                   : to->store(file.path, file.stamp.size, file.stamp.modified,
                                               read.status, read.info, read.text);
    if (file.entry->id == 0) failed = true;
    if (!failed && hooks.file_read) hooks.file_read();
    if (!failed && !to->batch_done_one()) failed = true;
    if (failed) stop = true;
    if (hooks.progress) hooks.progress(counts);
  };
  if (hooks.read_in_order) {
    hooks.read_in_order(to_read.size(), make_reader, store);
  } else {
    const ReadFunction reader = make_reader();
    ReadTorrent read;
    for (std::size_t i = 0; i < to_read.size() && !failed; ++i) {
      reader(i, read);
      store(i, read);
    }
  }

  // The rows of files no longer below the roots walked.
  if (!failed) {
    for (const auto& [stored_path, entry] : known) {
      if (entry.seen || entry.id == 0) continue;
      bool below_root = false;
      for (const RefreshRoot& root : roots)
        below_root = below_root || starts_with(stored_path, root.utf8);
      if (!below_root) continue;
      bool kept = false;
      for (const std::string& folder : unlisted) kept = kept || starts_with(stored_path, folder);
      if (kept) continue;
      Writer* const to = writing();
      if (to == nullptr || !to->forget(entry.id) || !to->batch_done_one()) {
        failed = true;
        break;
      }
      ++counts.removed;
    }
  }
  if (!failed) {
    Statement exists(index.db(), "SELECT 1 FROM sqlite_schema WHERE name = 'trackers_url'");
    const int found = exists.step();
    if (found == SQLITE_DONE) {
      Writer* const to = writing();
      failed = to == nullptr || !to->make_trackers_by_url();
    } else if (found != SQLITE_ROW) {
      failed = true;
    }
  }
  if (!failed && (counts.removed > 0 || counts.read > 0)) {
    Writer* const to = writing();
    failed = to == nullptr || !to->forget_unused_urls();
  }
  if (failed || (writer && !writer->commit())) {
    message = index.failure();
    return false;
  }
  return true;
}

}  // namespace torrent_index
