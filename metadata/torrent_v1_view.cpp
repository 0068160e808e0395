// The view is written from the decoded tokens: every item that is kept goes out as its own
// bytes, only the dictionaries that change (the top level, the info dictionary and its file
// list) are written anew. The top level keeps its keys' order; the info dictionary is sorted
// by its keys' bytes, stably.
#include "metadata/torrent_v1_view.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "metadata/bdecode.h"
#include "metadata/file_tree.h"

namespace metadata {
namespace {

// A first look that keeps nothing and allocates nothing: the top level's keys, the info
// dictionary's keys and the file list's "attr" and "path" are read, every other item is
// stepped over by its declared length. It answers yes for every torrent that needs the view
// (and possibly for some malformed ones, which the full decode then turns away), so most
// torrents are ruled out without building tokens, at a few bytes' look per item.
class Skim {
 public:
  explicit Skim(std::string_view bytes) : bytes_(bytes) {}

  bool needs_view();

 private:
  char peek() const { return at_ < bytes_.size() ? bytes_[at_] : '\0'; }
  bool string(std::string_view& out);
  bool skip();
  bool info_needs_view();
  bool entry_needs_view();

  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool Skim::string(std::string_view& out) {
  std::size_t length = 0;
  const std::size_t start = at_;
  while (peek() >= '0' && peek() <= '9') {
    length = length * 10 + static_cast<std::size_t>(peek() - '0');
    if (length > bytes_.size()) return false;
    ++at_;
  }
  if (at_ == start || peek() != ':') return false;
  ++at_;
  if (length > bytes_.size() - at_) return false;
  out = bytes_.substr(at_, length);
  at_ += length;
  return true;
}

// Steps over one item, nested ones counted, not recursed into.
bool Skim::skip() {
  std::size_t depth = 0;
  do {
    const char c = peek();
    if (c == 'i') {
      do {
        ++at_;
      } while (at_ < bytes_.size() && bytes_[at_] != 'e');
      if (at_ >= bytes_.size()) return false;
      ++at_;
    } else if (c == 'd' || c == 'l') {
      ++depth;
      ++at_;
    } else if (c == 'e' && depth > 0) {
      --depth;
      ++at_;
    } else {
      std::string_view ignored;
      if (!string(ignored)) return false;
    }
  } while (depth > 0);
  return true;
}

bool Skim::needs_view() {
  if (peek() != 'd') return false;
  ++at_;
  bool info_seen = false;
  while (peek() != 'e') {
    std::string_view key;
    if (!string(key)) return false;
    if (key == "piece layers") return true;
    if (key == "info" && peek() == 'd' && !info_seen) {
      info_seen = true;
      if (info_needs_view()) return true;
      if (peek() != 'e') return false;  // the info dictionary ended early: malformed
      ++at_;
    } else if (!skip()) {
      return false;
    }
  }
  return false;
}

// Leaves the position on the info dictionary's "e" when nothing was found.
bool Skim::info_needs_view() {
  ++at_;
  while (peek() != 'e') {
    std::string_view key;
    if (!string(key)) return false;
    if (key == "file tree" || key == "meta version") return true;
    if (key == "files" && peek() == 'l') {
      ++at_;
      while (peek() != 'e') {
        if (peek() != 'd') {
          if (!skip()) return false;
        } else if (entry_needs_view()) {
          return true;
        } else if (peek() != 'e') {
          return false;
        } else {
          ++at_;
        }
      }
      ++at_;
    } else if (!skip()) {
      return false;
    }
  }
  return false;
}

// A file entry holding padding's marks; leaves the position on the entry's "e" otherwise.
// The usual entry, {length, path}, is read by its exact bytes first.
bool Skim::entry_needs_view() {
  ++at_;
  while (peek() != 'e') {
    const std::string_view rest = bytes_.substr(at_);
    if (rest.substr(0, 9) == "6:lengthi") {
      at_ += 8;
      if (!skip()) return false;
      continue;
    }
    std::string_view key;
    if (!string(key)) return false;
    std::string_view value;
    if (key == "attr" && peek() >= '0' && peek() <= '9') {
      if (!string(value)) return false;
      if (value.find('p') != std::string_view::npos) return true;
    } else if (key == "path" && peek() == 'l') {
      ++at_;
      if (peek() >= '0' && peek() <= '9') {
        if (!string(value)) return false;
        if (value == ".pad" && peek() != 'e') return true;
      }
      while (peek() != 'e') {
        if (!skip()) return false;
      }
      ++at_;
    } else if (!skip()) {
      return false;
    }
  }
  return false;
}

void append_string(std::string& out, std::string_view s) {
  out += std::to_string(s.size());
  out += ':';
  out += s;
}

std::vector<std::string_view> path_of(const BencodeNode& entry) {
  std::vector<std::string_view> path;
  for (BencodeNode part = entry.find_list("path").first(); part; part = part.next()) {
    path.push_back(part.string());
  }
  return path;
}

bool is_padding_entry(const BencodeNode& entry) {
  return is_padding_file(entry.find_string("attr").value_or(""), path_of(entry));
}

bool has_padding(const BencodeNode& files) {
  for (BencodeNode entry = files.first(); entry; entry = entry.next()) {
    if (is_padding_entry(entry)) return true;
  }
  return false;
}

// The v1 "files" list without its padding entries; the others keep their bytes.
std::string files_without_padding(const BencodeNode& files) {
  std::string out = "l";
  for (BencodeNode entry = files.first(); entry; entry = entry.next()) {
    if (!is_padding_entry(entry)) out += entry.bytes();
  }
  out += 'e';
  return out;
}

// A v2-only torrent's files: "length" for one file named like the torrent, else a "files"
// list of {length, path}. Nothing when the tree is malformed, or when the list would grow
// past `limit` bytes: each entry repeats its folders, which a hostile tree nests deep over
// many files.
std::optional<std::pair<std::string_view, std::string>> files_of_tree(const BencodeNode& info,
                                                                      std::size_t limit) {
  std::vector<TreeFile> files;
  if (!walk_file_tree(info.find("file tree"), files)) return std::nullopt;
  const std::optional<std::string_view> name = info.find_string("name");
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const TreeFile& f) { return is_padding_file(f.attr, f.path); }),
              files.end());
  if (files.size() == 1 && name && files[0].path.size() == 1 && files[0].path[0] == *name) {
    return std::pair{std::string_view("length"), "i" + std::to_string(files[0].length) + "e"};
  }
  std::string list = "l";
  for (const TreeFile& file : files) {
    list += "d6:lengthi" + std::to_string(file.length) + "e4:pathl";
    for (const std::string_view part : file.path) append_string(list, part);
    list += "ee";
    if (list.size() > limit) return std::nullopt;
  }
  list += 'e';
  return std::pair{std::string_view("files"), std::move(list)};
}

}  // namespace

std::optional<std::string> torrent_v1_view(std::string_view content) {
  if (!Skim(content).needs_view()) return std::nullopt;
  BencodeDocument document;
  if (!document.decode(content)) return std::nullopt;
  const BencodeNode root = document.root();
  const BencodeNode info = root.find_dict("info");
  if (!info) return std::nullopt;
  const BencodeNode v1_files = info.find_list("files");
  const bool v2 = root.find("piece layers") || info.find("file tree") || info.find("meta version");
  if (!v2 && !has_padding(v1_files)) return std::nullopt;

  // The info dictionary's entries that stay, each as (key, value bytes), then sorted.
  std::vector<std::pair<std::string_view, std::string>> entries;
  const bool has_v1_files = v1_files || info.find("length");
  for (BencodeNode key = info.first(); key; key = key.next().next()) {
    const std::string_view name = key.string();
    if (name == "file tree" || name == "meta version") continue;
    if (name == "files" && key.next().is_list()) {
      entries.emplace_back(name, files_without_padding(key.next()));
    } else {
      entries.emplace_back(name, std::string(key.next().bytes()));
    }
  }
  if (!has_v1_files && info.find("file tree")) {
    // A real torrent's list is smaller than its tree, which holds a 32-byte root per file.
    auto files = files_of_tree(info, 2 * content.size() + 65536);
    if (!files) return std::nullopt;
    entries.push_back(std::move(*files));
  }
  // A v1 torrent holds the pieces' hashes, which a v2-only torrent has not: the view holds
  // them empty. Without the key the piece length would be the key text's last field, which
  // reads as empty.
  if (!info.find("pieces")) entries.emplace_back("pieces", "0:");
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string info_bytes = "d";
  for (const auto& [name, value] : entries) {
    append_string(info_bytes, name);
    info_bytes += value;
  }
  info_bytes += 'e';

  // The top level in its own order, "piece layers" left out and the info dictionary the one
  // written above (at its first key; a later "info" key stays as it was).
  std::string out = "d";
  out.reserve(content.size());
  bool info_written = false;
  for (BencodeNode key = root.first(); key; key = key.next().next()) {
    if (key.string() == "piece layers") continue;
    out += key.bytes();
    if (key.string() == "info" && !info_written && key.next().is_dict()) {
      out += info_bytes;
      info_written = true;
    } else {
      out += key.next().bytes();
    }
  }
  out += 'e';
  return out;
}

}  // namespace metadata
