// Finding the torrent files that hold the same torrent: the same v1 info hash, or for a
// torrent with v2 data only the same v2 info hash. File names, folders and the bytes
// outside the info dictionary (trackers, comments, dates) do not matter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "metadata/bdecode.h"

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

// Reads a torrent's identity, its info hashes, from its bytes without the rest of its
// structure, for looking through many files quickly. The hashes are those of
// metadata::parse_torrent_info; it may take for a torrent a file whose other parts that
// reader refuses, so a tool confirms what it reports with the full reader.
class IdentityReader {
 public:
  // False when the bytes hold no torrent: no info dictionary, or one with neither v1 data
  // ("pieces") nor v2 data ("meta version" 2 and a "file tree").
  bool read(std::string_view bytes, std::string& infohash_v1, std::string& infohash_v2);

 private:
  metadata::BencodeDocument document_;  // its room is reused from file to file
};

// Groups the torrents that share an identity. Only groups of two or more files are
// returned, in the order of their first file; a path given more than once counts once.
// A torrent without either hash is left out.
std::vector<DuplicateGroup> find_duplicates(const std::vector<TorrentIdentity>& torrents);

// The paths of the files that hold a torrent an earlier file (another path) holds too:
// every path of each group of find_duplicates but its first. Removing those files leaves
// each torrent in one file, the first that held it.
std::vector<std::string> later_copies(const std::vector<TorrentIdentity>& torrents);

}  // namespace collection
