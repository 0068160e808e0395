// Finding the torrent files that hold the same torrent: the same v1 info hash, or for a
// torrent with v2 data only the same v2 info hash. File names, folders and the bytes
// outside the info dictionary (trackers, comments, dates) do not matter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace collection {

// One torrent file as the duplicate search sees it.
struct TorrentIdentity {
  std::string path;
  std::string infohash_v1;  // empty when the torrent has no v1 data
  std::string infohash_v2;  // empty when it has no v2 data
  std::string name;
};

struct DuplicateGroup {
  std::string infohash;            // the hash the files share (v1 where there is one)
  std::string name;                // the torrent's name, as the group's first file gives it
  std::vector<std::string> paths;  // in the order the files were given
};

// Groups the torrents that share an identity. Only groups of two or more files are
// returned, in the order of their first file; a path given more than once counts once.
// A torrent without either hash is left out.
std::vector<DuplicateGroup> find_duplicates(const std::vector<TorrentIdentity>& torrents);

}  // namespace collection
