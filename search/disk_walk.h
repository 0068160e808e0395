// Walking a directory tree for torrent files, as the disk search does.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace search {

// Files of this size or larger are not listed.
inline constexpr std::int64_t kMaxFoundFileSize = 525000;

struct WalkHooks {
  // Run before every directory and every entry (the window dispatches its messages here),
  // the entries "." and ".." and the links that are not entered included; may be empty.
  std::function<void()> dispatch;
  // Polled before every entry, those too; when it says yes the walk ends. May be empty.
  std::function<bool()> stop_requested;
  // A torrent file below kMaxFoundFileSize (of any size with `any_size`): the directory it
  // is in (ending with the platform's separator), its name, and its size (-1 when the size
  // could not be read).
  std::function<void(std::string_view directory, std::string_view name, std::int64_t size)> found;
  // A directory that could not be listed (ending with the platform's separator); what it
  // holds is not reported. May be empty.
  std::function<void(std::string_view directory)> unlisted;
  // Reports torrent files of every size, without reading their sizes (given as -1), for
  // the tools that read every torrent anyway.
  bool any_size = false;
};

// Walks `directory` (a code page 936 path ending with the platform's separator), depth
// first: the matching files of a directory, in the file system's order, before its
// subdirectories, in that order. Links and junctions are not entered. Returns true when
// a stop request ended the walk.
bool walk_for_torrents(std::string_view directory, const WalkHooks& hooks);

}  // namespace search
