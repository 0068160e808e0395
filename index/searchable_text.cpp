#include "index/searchable_text.h"

#include <algorithm>
#include <string_view>

#include "index/text_fold.h"

namespace torrent_index {
namespace {

// Two stretches closer than this many runs of three already met are written as one: each
// stretch adds two runs across its line break, new ones that cost the index more than the
// few it takes in again.
constexpr std::size_t kJoinGap = 3;

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

const std::string& SearchableText::make(const metadata::TorrentInfo& info) {
  text_.clear();
  if (++mark_ == 0) {  // wrapped: the old marks could be taken for this torrent's
    std::fill(slots_.begin(), slots_.end(), Slot{});
    mark_ = 1;
  }
  used_ = 0;
  add(info.name);
  // The folders a path shares with the path before it were added with it: files are listed
  // folder by folder, and most paths share most of their folders with the one before.
  std::string_view previous;
  for (const metadata::TorrentFile& file : info.files) {
    const std::string_view path = file.path;
    std::size_t shared = 0;  // the length of the folders shared with `previous`, with "/"
    const std::size_t common =
        std::mismatch(path.begin(), path.begin() + std::min(path.size(), previous.size()),
                      previous.begin())
            .first -
        path.begin();
    if (common > 0) {
      const std::size_t slash = path.rfind('/', common - 1);
      if (slash != std::string_view::npos) shared = slash + 1;
    }
    std::string_view rest = path.substr(shared);
    for (;;) {
      const std::size_t slash = rest.find('/');
      add(rest.substr(0, slash));
      if (slash == std::string_view::npos) break;
      rest.remove_prefix(slash + 1);
    }
    previous = path;
  }
  add(info.comment);
  add(info.publisher);
  return text_;
}

bool SearchableText::first_time(std::uint64_t trigram) {
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max(kFirstSlots, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.mark == mark_) first_time(slot.trigram);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>((trigram * 0x9E3779B97F4A7C15u) >> 32) & mask;
  for (;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.mark != mark_) {
      slot = {trigram, mark_};
      ++used_;
      return true;
    }
    if (slot.trigram == trigram) return false;
  }
}

void SearchableText::add(std::string_view text) {
  folded_.clear();
  append_folded(folded_, text);  // well-formed UTF-8 from here on
  starts_.clear();
  std::uint64_t window = 0;  // the last three characters, 21 bits each
  bool in_stretch = false;
  std::size_t first = 0;  // the first and the last new run of three of the open stretch
  std::size_t last = 0;
  const auto write = [&] {
    const std::size_t begin = starts_[first];
    const std::size_t end = last + 3 < starts_.size() ? starts_[last + 3] : folded_.size();
    text_.append(folded_, begin, end - begin);
    text_ += '\n';
  };
  std::size_t i = 0;
  while (i < folded_.size()) {
    starts_.push_back(static_cast<std::uint32_t>(i));
    const auto lead = static_cast<unsigned char>(folded_[i]);
    std::uint32_t code;
    std::size_t length;
    if (lead < 0x80) {
      code = lead;
      length = 1;
    } else if (lead < 0xE0) {
      code = lead & 0x1Fu;
      length = 2;
    } else if (lead < 0xF0) {
      code = lead & 0x0Fu;
      length = 3;
    } else {
      code = lead & 0x07u;
      length = 4;
    }
    for (std::size_t k = 1; k < length; ++k)
      code = code << 6 | (static_cast<unsigned char>(folded_[i + k]) & 0x3Fu);
    i += length;
    window = (window << 21 | code) & ((std::uint64_t{1} << 63) - 1);
    if (starts_.size() < 3) continue;
    const std::size_t run = starts_.size() - 3;  // the run of three ending here
    if (!first_time(window)) continue;
    if (in_stretch && run - last <= kJoinGap) {
      last = run;
      continue;
    }
    if (in_stretch) write();
    in_stretch = true;
    first = last = run;
  }
  if (in_stretch) write();
}

std::string searchable_text(const metadata::TorrentInfo& info) {
  return SearchableText().make(info);
}

}  // namespace torrent_index
