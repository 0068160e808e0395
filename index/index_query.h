// Questions answered from the collection index alone, without reading any torrent file:
// which torrents hold some words or a hash, the duplicates, and counts over the collection.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collection/duplicates.h"
#include "index/collection_index.h"

namespace torrent_index {

// The texts of a torrent a word can be found in, as bits.
enum Field : unsigned {
  kFieldName = 1,
  kFieldFiles = 2,  // the path of any file inside the torrent
  kFieldComment = 4,
  kFieldPublisher = 8,
  kFieldTrackers = 16,
  kAllFields = 31,
};

// The names of the fields a set of bits holds, in the order of the bits.
std::vector<const char*> field_names(unsigned fields);

struct Query {
  std::vector<std::string> words;  // UTF-8; every one must be found
  unsigned fields = kAllFields;    // where the words are looked for
  std::string hash_prefix;         // lower-case hex digits of a v1 or v2 info hash; may be empty
};

struct QueryHit {
  std::int64_t id = 0;
  std::string path;
  std::string name;
  unsigned matched = 0;  // the fields in which some word was found
};

// The torrents that hold every word in the fields asked (after folding, text_fold.h) and,
// when a hash prefix is given, whose v1 or v2 info hash begins with it. Best first: most
// words found in the name, then in file paths, then in the other fields, then by path.
// Words of three characters or more are looked up in the full-text index (a word spanning
// a "/" by its parts between the "/"s); the others are looked for in the stored texts.
// False on a database failure.
bool find_torrents(const CollectionIndex& index, const Query& query, std::vector<QueryHit>& hits);

// One read transaction over everything a command reads while it lives: the index is locked
// and checked for another program's changes once instead of at every statement, and every
// read sees the same state of it. Does nothing inside a transaction already open.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(const CollectionIndex& index);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  sqlite3* db_;
  bool began_ = false;
};

// Every torrent stored with status ok, by path, as the duplicate search takes them.
bool stored_identities(const CollectionIndex& index,
                       std::vector<collection::TorrentIdentity>& identities);

struct IndexStats {
  std::int64_t torrents = 0;                                         // status ok
  std::int64_t invalid = 0;                                          // holding no torrent
  std::int64_t unreadable = 0;                                       // could not be read
  std::int64_t files = 0;                                            // files inside the torrents
  std::int64_t total_size = 0;                                       // bytes of those files
  std::vector<std::pair<std::string, std::int64_t>> versions;        // by count, most first
  std::vector<std::pair<std::string, std::int64_t>> text_encodings;  // by count, most first
  std::vector<std::pair<std::string, std::int64_t>> tracker_hosts;   // the 20 most used
  std::int64_t duplicate_groups = 0;  // torrents held by more than one file
  std::int64_t duplicate_files = 0;   // the files in those groups
};

bool collect_stats(const CollectionIndex& index, IndexStats& stats);

// The host of a tracker URL, lower-case, without user, port or path; empty when it has none.
std::string tracker_host(std::string_view url);

}  // namespace torrent_index
