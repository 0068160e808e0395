// TorrentInfo: the structure of one torrent, read by the token decoder (bdecode.h), with its
// identity (info hashes, magnet link), its files, trackers and fields, and its texts decoded
// to Unicode (UTF-8). Beside the key text, which stays the source of the description block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/bdecode.h"

namespace metadata {

struct TorrentFile {
  std::string path;        // UTF-8, components below the torrent's root joined by "/"
  std::uint64_t size = 0;  // bytes
};

struct TorrentInfo {
  std::string name;         // UTF-8
  std::string version;      // "v1", "v2" or "hybrid"
  std::string infohash_v1;  // 40 lower-case hex digits; empty when the torrent has no v1 data
  std::string infohash_v2;  // 64 lower-case hex digits; empty when "meta version" is not 2
  std::int64_t piece_length = 0;
  std::uint64_t total_size = 0;    // sum of the files' sizes, padding files left out
  std::vector<TorrentFile> files;  // padding files left out
  std::vector<std::string> trackers;   // announce-list tiers in order, each URL once; else announce
  std::vector<std::string> web_seeds;  // "url-list"
  bool is_private = false;
  std::optional<std::int64_t> creation_date;  // seconds since 1970-01-01 UTC
  std::string created_by;   // UTF-8
  std::string comment;      // UTF-8
  std::string encoding;     // the torrent's own "encoding" field, as given (UTF-8)
  std::string publisher;    // UTF-8
  std::string text_encoding;  // which decoding the texts above got, e.g. "UTF-8", "GB18030"
};

enum class InfoStatus {
  kOk,       // a torrent was read
  kMissing,  // the file cannot be read (missing, unopenable, empty)
  kInvalid,  // read, but holds no torrent
};

// Reads a torrent from bytes already in memory. kOk fills `info`.
InfoStatus parse_torrent_info(std::string_view bytes, TorrentInfo& info);
// The same, decoding into `document`, whose room is reused from torrent to torrent.
InfoStatus parse_torrent_info(std::string_view bytes, TorrentInfo& info, BencodeDocument& document);
// Reads the file at a code page 936 path, then parses it.
InfoStatus read_torrent_info(std::string_view cp936_path, TorrentInfo& info);

// "magnet:?xt=urn:btih:<v1>" and/or "xt=urn:btmh:1220<v2>", "dn=" the name, one "tr=" per
// tracker, percent-encoded as RFC 3986 asks.
std::string magnet_link(const TorrentInfo& info);

}  // namespace metadata
