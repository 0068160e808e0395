// query: the indexed torrents that hold some words or an info hash, from the index alone.
#include "cli/command_line.h"
#include "cli/index_db.h"
#include "cli/terminal.h"
#include "collection/torrent_json.h"
#include "index/index_query.h"

namespace cli {
namespace {

// 8 to 64 hex digits, in lower case; empty when the text is not that.
std::string hash_prefix(std::string_view text) {
  // The size check comes before the scan: "ABCDEF12" gives "abcdef12", "abc" is too short, and
  // "abcdefg1" stops at 'g'; each gives empty.
  if (text.size() < 8 || text.size() > 64) return {};
  std::string prefix;
  for (char c : text) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c + ('a' - 'A'));
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    prefix.push_back(c);
  }
  return prefix;
}

// The JSON line of describe --json with "matched" added as its last member.
void append_hit_json(std::string& out, const torrent_index::StoredTorrent& torrent,
                     unsigned matched, bool by_hash) {
  collection::append_torrent_json(out, torrent.path, torrent.status, torrent.info);
  // The line ends with "}\n".
  out.resize(out.size() - 2);
  // With no field bits and by_hash, first stays true, so the list is just ["infohash"]; after any
  // field name, a comma leads it.
  out += ",\"matched\":[";
  bool first = true;
  for (const char* field : torrent_index::field_names(matched)) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += field;
    out += '"';
  }
  if (by_hash) out += first ? "\"infohash\"" : ",\"infohash\"";
  out += "]}\n";
}

}  // namespace

int run_query(const CommandArguments& args) {
  const ParsedArguments parsed =
      parse_arguments(args, {.json = true, .db = true, .fields = true, .hash = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  torrent_index::Query query;
  // An empty hash_prefix means no hash filter, so a --hash that fails the check must stop here
  // rather than quietly search without one.
  if (!parsed.hash.empty()) {
    query.hash_prefix = hash_prefix(parsed.hash);
    if (query.hash_prefix.empty()) return usage_error("--hash needs 8 to 64 hex digits");
  }
  for (const std::size_t i : parsed.operands) query.words.push_back(args.utf8[i]);
  if (query.words.empty() && query.hash_prefix.empty()) return usage_error("no WORD given");
  // Zero means no field option was given, and query.fields keeps its default; otherwise it is
  // rebuilt from only the chosen bits.
  if (parsed.fields != 0) {
    query.fields = 0;
    if (parsed.fields & kFieldOptionName) query.fields |= torrent_index::kFieldName;
    if (parsed.fields & kFieldOptionFile) query.fields |= torrent_index::kFieldFiles;
    if (parsed.fields & kFieldOptionTracker) query.fields |= torrent_index::kFieldTrackers;
  }

  torrent_index::CollectionIndex index;
  if (!open_index(index, parsed.db, torrent_index::OpenMode::kRead)) return kExitIndexUnusable;
  const torrent_index::ReadSnapshot snapshot(index);
  std::vector<torrent_index::QueryHit> hits;
  if (!torrent_index::find_torrents(index, query, hits)) return index_failure(index.failure());

  Output out;
  std::string text;
  torrent_index::TorrentLoader loader(index);
  torrent_index::StoredTorrent torrent;
  for (const torrent_index::QueryHit& hit : hits) {
    text.clear();
    if (parsed.json) {
      // A hit that cannot be loaded, without the loader failing, is skipped, yet still counts
      // toward kExitFound below.
      if (!loader.load(hit.id, torrent)) {
        if (loader.failed()) return index_failure(index.failure());
        continue;
      }
      append_hit_json(text, torrent, hit.matched, !query.hash_prefix.empty());
      out.raw(text);
      continue;
    }
    // Plain output needs only the path and name the search returned, so no stored torrent is
    // loaded.
    text += printable(hit.path);
    text += '\t';
    text += printable(hit.name);
    text += '\n';
    out.utf8_text(text);
  }
  return hits.empty() ? kExitNoneFound : kExitFound;
}

}  // namespace cli
