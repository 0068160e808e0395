// The v1 view of a modern torrent: the torrent as a v1 torrent of the same content would
// hold it, which is what the description block is made from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace metadata {

// For a torrent with v2 keys ("piece layers" at the top, "file tree" or "meta version" in
// its info) or padding files: the same torrent bencoded again without "piece layers",
// "file tree" and "meta version", without its padding file entries, with a v2-only
// torrent's files as a v1 "files" list (or "length" for one file named like the torrent)
// and an empty "pieces", and with the info dictionary's keys in sorted order. Nothing for any other bytes: a v1
// torrent without padding files, or bytes that do not decode as a torrent.
std::optional<std::string> torrent_v1_view(std::string_view content);

}  // namespace metadata
