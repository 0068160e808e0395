/*
 * Tests the SQLite collection index of torrent files: refreshing it from folders of sample
 * torrents, querying it, opening files that are not usable indexes, and the text it feeds to its
 * trigram full-text tables. Most tests copy the samples into a temporary tree, open an index in
 * update mode, and call refresh over the tree. The central test compares an index updated step by
 * step with one built fresh from the same tree. It compares a path-keyed dump of every row and a
 * dump of what each trigram finds, so row ids and insertion order do not matter. Small helpers
 * write bencoded torrents and read single values straight from the database.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "index/collection_index.h"
#include "index/index_query.h"
#include "index/searchable_text.h"
#include "index/text_fold.h"
#include "platform/directory.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using torrent_index::CollectionIndex;
using torrent_index::OpenMode;
using torrent_index::OpenStatus;

// The trailing slash lets tests append a sample's file name directly, as in kSamples +
// "multi_file.torrent".
const std::string kSamples = std::string(MORVALE_TEST_DATA_DIR) + "/samples/";

// A bencoded string: the byte length in decimal, a colon, then the bytes, so "abc" becomes
// "3:abc".
std::string bstring(std::string_view text) {
  return std::to_string(text.size()) + ":" + std::string(text);
}

// A v1 torrent with the given name, comment and files (path components joined by "/").
std::string make_torrent(std::string_view name, std::string_view comment,
                         const std::vector<std::string>& files) {
  // Dictionary keys are written in sorted order, as bencoding requires: "length" before "path",
  // "announce", "comment", "info", and "files", "name", "piece length", "pieces" inside info.
  // Every file gets length 1000.
  std::string list;
  for (const std::string& path : files) {
    std::string components;
    std::size_t start = 0;
    // Splits a path at each "/", so "extra/file.bin" becomes "5:extra8:file.bin". On the last
    // piece find gives npos, substr takes the rest, and the loop ends. Two slashes in a row would
    // yield an empty "0:" component.
    while (true) {
      const std::size_t slash = path.find('/', start);
      components += bstring(path.substr(start, slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    list += "d6:lengthi1000e4:pathl" + components + "ee";
  }
  return "d8:announce" + bstring("http://tracker.test/announce") + "7:comment" + bstring(comment) +
         "4:infod5:filesl" + list + "e4:name" + bstring(name) +
         "12:piece lengthi16384e6:pieces20:" + std::string(20, 'x') + "ee";
}

// The trailing separator keeps one folder's root from being a text prefix of a sibling whose name
// extends it, such as "a" and "a2".
std::string root_of(const std::string& folder) { return folder + platform::kPathSeparator; }

// Every stored row, with the torrent files' paths in place of row ids, in one text.
std::string dump_rows(const CollectionIndex& index) {
  std::string dump;
  const auto add = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(index.db(), sql, -1, &statement, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* text = sqlite3_column_text(statement, column);
        // A NULL column is written as "NULL", which tells it apart from an empty text.
        dump += text == nullptr ? "NULL" : reinterpret_cast<const char*>(text);
        dump += '|';
      }
      dump += '\n';
    }
    sqlite3_finalize(statement);
  };
  add("SELECT path, size, modified, status, version, infohash_v1, infohash_v2, name, "
      "piece_length, total_size, file_count, creation_date, created_by, comment, publisher, "
      "encoding, text_encoding, private FROM torrents ORDER BY path");
  add("SELECT t.path, f.position, f.path, f.size FROM files f JOIN torrents t ON t.id = f.torrent "
      "ORDER BY 1, 2");
  add("SELECT t.path, r.kind, r.position, u.url FROM trackers r JOIN torrents t ON t.id = "
      "r.torrent JOIN urls u ON u.id = r.url ORDER BY 1, 2, 3");
  add("SELECT url FROM urls ORDER BY url");
  return dump;
}

// For each trigram of the stored texts, the torrent files the full-text index gives for it:
// an entry left behind by a changed or removed file shows up here.
std::map<std::string, std::set<std::string>> dump_text_index(const CollectionIndex& index) {
  // The set of trigrams is gathered from every loaded torrent's searchable text and folded tracker
  // and web seed URLs. Each trigram is then looked up in both full-text tables, so a stale entry
  // shows up as an extra path under some trigram.
  std::set<std::string> trigrams;
  torrent_index::TorrentLoader loader(index);
  torrent_index::StoredTorrent torrent;
  sqlite3_stmt* ids = nullptr;
  // Only rows with status 0 are loaded and checked. The orphan count below uses the same
  // condition.
  sqlite3_prepare_v2(index.db(), "SELECT id FROM torrents WHERE status = 0", -1, &ids, nullptr);
  while (sqlite3_step(ids) == SQLITE_ROW) {
    EXPECT_TRUE(loader.load(sqlite3_column_int64(ids, 0), torrent));
    std::string text = torrent_index::searchable_text(torrent.info);
    for (const std::string& url : torrent.info.trackers) text += torrent_index::folded(url) + "\n";
    for (const std::string& url : torrent.info.web_seeds) text += torrent_index::folded(url) + "\n";
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A byte whose top two bits are not 10 starts a UTF-8 character, so starts holds character
      // offsets. For "中文a" (3 + 3 + 1 bytes) starts is 0, 3, 6, then 7 is appended, which yields
      // the single trigram covering bytes 0 to 7.
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    for (std::size_t i = 0; i + 3 < starts.size(); ++i) {
      const std::string trigram = text.substr(starts[i], starts[i + 3] - starts[i]);
      // A trigram holding a double quote is skipped, because the lookup wraps each trigram in
      // double quotes as an FTS5 string, and a bare quote inside would break that string.
      if (trigram.find('"') == std::string::npos) trigrams.insert(trigram);
    }
  }
  sqlite3_finalize(ids);
  std::map<std::string, std::set<std::string>> dump;
  sqlite3_stmt* match = nullptr;
  // ?1 appears in both halves of the UNION but is bound once. Hits from the URL table are prefixed
  // with "(url) " so they stay apart from hits in the texts table for the same torrent.
  sqlite3_prepare_v2(index.db(),
                     "SELECT t.path FROM texts JOIN torrents t ON t.id = texts.rowid WHERE "
                     "texts MATCH ?1 UNION SELECT '(url) ' || t.path FROM url_texts JOIN trackers "
                     "r ON r.url = url_texts.rowid JOIN torrents t ON t.id = r.torrent WHERE "
                     "url_texts MATCH ?1",
                     -1, &match, nullptr);
  for (const std::string& trigram : trigrams) {
    const std::string quoted = "\"" + trigram + "\"";
    // SQLITE_TRANSIENT makes SQLite copy the text, because quoted is destroyed at the end of each
    // iteration.
    sqlite3_bind_text(match, 1, quoted.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(match) == SQLITE_ROW) {
      dump[trigram].insert(reinterpret_cast<const char*>(sqlite3_column_text(match, 0)));
    }
    // The reset lets the statement run again with the next binding. The new bind replaces the old
    // value.
    sqlite3_reset(match);
  }
  sqlite3_finalize(match);
  // Rows of the full-text indexes whose torrent or URL row is gone.
  sqlite3_stmt* orphans = nullptr;
  // The FTS5 docsize shadow tables hold one row per indexed document id. An id with no live
  // torrent row, or no urls row, is an entry that a change or removal left behind.
  sqlite3_prepare_v2(index.db(),
                     "SELECT (SELECT count(*) FROM texts_docsize WHERE id NOT IN (SELECT id FROM "
                     "torrents WHERE status = 0)) + (SELECT count(*) FROM url_texts_docsize "
                     "WHERE id NOT IN (SELECT id FROM urls))",
                     -1, &orphans, nullptr);
  EXPECT_EQ(sqlite3_step(orphans), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(orphans, 0), 0);
  sqlite3_finalize(orphans);
  return dump;
}

// The same root string fills both members of the pair, and the second argument is left empty. A
// failed refresh is reported with its message, and the counts are still returned.
torrent_index::RefreshCounts refresh(CollectionIndex& index, const std::string& folder) {
  torrent_index::RefreshCounts counts;
  std::string message;
  const std::string root = root_of(folder);
  EXPECT_TRUE(torrent_index::refresh(index, {{root, root}}, {}, counts, message)) << message;
  return counts;
}

// The tree of samples used by the tests: some at the top, some two folders down.
void copy_samples(const fs::path& tree) {
  fs::create_directories(tree / "top");
  fs::create_directories(tree / "shelf" / "inner");
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    const std::string name = entry.path().filename().string();
    const bool deep =
        name.rfind("gbk", 0) == 0 || name.rfind("v2", 0) == 0 || name.rfind("hy", 0) == 0;
    fs::copy_file(entry.path(), (deep ? tree / "shelf" / "inner" : tree / "top") / name);
  }
}

// Each step changes the tree, refreshes the kept index, then rebuilds from scratch into a new file
// named after the step, and both dumps must match.
TEST(CollectionIndex, UpdatedIndexEqualsAFreshBuildAfterEveryChange) {
  testing_support::TempDir temp;
  const fs::path tree = fs::path(temp.path()) / "tree";
  copy_samples(tree);
  CollectionIndex index;
  std::string message;
  ASSERT_EQ(index.open(temp.path_of("kept.sqlite3"), OpenMode::kUpdate, message), OpenStatus::kOk)
      << message;
  const torrent_index::RefreshCounts first = refresh(index, tree.string());
  // On the first run every file seen is read, since none is stored yet.
  EXPECT_EQ(first.read, first.seen);
  EXPECT_GT(first.invalid, 0u);  // the malformed samples are stored, not passed over

  // SCOPED_TRACE labels any failure with the step, and each step gets its own fresh database file,
  // so no fresh build reuses an earlier one.
  const auto check_against_fresh_build = [&](const char* step) {
    SCOPED_TRACE(step);
    const std::string fresh_path = temp.path_of(std::string("fresh-") + step + ".sqlite3");
    CollectionIndex fresh;
    ASSERT_EQ(fresh.open(fresh_path, OpenMode::kUpdate, message), OpenStatus::kOk) << message;
    refresh(fresh, tree.string());
    EXPECT_EQ(dump_rows(index), dump_rows(fresh));
    EXPECT_EQ(dump_text_index(index), dump_text_index(fresh));
  };

  // Unchanged: nothing is read again.
  torrent_index::RefreshCounts counts = refresh(index, tree.string());
  // With no file changed, none is read and every file seen counts as unchanged.
  EXPECT_EQ(counts.read, 0u);
  EXPECT_EQ(counts.unchanged, first.seen);
  check_against_fresh_build("unchanged");

  // A file's content replaced by another torrent (a different size, so a different stamp).
  fs::copy_file(kSamples + "multi_file.torrent", tree / "top" / "single_file.torrent",
                fs::copy_options::overwrite_existing);
  counts = refresh(index, tree.string());
  // Overwriting gives the file a different size, so refresh must read that one file again, even
  // though its path is unchanged.
  EXPECT_EQ(counts.read, 1u);
  check_against_fresh_build("changed");

  fs::remove(tree / "top" / "announce_long.torrent");
  counts = refresh(index, tree.string());
  // A removal needs no read, only the deletion of the stored rows.
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_EQ(counts.read, 0u);
  check_against_fresh_build("removed");

  std::ofstream(tree / "top" / "added.torrent", std::ios::binary)
      << make_torrent("Added Later", "", {"extra/file.bin"});
  counts = refresh(index, tree.string());
  EXPECT_EQ(counts.read, 1u);
  check_against_fresh_build("added");

  // Renaming the folder removes each file below it under its old path and reads it under its new
  // path, so read equals removed.
  fs::rename(tree / "shelf", tree / "moved");
  counts = refresh(index, tree.string());
  EXPECT_GT(counts.removed, 0u);
  EXPECT_EQ(counts.read, counts.removed);
  check_against_fresh_build("renamed folder");
}

// Runs a query expected to give one row and returns its first column as a 64-bit integer. A failed
// prepare or a missing row is reported through EXPECT.
std::int64_t single_number(const CollectionIndex& index, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(index.db(), sql, -1, &statement, nullptr), SQLITE_OK) << sql;
  EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW) << sql;
  const std::int64_t number = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return number;
}

// A batch's texts reach the full-text index together, as one segment, not one per torrent
// for the index to merge again; the trackers' index by URL is made at a run's end, also by a
// run that finds nothing to read after one stopped before its end.
TEST(CollectionIndex, ARunWritesABatchOfTextsAtOnceAndIndexesTheTrackersAtItsEnd) {
  testing_support::TempDir temp;
  const fs::path tree = fs::path(temp.path()) / "tree";
  copy_samples(tree);
  CollectionIndex index;
  std::string message;
  ASSERT_EQ(index.open(temp.path_of("i.sqlite3"), OpenMode::kUpdate, message), OpenStatus::kOk)
      << message;
  // Without merging, the table has a segment for each time it wrote its terms out.
  ASSERT_EQ(sqlite3_exec(index.db(),
                         "INSERT INTO texts(texts, rank) VALUES('automerge', 0); "
                         "INSERT INTO texts(texts, rank) VALUES('crisismerge', 1000)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_GT(refresh(index, tree.string()).read, 10u);
  EXPECT_EQ(single_number(index, "SELECT count(DISTINCT segid) FROM texts_idx"), 1);
  const char* const has_url_index =
      "SELECT count(*) FROM sqlite_schema WHERE name = 'trackers_url'";
  EXPECT_EQ(single_number(index, has_url_index), 1);

  // Dropping the trackers_url index before a run with nothing to read checks that the index is
  // made again even when no torrent changed.
  ASSERT_EQ(sqlite3_exec(index.db(), "DROP INDEX trackers_url", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(refresh(index, tree.string()).read, 0u);
  EXPECT_EQ(single_number(index, has_url_index), 1);
}

// Torrents in a and b are refreshed one folder at a time. Refreshing one folder must not remove
// the rows of the other.
TEST(CollectionIndex, RowsBelowOtherFoldersAreLeftAlone) {
  testing_support::TempDir temp;
  const fs::path a = fs::path(temp.path()) / "a";
  const fs::path b = fs::path(temp.path()) / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  fs::copy_file(kSamples + "single_file.torrent", a / "one.torrent");
  fs::copy_file(kSamples + "multi_file.torrent", b / "two.torrent");
  CollectionIndex index;
  std::string message;
  ASSERT_EQ(index.open(temp.path_of("i.sqlite3"), OpenMode::kUpdate, message), OpenStatus::kOk);
  refresh(index, a.string());
  refresh(index, b.string());
  // A folder whose name begins with the other's is not below it.
  fs::create_directories(fs::path(temp.path()) / "a2");
  // The "a2" folder is empty, and its name begins with "a". Its refresh must remove nothing, so
  // both torrents remain.
  const torrent_index::RefreshCounts counts =
      refresh(index, (fs::path(temp.path()) / "a2").string());
  EXPECT_EQ(counts.removed, 0u);
  torrent_index::IndexStats stats;
  ASSERT_TRUE(torrent_index::collect_stats(index, stats));
  EXPECT_EQ(stats.torrents, 2);
}

// fields is a bit mask of the kField constants (kAllFields for all of them). hash is a hex prefix
// of an info hash and is empty when it is unused.
struct QueryCase {
  std::vector<std::string> words;
  unsigned fields;
  std::string hash;
  std::vector<std::string> expected;  // file names, best first
};

TEST(CollectionIndex, QueriesFindTheTorrentsHoldingEveryWord) {
  testing_support::TempDir temp;
  const fs::path tree = fs::path(temp.path()) / "tree";
  copy_samples(tree);
  std::ofstream(tree / "top" / "bunny.torrent", std::ios::binary)
      << make_torrent("Big Buck Bunny", "Encoded by Somebody", {"Bunny/movie.mkv", "notes.txt"});
  std::ofstream(tree / "top" / "poster.torrent", std::ios::binary)
      << make_torrent("Other Film", "", {"extras/deep/er/bunny-poster.jpg"});
  CollectionIndex index;
  std::string message;
  ASSERT_EQ(index.open(temp.path_of("q.sqlite3"), OpenMode::kUpdate, message), OpenStatus::kOk);
  refresh(index, tree.string());

  using torrent_index::kAllFields;
  // Expected names are sorted, except in the one case whose order is checked as returned.
  const std::vector<QueryCase> cases = {
      // Chinese: three characters and more through the full-text index, two by a scan.
      {{"老种子"}, kAllFields, "", {"gbk_legacy.torrent"}},  // only in a GBK torrent's name
      {{"合集"},
       kAllFields,
       "",
       {"gbk_legacy.torrent", "gbk_plain.torrent", "gbk_utf8_keys.torrent", "multi_file.torrent"}},
      {{"子目录"}, kAllFields, "", {"multi_file.torrent"}},    // only in a nested path
      {{"中文注释"}, kAllFields, "", {"multi_file.torrent"}},  // a comment
      {{"高清"}, kAllFields, "", {"gbk_plain.torrent", "gbk_utf8_keys.torrent"}},
      {{"某发布组"}, kAllFields, "", {"multi_file.torrent"}},  // a publisher
      {{"ǎ"}, kAllFields, "", {"non_gbk_char.torrent"}},
      {{"不存在的词"}, kAllFields, "", {}},
      // Latin letters in any case, full-width forms, surrounding spaces.
      {{"ＢＵＮＮＹ"}, kAllFields, "", {"bunny.torrent", "poster.torrent"}},  // name before path
      {{" big BUCK "}, kAllFields, "", {"bunny.torrent"}},
      {{"somebody"}, kAllFields, "", {"bunny.torrent"}},
      // Words spanning a folder separator, alone or beside a word that narrows the search.
      {{"er/bunny"}, kAllFields, "", {"poster.torrent"}},
      {{"other", "s/deep/er"}, kAllFields, "", {"poster.torrent"}},
      {{"y/movie"}, torrent_index::kFieldFiles, "", {"bunny.torrent"}},
      {{"y/m"}, torrent_index::kFieldFiles, "", {"bunny.torrent"}},  // no part long enough
      // Every word must be found, each anywhere.
      {{"disc", "结束"},
       kAllFields,
       "",
       {"hybrid.torrent", "padded_v1.torrent", "v2_multi.torrent"}},
      {{"bunny", "poster"}, kAllFields, "", {"poster.torrent"}},
      // Restricted to some fields.
      {{"mkv"}, torrent_index::kFieldName, "", {"single_file.torrent", "v2_single.torrent"}},
      {{"mkv"},
       torrent_index::kFieldFiles,
       "",
       {"bunny.torrent", "gbk_plain.torrent", "gbk_utf8_keys.torrent", "multi_file.torrent",
        "single_file.torrent", "v2_single.torrent"}},
      {{"backup.example.net"},
       torrent_index::kFieldTrackers,
       "",
       {"hybrid.torrent", "v2_multi.torrent", "v2_single.torrent"}},
      {{"bunny"}, torrent_index::kFieldTrackers, "", {}},
      // Info hash prefixes, v1 and v2, alone and with a word.
      {{}, kAllFields, "7d4650f8", {"multi_file.torrent"}},
      {{}, kAllFields, "b7716e746b3027fb", {"v2_multi.torrent"}},
      {{}, kAllFields, "290ba839", {"hybrid.torrent"}},
      {{}, kAllFields, "5608b14f", {"hybrid.torrent"}},
      {{"专辑"}, kAllFields, "5608b14f", {"hybrid.torrent"}},
      {{"补齐"}, kAllFields, "5608b14f", {}},
  };
  for (const QueryCase& c : cases) {
    torrent_index::Query query;
    query.words = c.words;
    query.fields = c.fields;
    query.hash_prefix = c.hash;
    // find_torrents fills hits with the stored path of each match. Only the file name is compared,
    // because the samples lie in two folders.
    std::vector<torrent_index::QueryHit> hits;
    ASSERT_TRUE(torrent_index::find_torrents(index, query, hits));
    std::vector<std::string> names;
    for (const torrent_index::QueryHit& hit : hits)
      names.push_back(fs::path(hit.path).filename().string());
    // Hits that rank alike come by path; the samples lie in two folders, so compare as sets
    // except where the order is the point (more than one hit with a name match first).
    if (c.words.size() == 1 && c.words[0] == "ＢＵＮＮＹ") {
      EXPECT_EQ(names, c.expected);
    } else {
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, c.expected) << (c.words.empty() ? c.hash : c.words[0]);
    }
  }
}

TEST(CollectionIndex, ForeignOrDamagedFilesAreRefusedAndLeftAsTheyAre) {
  testing_support::TempDir temp;
  // Another program's database.
  const std::string foreign = temp.path_of("foreign.sqlite3");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // A file of 5000 'x' bytes that is not a database at all.
  const std::string text = temp.write("text.sqlite3", std::string(5000, 'x'));
  const std::string newer = temp.path_of("newer.sqlite3");
  {
    CollectionIndex index;
    std::string message;
    ASSERT_EQ(index.open(newer, OpenMode::kUpdate, message), OpenStatus::kOk);
    ASSERT_EQ(sqlite3_exec(index.db(), "PRAGMA user_version = 99", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  struct Case {
    std::string path;
    OpenStatus status;
  };
  // Each file is opened in both modes. It must get the expected status and a message naming its
  // path, and its bytes must match what they were before, so neither mode writes to a file it
  // refuses.
  for (const Case& c : {Case{foreign, OpenStatus::kNotIndex}, Case{text, OpenStatus::kNotIndex},
                        Case{newer, OpenStatus::kOutdated}}) {
    const std::string before = testing_support::read_bytes(c.path);
    for (const OpenMode mode : {OpenMode::kRead, OpenMode::kUpdate}) {
      CollectionIndex index;
      std::string message;
      EXPECT_EQ(index.open(c.path, mode, message), c.status) << c.path;
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
    EXPECT_EQ(testing_support::read_bytes(c.path), before) << c.path;
  }

  CollectionIndex index;
  std::string message;
  // A file that does not exist gives kMissing in read mode, and opening it must not create it.
  EXPECT_EQ(index.open(temp.path_of("none.sqlite3"), OpenMode::kRead, message),
            OpenStatus::kMissing);
  EXPECT_FALSE(fs::exists(temp.path_of("none.sqlite3")));
}

TEST(CollectionIndex, AnIndexOfAnOlderSchemaIsRebuilt) {
  testing_support::TempDir temp;
  const std::string path = temp.path_of("old.sqlite3");
  {
    CollectionIndex index;
    std::string message;
    ASSERT_EQ(index.open(path, OpenMode::kUpdate, message), OpenStatus::kOk);
    // Setting user_version to 0 marks the file as an older schema, and the extra table shows
    // whether the rebuild replaces the file's contents.
    ASSERT_EQ(sqlite3_exec(index.db(), "PRAGMA user_version = 0; CREATE TABLE leftover(x)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  CollectionIndex index;
  std::string message;
  // Read mode only reports the older schema. Update mode rebuilds the index, and the refresh after
  // it must find an empty index, so the one torrent is read.
  EXPECT_EQ(index.open(path, OpenMode::kRead, message), OpenStatus::kOutdated);
  ASSERT_EQ(index.open(path, OpenMode::kUpdate, message), OpenStatus::kOk) << message;
  const fs::path tree = fs::path(temp.path()) / "tree";
  fs::create_directories(tree);
  fs::copy_file(kSamples + "multi_file.torrent", tree / "m.torrent");
  EXPECT_EQ(refresh(index, tree.string()).read, 1u);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(index.db(), "SELECT count(*) FROM sqlite_schema WHERE name = 'leftover'",
                         -1, &statement, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // The leftover table must be gone, which shows the rebuild did not keep the old tables.
  EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
  sqlite3_finalize(statement);
}

// The runs of three characters of UTF-8 text, as the full-text index cuts them.
std::set<std::string> trigrams_of(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  std::set<std::string> trigrams;
  for (std::size_t i = 0; i + 3 < starts.size(); ++i)
    trigrams.insert(text.substr(starts[i], starts[i + 3] - starts[i]));
  return trigrams;
}

// Every file gets size 1, since only names and paths feed the searchable text.
metadata::TorrentInfo info_of(std::string name, std::vector<std::string> paths,
                              std::string comment = "", std::string publisher = "") {
  metadata::TorrentInfo info;
  info.name = std::move(name);
  for (std::string& path : paths) info.files.push_back({std::move(path), 1});
  info.comment = std::move(comment);
  info.publisher = std::move(publisher);
  return info;
}

TEST(SearchableText, HoldsEveryRunOfThreeOfEveryTextAndNothingElse) {
  std::vector<std::string> episodes;
  // 120 paths that share their two folders and differ only in the episode number, so repeated
  // folders must not be written out again for each file.
  for (int i = 1; i <= 120; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Show S01/Season One Extras/Episode %03d Title.mkv", i);
    episodes.push_back(name);
  }
  // Enough different characters that the set of runs met has to grow several times.
  std::vector<std::string> ideographs;
  for (int i = 0; i < 60; ++i) {
    std::string name;
    for (int k = 0; k < 40; ++k) {
      // The codes stay within 0x4E00 to 0x4E00 + 19999, all in the three-byte UTF-8 range. For i =
      // 0 and k = 0, code 0x4E00 encodes as E4 B8 80: 0x4E00 >> 12 = 4, (0x4E00 >> 6) & 0x3F =
      // 0x38, and 0x4E00 & 0x3F = 0.
      const unsigned code = 0x4E00 + static_cast<unsigned>((i * 40 + k) * 7919 % 20000);
      name += static_cast<char>(0xE0 | code >> 12);
      name += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      name += static_cast<char>(0x80 | (code & 0x3F));
    }
    ideographs.push_back("字/" + name + ".txt");
  }
  const std::vector<metadata::TorrentInfo> infos = {
      info_of("Album", {"Album/CD1/01 Track.flac", "Album/CD1/02 Track.flac",
                        "Album/CD2/01 Track.flac", "Album/cover.jpg"},
              "Ripped by Someone", "Publisher"),
      // A folder met again after another; a folder whose name begins with the one before.
      info_of("x", {"a/b.txt", "ab/c.txt", "abc/de", "abc/def/g.txt", "a/zzz.txt", "b", "bc"}),
      info_of("三体 全集", {"中文字幕/第01集.mkv", "中文字幕/第02集.mkv", "花样年华/第01集.mkv"},
              "ＡＢＣｄｅｆ　全角", "字幕组"),
      info_of("emoji \xF0\x9F\x8E\xAC film", {"\xF0\x9F\x8E\xAC/\xF0\x9F\x8E\xAC\xF0\x9F\x8E\xAC.mp4"}),
      info_of("Show S01", episodes),
      info_of("字", ideographs),
  };
  torrent_index::SearchableText maker;
  for (const metadata::TorrentInfo& info : infos) {
    SCOPED_TRACE(info.name);
    const std::string text = maker.make(info);
    // The reference texts are the name, comment, publisher, and each path component on its own,
    // because the searchable text must cover every component, not just whole paths.
    std::vector<std::string> texts = {info.name, info.comment, info.publisher};
    for (const metadata::TorrentFile& file : info.files) {
      std::size_t start = 0;
      for (std::size_t slash; (slash = file.path.find('/', start)) != std::string::npos;
           start = slash + 1)
        texts.push_back(file.path.substr(start, slash - start));
      texts.push_back(file.path.substr(start));
    }
    const std::set<std::string> made = trigrams_of(text);
    std::string folded_texts;
    for (const std::string& one : texts) {
      const std::string folded = torrent_index::folded(one);
      folded_texts += folded + "\n";
      // Each trigram of each folded reference text must appear among the trigrams of the made
      // text.
      for (const std::string& trigram : trigrams_of(folded))
        EXPECT_TRUE(made.count(trigram)) << "'" << trigram << "' of '" << one << "'";
    }
    // Each line is a piece of one text, so nothing is found that no text holds.
    std::size_t start = 0;
    // Every line must be at least three bytes, so that it yields a trigram, and must occur inside
    // one folded reference text. Joining those texts with "\n" keeps a line from matching across
    // two of them.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = text.substr(start, end - start);
      EXPECT_GE(line.size(), 3u);
      EXPECT_NE(folded_texts.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(start, text.size());  // ends with a line break
    // The same text again after other torrents, and from a maker of its own: the index takes
    // a changed torrent's entry out by making its text again.
    EXPECT_EQ(torrent_index::searchable_text(info), text);
  }
  // A maker reused across all the torrents must give the same text as a new one each time, so no
  // state carries over between torrents.
  for (const metadata::TorrentInfo& info : infos) EXPECT_EQ(maker.make(info), torrent_index::searchable_text(info));
  // Names that repeat each other leave little to index.
  const std::size_t whole = std::accumulate(episodes.begin(), episodes.end(), std::size_t{0},
                                            [](std::size_t sum, const std::string& path) {
                                              return sum + path.size();
                                            });
  // The 120 episode paths together are more than five times the length of their searchable text.
  EXPECT_LT(torrent_index::searchable_text(infos[4]).size() * 5, whole);
}

TEST(TextFold, LatinCaseAndFullWidthFormsFoldAlike) {
  // Full-width letters, digits and punctuation fold to ASCII, the full-width space becomes a plain
  // space, and Latin letters are lowercased.
  EXPECT_EQ(torrent_index::folded("ＡｂＣ１２３！　Big"), "abc123! big");
  EXPECT_EQ(torrent_index::folded("中文ÀÉ"), "中文ÀÉ");  // only ASCII and its full-width forms
  // Each invalid byte is replaced by the same three-byte sequence. The cut-off two-byte sequence
  // at the end gives one replacement per byte, two here.
  EXPECT_EQ(torrent_index::folded("a\xFF"
                                  "b\xE4\xB8"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  // tracker_host drops the scheme, the user part, the port and the path, and lowercases the host.
  // A bracketed IPv6 address keeps its brackets.
  EXPECT_EQ(torrent_index::tracker_host("udp://User@Tracker.Example.ORG:6969/announce"),
            "tracker.example.org");
  EXPECT_EQ(torrent_index::tracker_host("http://[::1]:80/a"), "[::1]");
}

}  // namespace
