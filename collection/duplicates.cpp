/*
 * IdentityReader decodes torrent bytes into one reused document and hashes the info dictionary's
 * encoded bytes, using SHA-1 for v1 and SHA-256 for v2, written as hex. find_duplicates groups
 * identities by their v1 hash, or their v2 hash when there is no v1. later_copies keeps all but
 * the first path of each group. Groups and seen paths are keyed by string_views into the input
 * vector.
 */
#include "collection/duplicates.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/hash.h"

namespace collection {

bool IdentityReader::read(std::string_view bytes, std::string& infohash_v1,
                          std::string& infohash_v2) {
  // Cleared first so that a false return leaves both hashes empty; a hybrid torrent gets both.
  infohash_v1.clear();
  infohash_v2.clear();
  if (!document_.decode(bytes)) return false;
  const metadata::BencodeNode info = document_.root().find_dict("info");
  const bool has_v1 = info.find_string("pieces").has_value();
  const bool has_v2 = info.find_integer("meta version") == 2 && info.find_dict("file tree");
  if (!has_v1 && !has_v2) return false;
  // The hash covers the info dictionary's bytes exactly as they are stored, not a re-encoding of
  // them.
  if (has_v1) infohash_v1 = platform::to_hex(platform::sha1(info.bytes()));
  if (has_v2) infohash_v2 = platform::to_hex(platform::sha256(info.bytes()));
  return true;
}

std::vector<DuplicateGroup> find_duplicates(const std::vector<TorrentIdentity>& torrents) {
  std::vector<DuplicateGroup> groups;
  // A v1 hash has 40 hex digits and a v2 hash 64, so the two kinds never share a key.
  std::unordered_map<std::string_view, std::size_t> group_of;
  std::unordered_set<std::string_view> seen_paths;
  group_of.reserve(torrents.size());
  seen_paths.reserve(torrents.size());
  for (const TorrentIdentity& torrent : torrents) {
    const std::string& key =
        torrent.infohash_v1.empty() ? torrent.infohash_v2 : torrent.infohash_v1;
    // An empty key is skipped before its path is recorded. A repeated path is dropped: given a, b,
    // a with one hash, the group is a, b.
    if (key.empty() || !seen_paths.insert(torrent.path).second) continue;
    // groups.size() before the push is the index that the new group will take.
    const auto [it, added] = group_of.try_emplace(key, groups.size());
    if (added) groups.push_back({key, torrent.name, {}});
    groups[it->second].paths.push_back(torrent.path);
  }
  std::vector<DuplicateGroup> duplicates;
  for (DuplicateGroup& group : groups) {
    // Single-file groups are dropped, and the kept groups are moved rather than copied.
    if (group.paths.size() >= 2) duplicates.push_back(std::move(group));
  }
  return duplicates;
}

// A group a, b, c yields b, c.
std::vector<std::string> later_copies(const std::vector<TorrentIdentity>& torrents) {
  std::vector<std::string> copies;
  for (DuplicateGroup& group : find_duplicates(torrents)) {
    for (std::size_t i = 1; i < group.paths.size(); ++i)
      copies.push_back(std::move(group.paths[i]));
  }
  return copies;
}

}  // namespace collection
