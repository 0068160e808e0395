// Deciding which listed torrents a content search reports.
#pragma once

#include <string>
#include <string_view>

namespace search {

// The search box text with spaces removed at both ends: the single-byte space and the
// double-byte full-width space (0xA1 0xA1). Tabs and line breaks are kept.
std::string trim_search_word(std::string_view box_text);

// Whether `word` occurs in `text` starting at a character start, bytes compared exactly.
// The empty word is found in every non-empty text.
bool word_found(std::string_view text, std::string_view word);

// Rows with these file names are never reported: "jobs.torrent", "mygoods.torrent", byte
// for byte.
bool is_excluded_name(std::string_view name);

// Whether the row of `row_path` (its file name `name`, column 0) is reported for the
// trimmed `word`: its short description block, or the failure text given in its place,
// contains the word, and its name is not excluded.
bool row_reported(std::string_view row_path, std::string_view name, std::string_view word);

// What a content search does with the search box's text, checked in this order: the hidden
// word shows its message; an empty list, a text shorter than 2 bytes and the placeholder
// itself (compared untrimmed) are refused, each with its own message; otherwise it searches.
enum class SearchStart { kHiddenWord, kNoRows, kTooShort, kPlaceholder, kSearch };
SearchStart check_search_start(std::string_view box_text, int row_count,
                               std::string_view hidden_word, std::string_view placeholder);

}  // namespace search
