// What the commands over the collection index share: where the index is and opening it.
#pragma once

#include <string>

#include "index/collection_index.h"

namespace cli {

inline constexpr int kExitIndexUnusable = 2;

// Opens the index named by --db (UTF-8), or the one in the user's data folder when `db` is
// empty (its folder made for kUpdate). On failure the reason is written to standard error
// and the result is false.
bool open_index(torrent_index::CollectionIndex& index, const std::string& db,
                torrent_index::OpenMode mode);

// Writes the message and returns kExitIndexUnusable.
int index_failure(const std::string& message);

}  // namespace cli
