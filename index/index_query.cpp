/*
 * Answers searches and counts from the collection index's SQLite tables without opening any
 * torrent file. find_torrents folds and trims the query words, narrows a set of candidate row ids
 * by info-hash range, by trigram full-text matches, or by a scan with a registered SQL function
 * for short words, then reads each candidate's folded texts through CandidateTexts and keeps and
 * ranks those holding every word. A ReadSnapshot held for the whole search makes the narrowing and
 * the checking see one state of the index. collect_stats runs grouped counts over torrents,
 * trackers and URLs and counts duplicate groups from stored_identities.
 */
#include "index/index_query.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "index/sqlite_statement.h"
#include "index/text_fold.h"

namespace torrent_index {
namespace {

// The fewest characters the full-text index can look up (it indexes every three characters).
constexpr std::size_t kIndexedLength = 3;

// holds(text, word): whether the folded text holds the word, which is folded already. For
// the words too short for the full-text index.
void holds_function(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* text = sqlite3_value_text(values[0]);
  const auto* word = sqlite3_value_text(values[1]);
  // sqlite3_value_text gives null for an SQL NULL, so a NULL text or word is simply no match.
  if (text == nullptr || word == nullptr) {
    sqlite3_result_int(context, 0);
    return;
  }
  // The lengths are taken with sqlite3_value_bytes after sqlite3_value_text, so they count the
  // bytes of the UTF-8 text just returned.
  const std::string_view text_view(reinterpret_cast<const char*>(text),
                                   static_cast<std::size_t>(sqlite3_value_bytes(values[0])));
  const std::string_view word_view(reinterpret_cast<const char*>(word),
                                   static_cast<std::size_t>(sqlite3_value_bytes(values[1])));
  // One buffer per thread, reused across calls, so scanning many rows does not allocate a new
  // string for each.
  thread_local std::string folded_text;
  folded_text.clear();
  append_folded(folded_text, text_view);
  sqlite3_result_int(context, folded_text.find(word_view) != std::string::npos ? 1 : 0);
}

// The first byte of each character of well-formed UTF-8 text, and its end.
std::vector<std::size_t> character_starts(std::string_view utf8) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; every other byte starts one. For "aé" (61
    // C3 A9) the starts are 0 and 1, then the end 3.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  // The end entry lets starts[i + 3] - starts[i] give the byte length of the three characters
  // beginning at i, even at the last one.
  starts.push_back(utf8.size());
  return starts;
}

// A full-text query that every text holding the word matches: each three characters of the
// word, as a string of its own (the index keeps no positions, so it cannot match the word as
// a whole; the hits are checked against the stored texts afterwards). File paths are indexed
// as their folder and file names, so the three characters are taken within each part of the
// word between "/"s. Empty for a word with no part long enough for the index.
std::string trigram_query(const std::string& word) {
  // A set drops repeated trigrams, so "aaaa" asks for "aaa" once.
  std::set<std::string> trigrams;
  std::size_t part_start = 0;
  // The loop also runs for the empty part after a trailing "/" or for an empty word; such a part
  // yields no trigram.
  while (part_start <= word.size()) {
    const std::size_t slash = word.find('/', part_start);
    // For the last part slash is npos, and substr clamps the too-long count to the end of the
    // word.
    const std::string part = word.substr(part_start, slash - part_start);
    const std::vector<std::size_t> starts = character_starts(part);
    // starts holds one entry more than the part has characters: "abcd" gives {0,1,2,3,4}, so i
    // runs over 0 and 1, giving "abc" and "bcd"; a part of two characters gives none.
    for (std::size_t i = 0; i + kIndexedLength < starts.size(); ++i) {
      trigrams.insert(part.substr(starts[i], starts[i + kIndexedLength] - starts[i]));
    }
    if (slash == std::string::npos) break;
    part_start = slash + 1;
  }
  std::string query;
  for (const std::string& trigram : trigrams) {
    if (!query.empty()) query += " AND ";
    // Each trigram becomes a quoted full-text string with any inner double quote doubled (a"b
    // becomes "a""b"), so punctuation is not read as query syntax; AND makes every trigram
    // required.
    query += '"';
    for (const char c : trigram) {
      query += c;
      if (c == '"') query += '"';
    }
    query += '"';
  }
  return query;
}

// Sorts and dedupes the whole vector because narrow needs sorted input and a torrent matched
// through several of its files or URLs comes back once per row. The reset lets the statement be
// bound again for the next word.
bool collect_ids(Statement& statement, std::vector<std::int64_t>& ids) {
  int result = SQLITE_ROW;
  while ((result = statement.step()) == SQLITE_ROW) ids.push_back(statement.integer(0));
  statement.reset();
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return result == SQLITE_DONE;
}

// Keeps in `candidates` only the ids also in `found` (both sorted).
void narrow(std::optional<std::vector<std::int64_t>>& candidates, std::vector<std::int64_t> found) {
  // No vector yet means nothing has narrowed the search, which differs from an empty vector: that
  // one matched nothing and stays empty.
  if (!candidates) {
    candidates = std::move(found);
    return;
  }
  std::vector<std::int64_t> both;
  std::set_intersection(candidates->begin(), candidates->end(), found.begin(), found.end(),
                        std::back_inserter(both));
  candidates = std::move(both);
}

// The torrents whose texts in `fields` hold the short word, found by reading the stored texts.
bool scan_for_word(sqlite3* db, const std::string& word, unsigned fields,
                   std::vector<std::int64_t>& ids) {
  // Registered on the connection at each scan; registering the same name and argument count again
  // replaces the earlier definition.
  if (sqlite3_create_function_v2(db, "morvale_holds", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, holds_function, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  std::vector<std::string> row_tests;
  if (fields & kFieldName) row_tests.emplace_back("morvale_holds(name, ?1)");
  if (fields & kFieldComment) row_tests.emplace_back("morvale_holds(comment, ?1)");
  if (fields & kFieldPublisher) row_tests.emplace_back("morvale_holds(publisher, ?1)");
  std::vector<std::string> parts;
  if (!row_tests.empty()) {
    // Name, comment and publisher live in the torrent's own row, so they share one SELECT with the
    // tests joined by OR; files and trackers point back through their torrent column.
    std::string part = "SELECT id FROM torrents WHERE status = 0 AND (";
    for (std::size_t i = 0; i < row_tests.size(); ++i) part += (i ? " OR " : "") + row_tests[i];
    parts.push_back(part + ")");
  }
  if (fields & kFieldFiles)
    parts.emplace_back("SELECT torrent FROM files WHERE morvale_holds(path, ?1)");
  if (fields & kFieldTrackers) {
    parts.emplace_back(
        "SELECT torrent FROM trackers WHERE kind = 0 AND url IN (SELECT id FROM urls WHERE "
        "morvale_holds(url, ?1))");
  }
  std::string sql;
  // UNION also removes ids found by more than one part; all parts read the same ?1.
  for (const std::string& part : parts) sql += (sql.empty() ? "" : " UNION ") + part;
  Statement scan(db, sql);
  if (!scan.ok()) return false;
  scan.bind(1, word);
  return collect_ids(scan, ids);
}

// A candidate's texts that a query looks in, folded, read straight from the index's rows
// (only the columns the check needs, each file path and tracker folded once for all the
// words).
class CandidateTexts {
 public:
  // The three statements are prepared once and rebound for each candidate.
  explicit CandidateTexts(sqlite3* db)
      : row_(db, "SELECT path, status, name, comment, publisher FROM torrents WHERE id = ?1"),
        files_(db, "SELECT path FROM files WHERE torrent = ?1"),
        trackers_(db,
                  "SELECT urls.url FROM trackers JOIN urls ON urls.id = trackers.url WHERE "
                  "trackers.torrent = ?1 AND trackers.kind = 0") {}

  bool ok() const { return row_.ok() && files_.ok() && trackers_.ok(); }
  bool failed() const { return failed_; }

  // The texts of torrent `id` in `fields`; false when it is gone from the index or a read
  // failed (failed() says which).
  bool read(std::int64_t id, unsigned fields) {
    row_.bind(1, id);
    const int found = row_.step();
    // SQLITE_DONE means the row is gone, which is not a failure; failed_ records only other
    // results.
    failed_ = found != SQLITE_ROW && found != SQLITE_DONE;
    if (found != SQLITE_ROW) {
      row_.reset();
      return false;
    }
    path.assign(row_.text(0));
    status_ok = row_.integer(1) == kStatusOk;
    name.assign(row_.text(2));
    fold(name_folded, name);
    fold(comment_folded, row_.text(3));
    fold(publisher_folded, row_.text(4));
    row_.reset();
    // A row whose status is not ok has no files or trackers read; find_torrents skips it anyway.
    if (!status_ok) return true;
    // The vectors are not cleared: their strings keep their capacity, and only the first count
    // entries belong to this candidate.
    file_count = 0;
    tracker_count = 0;
    if ((fields & kFieldFiles) && !read_list(files_, id, files_folded, file_count)) return false;
    if ((fields & kFieldTrackers) && !read_list(trackers_, id, trackers_folded, tracker_count))
      return false;
    return true;
  }

  std::string path;
  std::string name;
  bool status_ok = false;
  std::string name_folded;
  std::string comment_folded;
  std::string publisher_folded;
  // The first file_count and tracker_count entries are the candidate's.
  std::vector<std::string> files_folded;
  std::size_t file_count = 0;
  std::vector<std::string> trackers_folded;
  std::size_t tracker_count = 0;

 private:
  static void fold(std::string& out, std::string_view text) {
    out.clear();
    append_folded(out, text);
  }

  // Each text of the statement's rows, folded into `texts` (its strings reused).
  bool read_list(Statement& statement, std::int64_t id, std::vector<std::string>& texts,
                 std::size_t& count) {
    statement.bind(1, id);
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
      // The vector grows only when a candidate has more entries than any before it.
      if (count == texts.size()) texts.emplace_back();
      fold(texts[count++], statement.text(0));
    }
    statement.reset();
    failed_ = result != SQLITE_DONE;
    return !failed_;
  }

  Statement row_;
  Statement files_;
  Statement trackers_;
  bool failed_ = false;
};

// The number of query words found in the name, in file paths and in any other field: the sort keys
// of the ranking.
struct Ranked {
  QueryHit hit;
  std::size_t name_words = 0;
  std::size_t file_words = 0;
  std::size_t other_words = 0;
};

std::vector<std::pair<std::string, std::int64_t>> counts_by_text(sqlite3* db, const char* sql) {
  std::vector<std::pair<std::string, std::int64_t>> counts;
  Statement statement(db, sql);
  while (statement.step() == SQLITE_ROW)
    counts.emplace_back(statement.text(0), statement.integer(1));
  return counts;
}

}  // namespace

// Bit i names kNames[i]: fields = 5 (name and comment) gives {"name", "comment"}; bits above the
// fifth are ignored.
std::vector<const char*> field_names(unsigned fields) {
  static constexpr const char* kNames[] = {"name", "files", "comment", "publisher", "trackers"};
  std::vector<const char*> names;
  for (unsigned bit = 0; bit < 5; ++bit) {
    if (fields & (1u << bit)) names.push_back(kNames[bit]);
  }
  return names;
}

ReadSnapshot::ReadSnapshot(const CollectionIndex& index) : db_(index.db()) {
  // sqlite3_get_autocommit is non-zero only when no transaction is open; began_ records that this
  // object opened one, so the destructor commits only its own.
  if (db_ != nullptr && sqlite3_get_autocommit(db_) != 0)
    began_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadSnapshot::~ReadSnapshot() {
  // Ending the read transaction releases the lock it held on the index.
  if (began_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

bool find_torrents(const CollectionIndex& index, const Query& query, std::vector<QueryHit>& hits) {
  hits.clear();
  sqlite3* db = index.db();
  const ReadSnapshot snapshot(index);
  std::vector<std::string> words;
  for (const std::string& word : query.words) {
    // Spaces around the folded word are cut but inner ones kept: "  ab c " becomes "ab c".
    std::string folded_word = folded(word);
    const std::size_t first = folded_word.find_first_not_of(' ');
    if (first == std::string::npos) continue;  // a word of spaces asks for nothing
    folded_word.erase(folded_word.find_last_not_of(' ') + 1);
    folded_word.erase(0, first);
    words.push_back(std::move(folded_word));
  }

  // Narrowed by the hash, then the full-text index, then (when nothing narrowed it yet) a
  // scan for the first word; every candidate left is checked in full below.
  std::optional<std::vector<std::int64_t>> candidates;
  if (!query.hash_prefix.empty()) {
    Statement by_hash(db,
                      "SELECT id FROM torrents WHERE status = 0 AND ((infohash_v1 >= ?1 AND "
                      "infohash_v1 < ?2) OR (infohash_v2 >= ?1 AND infohash_v2 < ?2))");
    if (!by_hash.ok()) return false;
    by_hash.bind(1, query.hash_prefix);
    // Hex digits sort below 0x7F, so every hash beginning with the prefix lies in [prefix, prefix
    // + "\x7f"): for "ab12", "ab12f0..." is inside and "ab13..." is not.
    by_hash.bind(2, query.hash_prefix + "\x7f");
    std::vector<std::int64_t> found;
    if (!collect_ids(by_hash, found)) return false;
    narrow(candidates, std::move(found));
  }
  // Each word long enough, through the torrents' texts and the trackers' URLs, which have a
  // full-text index each.
  const bool in_texts = (query.fields & ~kFieldTrackers) != 0;
  const bool in_trackers = (query.fields & kFieldTrackers) != 0;
  Statement by_text(db, "SELECT rowid FROM texts WHERE texts MATCH ?1");
  Statement by_tracker(db,
                       "SELECT torrent FROM trackers WHERE kind = 0 AND url IN (SELECT rowid FROM "
                       "url_texts WHERE url_texts MATCH ?1)");
  if (!by_text.ok() || !by_tracker.ok()) return false;
  for (const std::string& word : words) {
    const std::string match = trigram_query(word);
    // Words of fewer than three characters in every part are skipped here and checked only in the
    // full pass below.
    if (match.empty()) continue;
    std::vector<std::int64_t> found;
    if (in_texts) {
      by_text.bind(1, match);
      if (!collect_ids(by_text, found)) return false;
    }
    if (in_trackers) {
      std::vector<std::int64_t> by_url;
      by_tracker.bind(1, match);
      if (!collect_ids(by_tracker, by_url)) return false;
      // The tracker hits are merged with the text hits and sorted and deduped again, since narrow
      // needs one sorted set per word.
      found.insert(found.end(), by_url.begin(), by_url.end());
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    narrow(candidates, std::move(found));
  }
  // Reached only when neither a hash nor a long word narrowed the search; only the first short
  // word is scanned, the others being checked per candidate below.
  if (!candidates && !words.empty()) {
    std::vector<std::int64_t> found;
    if (!scan_for_word(db, words.front(), query.fields, found)) return false;
    narrow(candidates, std::move(found));
  }
  // With no hash and no words, every torrent with status ok is a candidate.
  if (!candidates) {
    Statement every(db, "SELECT id FROM torrents WHERE status = 0");
    std::vector<std::int64_t> found;
    if (!every.ok() || !collect_ids(every, found)) return false;
    narrow(candidates, std::move(found));
  }

  std::vector<Ranked> ranked;
  CandidateTexts candidate(db);
  if (!candidate.ok()) return false;
  for (const std::int64_t id : *candidates) {
    // A row another run removed meanwhile is no hit.
    if (!candidate.read(id, query.fields)) {
      if (candidate.failed()) return false;
      continue;
    }
    if (!candidate.status_ok) continue;
    Ranked entry;
    bool all_found = true;
    for (const std::string& word : words) {
      const auto holds = [&](const std::string& folded_text) {
        return folded_text.find(word) != std::string::npos;
      };
      const auto any_holds = [&](const std::vector<std::string>& texts, std::size_t count) {
        // Only the first count entries are this candidate's; strings beyond them are left from
        // earlier candidates.
        return std::any_of(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(count),
                           holds);
      };
      unsigned found_in = 0;
      if ((query.fields & kFieldName) && holds(candidate.name_folded)) found_in |= kFieldName;
      if ((query.fields & kFieldFiles) && any_holds(candidate.files_folded, candidate.file_count)) {
        found_in |= kFieldFiles;
      }
      if ((query.fields & kFieldComment) && holds(candidate.comment_folded))
        found_in |= kFieldComment;
      if ((query.fields & kFieldPublisher) && holds(candidate.publisher_folded))
        found_in |= kFieldPublisher;
      if ((query.fields & kFieldTrackers) &&
          any_holds(candidate.trackers_folded, candidate.tracker_count)) {
        found_in |= kFieldTrackers;
      }
      // A word in none of the asked fields rejects the candidate, so the remaining words are not
      // tested.
      if (found_in == 0) {
        all_found = false;
        break;
      }
      entry.hit.matched |= found_in;
      if (found_in & kFieldName) ++entry.name_words;
      if (found_in & kFieldFiles) ++entry.file_words;
      // A word found in both the name and a file path counts toward both name_words and
      // file_words, but counts once in other_words however many other fields hold it.
      if (found_in & ~(kFieldName | kFieldFiles)) ++entry.other_words;
    }
    if (!all_found) continue;
    entry.hit.id = id;
    entry.hit.path = candidate.path;
    entry.hit.name = candidate.name;
    ranked.push_back(std::move(entry));
  }
  // A hit with two words in its name comes before one with one word in its name and three in file
  // paths; the path decides ties, so the order is the same on every run.
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.name_words != b.name_words) return a.name_words > b.name_words;
    if (a.file_words != b.file_words) return a.file_words > b.file_words;
    if (a.other_words != b.other_words) return a.other_words > b.other_words;
    return a.hit.path < b.hit.path;
  });
  hits.reserve(ranked.size());
  for (Ranked& entry : ranked) hits.push_back(std::move(entry.hit));
  return true;
}

bool stored_identities(const CollectionIndex& index,
                       std::vector<collection::TorrentIdentity>& identities) {
  identities.clear();
  // Ordered by path, so the identities come out in a stable order; true only when the rows ended
  // without error.
  Statement rows(index.db(),
                 "SELECT path, infohash_v1, infohash_v2, name FROM torrents WHERE status = 0 "
                 "ORDER BY path");
  int result = SQLITE_ROW;
  while ((result = rows.step()) == SQLITE_ROW) {
    identities.push_back({std::string(rows.text(0)), std::string(rows.text(1)),
                          std::string(rows.text(2)), std::string(rows.text(3))});
  }
  return result == SQLITE_DONE;
}

std::string tracker_host(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  const std::size_t at = url.rfind('@');
  if (at != std::string_view::npos) url.remove_prefix(at + 1);
  if (!url.empty() && url.front() == '[') {
    // With no closing bracket, npos + 1 wraps to 0 and the host comes out empty.
    url = url.substr(0, url.find(']') + 1);  // an IPv6 address, kept in its brackets
  } else {
    url = url.substr(0, url.find(':'));
  }
  std::string host(url);
  for (char& c : host) {
    // Only ASCII letters are lowered; other bytes, such as those of UTF-8 text, are kept.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return host;
}

bool collect_stats(const CollectionIndex& index, IndexStats& stats) {
  stats = IndexStats();
  sqlite3* db = index.db();
  {
    Statement by_status(db, "SELECT status, count(*) FROM torrents GROUP BY status");
    int result = SQLITE_ROW;
    while ((result = by_status.step()) == SQLITE_ROW) {
      const std::int64_t count = by_status.integer(1);
      switch (by_status.integer(0)) {
        case kStatusOk: stats.torrents = count; break;
        case kStatusInvalid: stats.invalid = count; break;
        // Every status other than ok and invalid is counted as unreadable.
        default: stats.unreadable += count; break;
      }
    }
    if (result != SQLITE_DONE) return false;
  }
  {
    Statement sums(db,
                   "SELECT coalesce(sum(file_count), 0), coalesce(sum(total_size), 0) FROM "
                   "torrents WHERE status = 0");
    // An aggregate without GROUP BY always returns one row; coalesce turns the NULL sums of no ok
    // rows into 0.
    if (sums.step() != SQLITE_ROW) return false;
    stats.files = sums.integer(0);
    stats.total_size = sums.integer(1);
  }
  // Sorted by count, most first, with ties by the text itself.
  stats.versions = counts_by_text(db,
                                  "SELECT version, count(*) FROM torrents WHERE status = 0 "
                                  "GROUP BY version ORDER BY 2 DESC, 1");
  stats.text_encodings = counts_by_text(db,
                                        "SELECT text_encoding, count(*) FROM torrents WHERE "
                                        "status = 0 GROUP BY text_encoding ORDER BY 2 DESC, 1");
  {
    // Each torrent counts once for a host, however many of its trackers are there.
    std::map<std::string, std::int64_t> hosts;
    std::set<std::string> of_torrent;
    // The rows are ordered by torrent, so each torrent's URLs come together; its host set is
    // counted when the torrent id changes and once more after the last row.
    std::int64_t torrent = -1;
    Statement trackers(db,
                       "SELECT trackers.torrent, urls.url FROM trackers JOIN urls ON urls.id = "
                       "trackers.url WHERE trackers.kind = 0 ORDER BY trackers.torrent");
    int result = SQLITE_ROW;
    const auto count_torrent = [&] {
      for (const std::string& host : of_torrent) ++hosts[host];
      of_torrent.clear();
    };
    while ((result = trackers.step()) == SQLITE_ROW) {
      if (trackers.integer(0) != torrent) count_torrent();
      torrent = trackers.integer(0);
      std::string host = tracker_host(trackers.text(1));
      if (!host.empty()) of_torrent.insert(std::move(host));
    }
    count_torrent();
    if (result != SQLITE_DONE) return false;
    stats.tracker_hosts.assign(hosts.begin(), hosts.end());
    // The map gives the hosts in name order, and the stable sort keeps that order among hosts of
    // equal count before the list is cut to 20.
    std::stable_sort(stats.tracker_hosts.begin(), stats.tracker_hosts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (stats.tracker_hosts.size() > 20) stats.tracker_hosts.resize(20);
  }
  std::vector<collection::TorrentIdentity> identities;
  if (!stored_identities(index, identities)) return false;
  // Each duplicate group adds one group and the number of files holding that torrent.
  for (const collection::DuplicateGroup& group : collection::find_duplicates(identities)) {
    ++stats.duplicate_groups;
    stats.duplicate_files += static_cast<std::int64_t>(group.paths.size());
  }
  return true;
}

}  // namespace torrent_index
