// Reading torrents for the commands that work on their structure (describe --json, magnet,
// dupes, rename).
#pragma once

#include <string>
#include <string_view>

#include "metadata/torrent_info.h"

namespace cli {

// Reads torrent files named by UTF-8 paths one after the other, reusing one buffer.
class TorrentInput {
 public:
  metadata::InfoStatus read(std::string_view utf8_path, metadata::TorrentInfo& info);
  // The file's bytes, valid until the next call; kMissing when it cannot be read or is
  // empty, otherwise kOk (whatever the bytes hold).
  metadata::InfoStatus load(std::string_view utf8_path, std::string_view& bytes);

 private:
  std::string bytes_;
  metadata::BencodeDocument document_;  // its room is reused from file to file
};

// Tells on standard error why a file was passed over: it cannot be read, or holds no torrent.
void report_not_torrent(std::string_view utf8_path, metadata::InfoStatus status,
                        std::string_view consequence);

}  // namespace cli
