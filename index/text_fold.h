// The one form in which the index stores and compares texts, so that a search ignores the
// letter case of Latin letters and the difference between full-width and half-width ASCII.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torrent_index {

// Appends the folded form of UTF-8 text: full-width ASCII (U+FF01 to U+FF5E) and the
// ideographic space become their ASCII counterparts, A to Z become a to z. A byte sequence
// that is not UTF-8 becomes U+FFFD. Everything else is kept.
void append_folded(std::string& out, std::string_view utf8);
std::string folded(std::string_view utf8);

// The number of characters of well-formed UTF-8 text.
std::size_t character_count(std::string_view utf8);

}  // namespace torrent_index
