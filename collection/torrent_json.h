// The JSON form of a torrent's structure and identity, one object a line, as the command
// line's tools write it for other programs to read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/duplicates.h"
#include "metadata/torrent_info.h"

namespace collection {

// "2021-03-04T05:06:07Z" for seconds since 1970-01-01 UTC; empty outside the years 0000
// to 9999, which that form cannot write.
std::string iso8601_utc(std::int64_t seconds);

// Appends one line to `out`: a JSON object with the file's path (UTF-8), its status ("ok",
// "missing" or "invalid") and, for "ok", every field of `info`, then "\n". A text that is
// not valid UTF-8 is written with U+FFFD in place of the bytes that are not.
void append_torrent_json(std::string& out, std::string_view path, metadata::InfoStatus status,
                         const metadata::TorrentInfo& info);

// Appends one line to `out`: {"infohash", "name", "paths"} for a group of duplicates.
void append_duplicate_json(std::string& out, const DuplicateGroup& group);

}  // namespace collection
