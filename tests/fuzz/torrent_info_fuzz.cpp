// Fuzz target: any bytes at all go through the structural reader, under the default limits
// and under tight ones, and through the torrent's identity and its v1 view, without a crash
// and within the limits. Every item the reader hands out lies inside the bytes, the walk
// over all of them ends, and a torrent that reads gives a consistent identity.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/bdecode.h"
#include "metadata/torrent_info.h"
#include "metadata/torrent_reader.h"
#include "metadata/torrent_v1_view.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// Visits every item once, depth first, with a stack of its own; returns how many there were.
std::size_t walk(const metadata::BencodeNode& root, std::string_view bytes) {
  std::size_t items = 0;
  std::vector<metadata::BencodeNode> stack{root};
  while (!stack.empty()) {
    const metadata::BencodeNode node = stack.back();
    stack.pop_back();
    ++items;
    check(inside(node.bytes(), bytes));
    if (node.is_string()) check(inside(node.string(), node.bytes()));
    if (node.is_integer()) {
      node.integer();  // may be out of range, never more
      check(node.bytes().front() == 'i' && node.bytes().back() == 'e');
    }
    if (node.is_dict() || node.is_list()) {
      check(node.bytes().front() == (node.is_dict() ? 'd' : 'l') && node.bytes().back() == 'e');
      for (metadata::BencodeNode child = node.first(); child; child = child.next()) {
        stack.push_back(child);
      }
    }
  }
  return items;
}

bool is_hex(std::string_view s, std::size_t size) {
  if (s.size() != size) return false;
  for (const char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  metadata::BencodeDocument document;
  for (const metadata::BencodeLimits limits :
       {metadata::BencodeLimits{}, metadata::BencodeLimits{4, 64}}) {
    if (document.decode(bytes, limits)) {
      check(document.root_end() <= size && document.root_end() > 0);
      check(document.token_count() <= limits.tokens + 1);
      check(document.root().bytes() == bytes.substr(0, document.root_end()));
      check(walk(document.root(), bytes) < document.token_count());
    } else {
      check(!document.root());
      check(document.error() != metadata::BencodeError::kOk);
      check(document.error_position() <= size);
    }
  }

  metadata::TorrentInfo info;
  const metadata::InfoStatus status = metadata::parse_torrent_info(bytes, info);
  if (status == metadata::InfoStatus::kOk) {
    check(info.infohash_v1.empty() || is_hex(info.infohash_v1, 40));
    check(info.infohash_v2.empty() || is_hex(info.infohash_v2, 64));
    check(!info.infohash_v1.empty() || !info.infohash_v2.empty());
    check(info.version == (info.infohash_v1.empty()   ? "v2"
                           : info.infohash_v2.empty() ? "v1"
                                                      : "hybrid") ||
          (info.version == "v1" && !info.infohash_v2.empty()));
    std::uint64_t total = 0;
    for (const metadata::TorrentFile& file : info.files) total += file.size;
    check(total == info.total_size);
    check(metadata::magnet_link(info).rfind("magnet:?xt=urn:bt", 0) == 0);
  } else {
    check(info.files.empty() && info.infohash_v1.empty() && info.infohash_v2.empty());
  }

  // A view, when there is one, is a torrent again and needs no view of its own; the key
  // text's decoder, which describing asks first, never misses a torrent that has one.
  if (const std::optional<std::string> view = metadata::torrent_v1_view(bytes)) {
    metadata::TorrentReader reader;
    reader.set_content(bytes);
    reader.decode();
    check(reader.may_need_v1_view());
    check(document.decode(*view));
    check(document.root_end() == view->size());
    check(!metadata::torrent_v1_view(*view).has_value());
  }
  return 0;
}
