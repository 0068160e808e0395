/*
 * Folds UTF-8 text one character at a time. ASCII bytes are lowercased directly, and each
 * multi-byte sequence is checked by sequence_length. A bad sequence becomes one U+FFFD for its
 * lead byte, and the bytes after it are examined again. Full-width ASCII and the ideographic space
 * become a single ASCII byte, and any other valid sequence is copied unchanged. The output is
 * therefore well-formed UTF-8, which character_count relies on.
 */
#include "index/text_fold.h"

namespace torrent_index {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence that starts `text`, or 0.
std::size_t sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continuation = [&](std::size_t i) {
    return i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 are rejected because they could only encode overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    // This rejects overlong four-byte forms. The check below rejects code points above U+10FFFF.
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

void append_folded(std::string& out, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(lower(utf8[i]));
      ++i;
      continue;
    }
    const std::size_t length = sequence_length(utf8.substr(i));
    if (length == 0) {
      out += kReplacement;
      // Advancing by one byte means the next bytes are examined again. For example, a lone 0xE4
      // followed by 'a' gives U+FFFD, then 'a'.
      ++i;
      continue;
    }
    if (length == 3) {
      const unsigned code = (lead & 0x0Fu) << 12 |
                            (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      if (code >= 0xFF01 && code <= 0xFF5E) {
        // For example, U+FF21 maps to 0xFF21 - 0xFF01 + 0x21 = 0x41, which is 'A', and is then
        // lowered to 'a'.
        out.push_back(lower(static_cast<char>(code - 0xFF01 + 0x21)));
        i += 3;
        continue;
      }
      if (code == 0x3000) {
        out.push_back(' ');
        i += 3;
        continue;
      }
    }
    out.append(utf8.substr(i, length));
    i += length;
  }
}

std::string folded(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  append_folded(out, utf8);
  return out;
}

std::size_t character_count(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    // Only bytes that are not continuation bytes are counted. For example, "é" (C3 A9) counts as
    // one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace torrent_index
