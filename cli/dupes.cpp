// dupes: the torrent files that hold the same torrent.
#include "cli/command_line.h"
#include "cli/in_order.h"
#include "cli/terminal.h"
#include "cli/torrent_input.h"
#include "collection/duplicates.h"
#include "collection/torrent_json.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "search/disk_walk.h"

#ifdef MORVALE_HAS_INDEX
#include "cli/index_db.h"
#include "index/index_query.h"
#endif

namespace cli {
namespace {

// The files first go through the identity reader, which only finds and hashes the info
// dictionary, on every processor; the files that share a hash are then read whole, for the
// group's name and to leave out any that the full reader refuses.
struct Gathering {
  TorrentInput input;
  std::vector<std::string> paths;  // every file named or found, in that order
  std::vector<collection::TorrentIdentity> torrents;

  void add(const std::string& utf8_path) { paths.push_back(utf8_path); }

  // The identity of each file gathered; the files that hold no torrent are told of, in order.
  void identify() {
    struct Identity {
      metadata::InfoStatus status = metadata::InfoStatus::kOk;
      std::string infohash_v1;
      std::string infohash_v2;
    };
    run_in_order<Identity>(
        paths.size(),
        [&] {
          return [this, input = TorrentInput(), identity = collection::IdentityReader()](
                     std::size_t k, Identity& found) mutable {
            std::string_view bytes;
            found.status = input.load(paths[k], bytes);
            found.infohash_v1.clear();
            found.infohash_v2.clear();
            if (found.status == metadata::InfoStatus::kOk &&
                !identity.read(bytes, found.infohash_v1, found.infohash_v2)) {
              found.status = metadata::InfoStatus::kInvalid;
            }
          };
        },
        [&](std::size_t k, const Identity& found) {
          if (found.status != metadata::InfoStatus::kOk) {
            report_not_torrent(paths[k], found.status, "passed over");
            return;
          }
          torrents.push_back({std::move(paths[k]), found.infohash_v1, found.infohash_v2, {}});
        });
    paths.clear();
  }

  std::vector<collection::DuplicateGroup> duplicates() {
    std::vector<collection::TorrentIdentity> confirmed;
    metadata::TorrentInfo info;
    for (const collection::DuplicateGroup& group : collection::find_duplicates(torrents)) {
      for (const std::string& path : group.paths) {
        const metadata::InfoStatus status = input.read(path, info);
        if (status != metadata::InfoStatus::kOk) {
          report_not_torrent(path, status, "passed over");
          continue;
        }
        confirmed.push_back({path, info.infohash_v1, info.infohash_v2, info.name});
      }
    }
    return collection::find_duplicates(confirmed);
  }

  // Every torrent file below the directory, of any size. The walk speaks code page 936;
  // each path found is shown as the directory the user typed followed by the rest.
  void walk(const std::string& cp936_directory, const std::string& utf8_directory) {
    const std::string root = as_directory(cp936_directory);
    std::string shown_root = utf8_directory;
    if (file_name_of(shown_root, /*cp936=*/false).size() != 0)
      shown_root += platform::kPathSeparator;
    std::string path;
    search::WalkHooks hooks;
    hooks.any_size = true;
    hooks.found = [&](std::string_view directory, std::string_view name, std::int64_t) {
      std::string relative(directory.substr(root.size()));
      relative += name;
      path = shown_root;
      path += platform::cp936_to_utf8(relative);
      add(path);
    };
    search::walk_for_torrents(root, hooks);
  }
};

// Each group: the hash and name, then the paths; or one JSON line.
int print_groups(const std::vector<collection::DuplicateGroup>& groups, bool json);

}  // namespace

int run_dupes(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.json = true, .db = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (!parsed.db.empty()) {
    if (!parsed.operands.empty()) return usage_error("--db goes with no PATH or DIR");
#ifdef MORVALE_HAS_INDEX
    // The stored identities and names stand for the files: no torrent file is read.
    torrent_index::CollectionIndex index;
    if (!open_index(index, parsed.db, torrent_index::OpenMode::kRead)) return kExitIndexUnusable;
    std::vector<collection::TorrentIdentity> torrents;
    if (!torrent_index::stored_identities(index, torrents)) return index_failure(index.failure());
    return print_groups(collection::find_duplicates(torrents), parsed.json);
#else
    return usage_error("this build has no collection index");
#endif
  }
  if (parsed.operands.empty()) return usage_error("no PATH or DIR given");

  Gathering gathering;
  for (const std::size_t i : parsed.operands) {
    std::string path = args.utf8[i];
#ifdef _WIN32
    // One spelling for every path, as the walk writes them, so that a file named twice
    // (once found in a folder, once given) is seen as one file.
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
#endif
    if (platform::is_directory(args.cp936[i])) {
      gathering.walk(args.cp936[i], path);
    } else {
      gathering.add(path);
    }
  }
  gathering.identify();
  return print_groups(gathering.duplicates(), parsed.json);
}

namespace {

int print_groups(const std::vector<collection::DuplicateGroup>& groups, bool json) {
  Output out;
  std::string text;
  for (const collection::DuplicateGroup& group : groups) {
    text.clear();
    if (json) {
      collection::append_duplicate_json(text, group);
      out.raw(text);
      continue;
    }
    if (&group != &groups.front()) text += '\n';
    text += group.infohash;
    text += "  ";
    text += printable(group.name);
    text += '\n';
    for (const std::string& path : group.paths) {
      text += "  ";
      text += printable(path);
      text += '\n';
    }
    out.utf8_text(text);
  }
  return groups.empty() ? kExitNoneFound : kExitFound;
}

}  // namespace

}  // namespace cli
