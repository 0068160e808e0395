#include "collection/duplicates.h"

#include <unordered_map>
#include <unordered_set>

namespace collection {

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
    if (key.empty() || !seen_paths.insert(torrent.path).second) continue;
    const auto [it, added] = group_of.try_emplace(key, groups.size());
    if (added) groups.push_back({key, torrent.name, {}});
    groups[it->second].paths.push_back(torrent.path);
  }
  std::vector<DuplicateGroup> duplicates;
  for (DuplicateGroup& group : groups) {
    if (group.paths.size() >= 2) duplicates.push_back(std::move(group));
  }
  return duplicates;
}

}  // namespace collection
