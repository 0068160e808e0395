// stats: counts over the collection the index holds.
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/index_db.h"
#include "cli/terminal.h"
#include "index/index_query.h"

namespace cli {
namespace {

using Json = nlohmann::json;

// Builds one compact JSON object from the counts. Because nlohmann::json's default object type is
// sorted, the keys of "versions" and "text_encodings" come out in alphabetical order.
// "tracker_hosts" is an array, so it keeps the order of stats.tracker_hosts.
std::string stats_json(const torrent_index::IndexStats& stats) {
  Json json;
  json["torrents"] = stats.torrents;
  json["invalid"] = stats.invalid;
  json["unreadable"] = stats.unreadable;
  json["files"] = stats.files;
  json["total_size"] = stats.total_size;
  // Assigned before the loop so that the key is written as {} even when there are no entries;
  // otherwise an empty loop would leave the key out entirely.
  json["versions"] = Json::object();
  for (const auto& [version, count] : stats.versions) json["versions"][version] = count;
  json["text_encodings"] = Json::object();
  for (const auto& [encoding, count] : stats.text_encodings)
    json["text_encodings"][encoding] = count;
  // The same for an empty list of hosts, which is written as [].
  json["tracker_hosts"] = Json::array();
  for (const auto& [host, count] : stats.tracker_hosts) {
    json["tracker_hosts"].push_back({{"host", host}, {"torrents", count}});
  }
  json["duplicate_groups"] = stats.duplicate_groups;
  json["duplicate_files"] = stats.duplicate_files;
  // Texts that are not UTF-8 get U+FFFD rather than stopping the output.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Writes the heading, then one line per pair in the vector's order, each indented by two spaces.
// An empty key is shown as "(none)".
void append_counts(std::string& text, const char* heading,
                   const std::vector<std::pair<std::string, std::int64_t>>& counts) {
  text += heading;
  text += '\n';
  for (const auto& [what, count] : counts) {
    text += "  ";
    text += printable(what.empty() ? "(none)" : what);
    text += "  ";
    text += std::to_string(count);
    text += '\n';
  }
}

}  // namespace

// Steps run in this order: parse the options (JSON output and index path), reject any operands,
// open the index read-only, then collect the stats. An open that fails exits with
// kExitIndexUnusable, and a failed collect exits with the index's own failure code.
int run_stats(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.json = true, .db = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (!parsed.operands.empty()) return usage_error("stats takes no operands");

  torrent_index::CollectionIndex index;
  if (!open_index(index, parsed.db, torrent_index::OpenMode::kRead)) return kExitIndexUnusable;
  torrent_index::IndexStats stats;
  if (!torrent_index::collect_stats(index, stats)) return index_failure(index.failure());

  Output out;
  if (parsed.json) {
    out.raw(stats_json(stats));
    return 0;
  }
  std::string text;
  text += "torrents: " + std::to_string(stats.torrents) + "\n";
  text += "invalid: " + std::to_string(stats.invalid) + "\n";
  text += "unreadable: " + std::to_string(stats.unreadable) + "\n";
  text += "files: " + std::to_string(stats.files) + "\n";
  text += "total size: " + std::to_string(stats.total_size) + " bytes\n";
  append_counts(text, "by version:", stats.versions);
  append_counts(text, "by text encoding:", stats.text_encodings);
  append_counts(text, "by tracker host (top 20):", stats.tracker_hosts);
  text += "duplicates: " + std::to_string(stats.duplicate_groups) + " groups, " +
          std::to_string(stats.duplicate_files) + " files\n";
  // The report is UTF-8, so it goes through utf8_text rather than text, which expects code page
  // 936.
  out.utf8_text(text);
  return 0;
}

}  // namespace cli
