// What the full-text index is given for a torrent: every three characters of its name, of
// each folder and file name in its file paths, of its comment and of its publisher, folded
// (text_fold.h), each run of three at least once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "metadata/torrent_info.h"

namespace torrent_index {

// Makes the searchable text of torrents one after another, keeping its working memory from
// one to the next. A query finds a torrent through the index by each three characters of a
// word and checks the stored texts afterwards, so the index needs each run of three
// characters of a torrent's texts once, not the texts whole: the text made here is the
// stretches of the texts that hold runs not met before in the same torrent, one a line. Most
// of a torrent's file names repeat most of each other ("Track 01.flac", "Track 02.flac"),
// and what is left is a fraction of the whole for the index to take in. A run of three
// that spans a "/" or two texts is never needed, so a word that spans a "/" is looked up by
// its parts.
class SearchableText {
 public:
  // The text for `info`, the same for the same texts every time.
  const std::string& make(const metadata::TorrentInfo& info);

 private:
  void add(std::string_view text);
  bool first_time(std::uint64_t trigram);

  std::string text_;
  std::string folded_;
  std::vector<std::uint32_t> starts_;  // of the characters of folded_, and its end
  // The runs of three met in this torrent: open addressing, a slot holding a run and the
  // torrent's mark, so that starting the next torrent clears nothing.
  struct Slot {
    std::uint64_t trigram = 0;
    std::uint32_t mark = 0;
  };
  std::vector<Slot> slots_;
  std::uint32_t mark_ = 0;
  std::size_t used_ = 0;
};

// SearchableText().make(info).
std::string searchable_text(const metadata::TorrentInfo& info);

}  // namespace torrent_index
