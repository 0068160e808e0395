// The disk search's walk. A directory that cannot be listed yields nothing (told to the
// `unlisted` hook, for the tools that keep what they knew of it), and a file whose size
// cannot be read is reported with the size -1.
#include "search/disk_walk.h"

#include <string>

#include "platform/directory.h"
#include "platform/file.h"

namespace search {
namespace {

struct Walk {
  const WalkHooks& hooks;
  bool stopped = false;

  void dispatch() const {
    if (hooks.dispatch) hooks.dispatch();
  }

  // Polled before every entry of both lists; once the stop has been seen, every listing
  // still open ends at its next entry too.
  bool stop_now() {
    if (hooks.stop_requested && hooks.stop_requested()) stopped = true;
    return stopped;
  }

  // `directory` is extended in place for each subdirectory and restored afterwards, so
  // the whole walk builds its paths in one buffer.
  void visit(std::string& directory) {
    dispatch();
    platform::DirectoryEntries entries;
    if (!platform::list_directory(directory, entries) && hooks.unlisted) hooks.unlisted(directory);
    const std::size_t length = directory.size();
    for (const std::string& name : entries.torrent_files) {
      if (stop_now()) break;
      dispatch();
      if (hooks.any_size) {
        if (hooks.found) hooks.found(directory, name, -1);
        continue;
      }
      directory += name;
      const std::int64_t size = platform::file_size(directory);
      directory.resize(length);
      if (size < kMaxFoundFileSize && hooks.found) hooks.found(directory, name, size);
    }
    // The folder's entries that are not entered ("." and "..", links) are entries all the
    // same: a stop pressed as an empty folder begins is seen at its dot entries.
    for (std::size_t entry = 0; entry < entries.passed_over; ++entry) {
      if (stop_now()) return;
      dispatch();
    }
    for (const std::string& name : entries.directories) {
      if (stop_now()) break;
      dispatch();
      directory += name;
      directory += platform::kPathSeparator;
      visit(directory);
      directory.resize(length);
    }
  }
};

}  // namespace

bool walk_for_torrents(std::string_view directory, const WalkHooks& hooks) {
  Walk walk{hooks};
  std::string path(directory);
  walk.visit(path);
  return walk.stopped;
}

}  // namespace search
