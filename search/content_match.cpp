// The content search's matching rules. Texts are code page 936 byte strings: a byte of
// 0x80 or above starts a double-byte character, whose second byte never starts a match
// and never counts as a space.
#include "search/content_match.h"

#include "metadata/describe.h"
#include "text/cp936.h"

namespace search {
namespace {

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// Length of the space character at `pos`, or 0 when the character there is no space.
std::size_t space_at(std::string_view text, std::size_t pos) {
  if (text[pos] == ' ') return 1;
  if (text.substr(pos, 2) == kFullWidthSpace) return 2;
  return 0;
}

}  // namespace

// Leading spaces are skipped character by character; the end is the end of the last
// character that is not a space, found by stepping forward from the start, so a trailing
// 0xA1 0xA1 that is really the second byte of one character and the first of the next is
// not taken for a space.
std::string trim_search_word(std::string_view box_text) {
  const std::size_t n = box_text.size();
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t space = space_at(box_text, pos);
    if (space == 0) break;
    pos += space;
  }
  const std::size_t start = pos;
  std::size_t end = pos;
  while (pos < n) {
    const std::size_t space = space_at(box_text, pos);
    if (space != 0) {
      pos += space;
      continue;
    }
    pos = text::next_char(box_text, pos);
    if (pos > n) pos = n;  // a lead byte cut off at the end of the text
    end = pos;
  }
  return std::string(box_text.substr(start, end - start));
}

bool word_found(std::string_view text, std::string_view word) {
  if (word.empty()) return !text.empty();
  return text::find(text, word) != text::npos;
}

bool is_excluded_name(std::string_view name) {
  return name == "jobs.torrent" || name == "mygoods.torrent";
}

// The description is read first, as for every row; the name is looked at only for a match.
bool row_reported(std::string_view row_path, std::string_view name, std::string_view word) {
  return word_found(metadata::describe_torrent(row_path, 0), word) && !is_excluded_name(name);
}

SearchStart check_search_start(std::string_view box_text, int row_count,
                               std::string_view hidden_word, std::string_view placeholder) {
  if (box_text == hidden_word) return SearchStart::kHiddenWord;
  if (row_count <= 0) return SearchStart::kNoRows;
  if (box_text.size() < 2) return SearchStart::kTooShort;
  if (box_text == placeholder) return SearchStart::kPlaceholder;
  return SearchStart::kSearch;
}

}  // namespace search
