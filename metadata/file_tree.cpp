#include "metadata/file_tree.h"

namespace metadata {

// The walk keeps its own stack of the entry being looked at on each level, so its depth is
// bounded by the decoder's, never by the program's stack.
bool walk_file_tree(const BencodeNode& tree, std::vector<TreeFile>& files) {
  if (!tree.is_dict()) return false;
  std::vector<BencodeNode> keys;
  std::vector<std::string_view> path;
  if (tree.first()) keys.push_back(tree.first());
  while (!keys.empty()) {
    const BencodeNode key = keys.back();
    if (!key) {
      keys.pop_back();
      if (keys.empty()) break;
      path.pop_back();
      keys.back() = keys.back().next().next();
      continue;
    }
    const BencodeNode value = key.next();
    if (!value.is_dict()) return false;
    if (key.string().empty()) {
      const std::optional<std::int64_t> length = value.find_integer("length");
      if (!length || *length < 0 || path.empty()) return false;
      files.push_back({path, *length, value.find_string("attr").value_or("")});
      keys.back() = key.next().next();
      continue;
    }
    path.push_back(key.string());
    keys.push_back(value.first());
  }
  return true;
}

bool is_padding_file(std::string_view attr, const std::vector<std::string_view>& path) {
  return is_padding_file(attr, path.size(), path.empty() ? std::string_view() : path.front());
}

bool is_padding_file(std::string_view attr, std::size_t components, std::string_view first) {
  return attr.find('p') != std::string_view::npos || (components > 1 && first == ".pad");
}

}  // namespace metadata
