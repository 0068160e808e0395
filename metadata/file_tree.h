// The files of a torrent's v2 "file tree", as its bytes give them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "metadata/bdecode.h"

namespace metadata {

struct TreeFile {
  std::vector<std::string_view> path;  // the keys walked down to the file
  std::int64_t length = 0;
  std::string_view attr;  // the file's "attr", empty when it has none
};

// Walks the tree depth first, in the order its keys stand in the bytes. A key "" holding a
// dictionary with a "length" ends a file's path. False when the tree is malformed (a value
// that is no dictionary, a file without a length from 0 up, a file at the tree's root).
bool walk_file_tree(const BencodeNode& tree, std::vector<TreeFile>& files);

// A padding file: "attr" holding "p", or a path under a first component ".pad".
bool is_padding_file(std::string_view attr, const std::vector<std::string_view>& path);
// The same, given the path's number of components and its first one.
bool is_padding_file(std::string_view attr, std::size_t components, std::string_view first);

}  // namespace metadata
