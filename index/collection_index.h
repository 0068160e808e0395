// The collection index: what a walk of the user's folders found, each torrent file's
// structure (metadata::TorrentInfo) kept in an SQLite database with a full-text index over
// its texts, brought up to date by reading only the files that changed. The index is a
// cache of what is on disk: deleting it loses nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/torrent_info.h"

struct sqlite3;

namespace torrent_index {

// Written into every index (SQLite's application id and user version): a database with
// another application id is not ours and is never written; one of ours with an older
// schema version is rebuilt, one with a newer version is left alone.
inline constexpr std::int32_t kApplicationId = 0x4D764978;  // "MvIx"
inline constexpr std::int32_t kSchemaVersion = 3;

enum class OpenMode {
  kRead,    // the index must exist; nothing is written
  kUpdate,  // created when missing, rebuilt when written by an older schema
};

enum class OpenStatus {
  kOk,
  kMissing,   // no file at the path (kRead)
  kNotIndex,  // not a database, or another program's database
  kOutdated,  // an index of an older or a newer schema that this mode cannot use
  kReadOnly,  // cannot be written (kUpdate): a read-only disk or file
  kBusy,      // another process holds it past the wait
  kFailed,    // cannot be opened or created, or damaged
};

// Used by one thread at a time.
class CollectionIndex {
 public:
  CollectionIndex() = default;
  ~CollectionIndex();
  CollectionIndex(const CollectionIndex&) = delete;
  CollectionIndex& operator=(const CollectionIndex&) = delete;

  // On failure `message` says why, in a sentence that names the file.
  OpenStatus open(std::string_view utf8_path, OpenMode mode, std::string& message);
  void close();

  sqlite3* db() const { return db_; }
  const std::string& path() const { return path_; }
  // A sentence about the last failure of the database, naming the file.
  std::string failure() const;
  // Whether the last failure was another process holding the index.
  bool busy() const;

 private:
  bool create_schema();
  bool drop_everything();

  sqlite3* db_ = nullptr;
  std::string path_;
};

// A folder to walk: its absolute path as code page 936 text (what the walk takes) and as
// UTF-8 (what the index stores), both ending with the platform's separator.
struct RefreshRoot {
  std::string cp936;
  std::string utf8;
};

struct RefreshCounts {
  std::uint64_t seen = 0;        // torrent files the walk found
  std::uint64_t read = 0;        // files opened and read (new, changed or not readable before)
  std::uint64_t unchanged = 0;   // same size and modification time: not opened
  std::uint64_t removed = 0;     // gone from disk since the last run
  std::uint64_t invalid = 0;     // read, but holding no torrent (stored with that status)
  std::uint64_t unreadable = 0;  // found but not readable (stored as missing, tried again)
  std::uint64_t unlisted = 0;    // folders that could not be listed (their rows are kept)
};

// A torrent file read, parsed and its searchable text folded: all that storing it needs.
struct ReadTorrent {
  std::int64_t status = 0;  // kStatusOk, kStatusMissing or kStatusInvalid
  metadata::TorrentInfo info;
  std::string text;  // its searchable text (searchable_text.h) when status is kStatusOk
};
// fn(i, read): the reading of the i-th file to read into `read`, or its storing.
using ReadFunction = std::function<void(std::size_t, ReadTorrent&)>;

struct RefreshHooks {
  // After every file found; may be empty.
  std::function<void(const RefreshCounts&)> progress;
  // After every file read and stored in the open batch, before the batch is committed;
  // may be empty.
  std::function<void()> file_read;
  // Runs make_reader() readers over [0, count), on threads of its own if it likes, and
  // store(i, read) for every i in order on the calling thread. Empty: one after another.
  std::function<void(std::size_t count, const std::function<ReadFunction()>& make_reader,
                     const ReadFunction& store)>
      read_in_order;
};

// Brings the index up to date with the torrent files below `roots`: new and changed files
// are read and stored, unchanged ones only looked at, rows of files gone from below a root
// removed (except below folders that could not be listed). Writes commit in batches, so
// an interruption at any moment keeps every batch before it and the next run carries on.
// False on a database failure, with `message` set; what was committed stays.
bool refresh(CollectionIndex& index, const std::vector<RefreshRoot>& roots,
             const RefreshHooks& hooks, RefreshCounts& counts, std::string& message);

// The status column's values.
inline constexpr std::int64_t kStatusOk = 0;
inline constexpr std::int64_t kStatusMissing = 1;
inline constexpr std::int64_t kStatusInvalid = 2;

// A stored torrent file: its path, status and, for kOk, its structure as it was read.
struct StoredTorrent {
  std::int64_t id = 0;
  std::string path;
  metadata::InfoStatus status = metadata::InfoStatus::kOk;
  metadata::TorrentInfo info;
};

// Loads stored torrents by their row id, with its statements prepared once.
class TorrentLoader {
 public:
  explicit TorrentLoader(const CollectionIndex& index);
  ~TorrentLoader();
  TorrentLoader(const TorrentLoader&) = delete;
  TorrentLoader& operator=(const TorrentLoader&) = delete;

  // False when there is no such row or the database fails.
  bool load(std::int64_t id, StoredTorrent& torrent);
  // Whether the last load failed for the database rather than for a missing row.
  bool failed() const { return failed_; }

 private:
  struct Statements;
  std::unique_ptr<Statements> statements_;
  bool failed_ = false;
};

}  // namespace torrent_index
