// What counts as a torrent here: the bytes decode as a bencoded dictionary whose "info" is a
// dictionary holding v1 data ("pieces", a string, with "length" or "files") or v2 data
// ("meta version" 2 with a "file tree" dictionary), and every file it lists is well formed
// (a path of strings and a length from 0 up, the sizes adding up within 64 bits). Anything
// else read from a file is kInvalid; no bytes at all (a file missing, unreadable or empty)
// is kMissing. Bytes after the torrent's dictionary are left alone.
//
// Files: a v1 torrent's come from "files" (below the root folder "name") or, with "length",
// are the one file "name"; a v2-only or hybrid torrent's from the "file tree", which binds
// each size to its file and has no padding entries (a hybrid's v1 list describes the same
// files, with padding between them). Padding files are left out: "attr" holding "p", a
// first path component ".pad", or BitComet's "_____padding_file_" names.
//
// Texts: "name.utf-8", "path.utf-8" (and "comment.utf-8", "publisher.utf-8") stand in for
// their raw keys where present; the texts without such a key are decoded together with one
// decoding, chosen over all of them with "encoding" as a hint.
#include "metadata/torrent_info.h"

#include <limits>
#include <optional>
#include <utility>

#include "metadata/bdecode.h"
#include "metadata/file_tree.h"
#include "metadata/text_decoding.h"
#include "platform/file.h"
#include "platform/hash.h"

namespace metadata {
namespace {

// A text as the torrent gives it: the raw bytes to decode, or a UTF-8 alternative.
struct RawText {
  std::string_view bytes;
  bool utf8_key = false;
};

// A file's path is `count` components of a list shared by all the files, from `first`.
struct RawFile {
  std::size_t first = 0;
  std::size_t count = 0;
  std::uint64_t size = 0;
};

struct RawFiles {
  std::vector<RawText> parts;  // every kept file's path components, file after file
  std::vector<RawFile> files;
};

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Padding by the torrent format's marks, or by BitComet's names, which carry none.
bool is_padding(std::string_view attr, const RawText* path, std::size_t count) {
  if (is_padding_file(attr, count, count == 0 ? std::string_view() : path[0].bytes)) return true;
  return count != 0 && starts_with(path[count - 1].bytes, "_____padding_file_");
}

// The key's ".utf-8" twin when it is a string, else the raw key's string.
std::optional<RawText> text_of(const BencodeNode& dict, std::string_view key,
                               std::string_view utf8_key) {
  if (const auto utf8 = dict.find_string(utf8_key)) return RawText{*utf8, true};
  if (const auto raw = dict.find_string(key)) return RawText{*raw, false};
  return std::nullopt;
}

// Adds a path list of strings to `parts`; false (adding nothing) when it is no list, empty
// or holds anything else.
bool append_path(const BencodeNode& list, bool utf8_key, std::vector<RawText>& parts) {
  if (!list.is_list() || !list.first()) return false;
  const std::size_t start = parts.size();
  for (BencodeNode part = list.first(); part; part = part.next()) {
    if (!part.is_string()) {
      parts.resize(start);
      return false;
    }
    parts.push_back({part.string(), utf8_key});
  }
  return true;
}

bool add_size(std::uint64_t& total, std::uint64_t size) {
  if (size > std::numeric_limits<std::uint64_t>::max() - total) return false;
  total += size;
  return true;
}

// The v1 "files" list; false when an entry is malformed.
bool read_v1_files(const BencodeNode& files, RawFiles& out) {
  for (BencodeNode entry = files.first(); entry; entry = entry.next()) {
    const std::optional<std::int64_t> length = entry.find_integer("length");
    if (!length || *length < 0) return false;
    const std::size_t first = out.parts.size();
    if (!append_path(entry.find("path.utf-8"), true, out.parts) &&
        !append_path(entry.find("path"), false, out.parts)) {
      return false;
    }
    const std::size_t count = out.parts.size() - first;
    if (is_padding(entry.find_string("attr").value_or(""), out.parts.data() + first, count)) {
      out.parts.resize(first);
      continue;
    }
    out.files.push_back({first, count, static_cast<std::uint64_t>(*length)});
  }
  return true;
}

bool read_file_tree(const BencodeNode& tree, RawFiles& out) {
  std::vector<TreeFile> files;
  if (!walk_file_tree(tree, files)) return false;
  for (const TreeFile& file : files) {
    const std::size_t first = out.parts.size();
    for (const std::string_view part : file.path) out.parts.push_back({part, false});
    const std::size_t count = out.parts.size() - first;
    if (is_padding(file.attr, out.parts.data() + first, count)) {
      out.parts.resize(first);
      continue;
    }
    out.files.push_back({first, count, static_cast<std::uint64_t>(file.length)});
  }
  return true;
}

void append_percent_encoded(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
        b == '.' || b == '_' || b == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kDigits[b >> 4]);
      out.push_back(kDigits[b & 15]);
    }
  }
}

void add_once(std::vector<std::string>& list, std::string url) {
  if (url.empty()) return;
  for (const std::string& known : list) {
    if (known == url) return;
  }
  list.push_back(std::move(url));
}

}  // namespace

InfoStatus parse_torrent_info(std::string_view bytes, TorrentInfo& info) {
  BencodeDocument document;
  return parse_torrent_info(bytes, info, document);
}

InfoStatus parse_torrent_info(std::string_view bytes, TorrentInfo& info,
                              BencodeDocument& document) {
  // The file list's room (the entries and their paths' texts) is kept for this torrent's
  // files; everything else starts anew.
  std::vector<TorrentFile> files = std::move(info.files);
  info = TorrentInfo();
  if (bytes.empty()) return InfoStatus::kMissing;
  if (!document.decode(bytes)) return InfoStatus::kInvalid;
  const BencodeNode root = document.root();
  const BencodeNode dict = root.find_dict("info");
  if (!dict) return InfoStatus::kInvalid;

  const bool has_v1 = dict.find_string("pieces").has_value();
  const bool has_v2 = dict.find_integer("meta version") == 2 && dict.find_dict("file tree");
  if (!has_v1 && !has_v2) return InfoStatus::kInvalid;

  const std::optional<RawText> name = text_of(dict, "name", "name.utf-8");
  RawFiles raw;
  if (has_v2) {
    if (!read_file_tree(dict.find_dict("file tree"), raw)) return InfoStatus::kInvalid;
  } else if (const BencodeNode list = dict.find_list("files")) {
    if (!read_v1_files(list, raw)) return InfoStatus::kInvalid;
  } else {
    const std::optional<std::int64_t> length = dict.find_integer("length");
    if (!length || *length < 0) return InfoStatus::kInvalid;
    raw.parts.push_back(name.value_or(RawText{}));
    raw.files.push_back({0, 1, static_cast<std::uint64_t>(*length)});
  }
  for (const RawFile& file : raw.files) {
    if (!add_size(info.total_size, file.size)) return InfoStatus::kInvalid;
  }

  if (has_v1) info.infohash_v1 = platform::to_hex(platform::sha1(dict.bytes()));
  if (dict.find_integer("meta version") == 2) {
    info.infohash_v2 = platform::to_hex(platform::sha256(dict.bytes()));
  }
  info.version = has_v1 && has_v2 ? "hybrid" : has_v1 ? "v1" : "v2";
  info.piece_length = dict.find_integer("piece length").value_or(0);
  info.is_private = dict.find_integer("private") == 1;
  info.creation_date = root.find_integer("creation date");

  // Every text the torrent shows, decoded with one choice over those without a UTF-8 key.
  const std::optional<RawText> comment = text_of(root, "comment", "comment.utf-8");
  std::optional<RawText> publisher = text_of(root, "publisher", "publisher.utf-8");
  if (!publisher) publisher = text_of(dict, "publisher", "publisher.utf-8");
  const std::string_view created_by = root.find_string("created by").value_or("");
  const std::string_view encoding = root.find_string("encoding").value_or("");
  std::vector<std::string_view> legacy;
  bool utf8_keys = false;
  auto note = [&](const RawText& text) {
    if (text.utf8_key) {
      utf8_keys = true;
    } else {
      legacy.push_back(text.bytes);
    }
  };
  legacy.reserve(raw.parts.size() + 4);
  if (name) note(*name);
  for (const RawText& part : raw.parts) note(part);
  if (comment) note(*comment);
  if (publisher) note(*publisher);
  legacy.push_back(created_by);
  const TextDecoding decoding = choose_text_decoding(legacy, encoding);
  const TextDecoding utf8{"UTF-8"};
  auto decoded = [&](const RawText& text) {
    return decode_text(text.bytes, text.utf8_key ? utf8 : decoding);
  };
  info.text_encoding = utf8_keys ? "UTF-8 (.utf-8 keys)" : decoding.name;

  if (name) info.name = decoded(*name);
  files.resize(raw.files.size());
  for (std::size_t i = 0; i < raw.files.size(); ++i) {
    const RawFile& file = raw.files[i];
    TorrentFile& out = files[i];
    out.path.clear();
    for (std::size_t k = file.first; k < file.first + file.count; ++k) {
      if (!out.path.empty()) out.path.push_back('/');
      append_decoded_text(out.path, raw.parts[k].bytes, raw.parts[k].utf8_key ? utf8 : decoding);
    }
    out.size = file.size;
  }
  info.files = std::move(files);
  if (comment) info.comment = decoded(*comment);
  if (publisher) info.publisher = decoded(*publisher);
  info.created_by = decode_text(created_by, decoding);
  info.encoding = decode_text(encoding, decoding);

  // Trackers: the tiers of "announce-list" in order, each URL once; "announce" without them.
  for (BencodeNode tier = root.find_list("announce-list").first(); tier; tier = tier.next()) {
    for (BencodeNode url = tier.first(); url; url = url.next()) {
      if (url.is_string()) add_once(info.trackers, decode_text(url.string(), decoding));
    }
  }
  if (info.trackers.empty()) {
    add_once(info.trackers, decode_text(root.find_string("announce").value_or(""), decoding));
  }
  const BencodeNode seeds = root.find("url-list");
  if (seeds.is_string()) add_once(info.web_seeds, decode_text(seeds.string(), decoding));
  for (BencodeNode url = seeds.is_list() ? seeds.first() : BencodeNode(); url; url = url.next()) {
    if (url.is_string()) add_once(info.web_seeds, decode_text(url.string(), decoding));
  }
  return InfoStatus::kOk;
}

InfoStatus read_torrent_info(std::string_view cp936_path, TorrentInfo& info) {
  const std::optional<std::string> bytes = platform::read_whole_file(cp936_path);
  if (!bytes || bytes->empty()) {
    info = TorrentInfo();
    return InfoStatus::kMissing;
  }
  return parse_torrent_info(*bytes, info);
}

std::string magnet_link(const TorrentInfo& info) {
  std::string link = "magnet:?";
  if (!info.infohash_v1.empty()) {
    link += "xt=urn:btih:";
    link += info.infohash_v1;
  }
  if (!info.infohash_v2.empty()) {
    if (!info.infohash_v1.empty()) link += '&';
    link += "xt=urn:btmh:1220";
    link += info.infohash_v2;
  }
  if (!info.name.empty()) {
    link += "&dn=";
    append_percent_encoded(link, info.name);
  }
  for (const std::string& tracker : info.trackers) {
    link += "&tr=";
    append_percent_encoded(link, tracker);
  }
  return link;
}

}  // namespace metadata
