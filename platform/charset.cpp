#include "platform/charset.h"

#include "platform/charset_convert.h"

namespace platform {
namespace {

bool in(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// True when the bytes are whole characters that the system's converter may take in one call
// (code page 936's euro sign is read here, not by the converter).
bool all_whole_characters(std::string_view bytes, Charset charset) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = charset_char_length(bytes, i, charset);
    if (n == 0 || (charset == Charset::kGb18030 && bytes[i] == '\x80')) return false;
    i += n;
  }
  return true;
}

void append_replacement(std::string& out) { out += "\xEF\xBF\xBD"; }

}  // namespace

std::size_t charset_char_length(std::string_view bytes, std::size_t at, Charset charset) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  const std::size_t left = bytes.size() - at;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  switch (charset) {
    case Charset::kWindows1251:
    case Charset::kWindows1252: return 1;
    case Charset::kGb18030:
      if (lead == 0x80) return 1;  // the euro sign, as code page 936 writes it
      if (lead == 0xFF || left < 2) return 0;
      if (in(byte(1), 0x40, 0x7E) || in(byte(1), 0x80, 0xFE)) return 2;
      if (in(byte(1), 0x30, 0x39) && left >= 4 && in(byte(2), 0x81, 0xFE) &&
          in(byte(3), 0x30, 0x39))
        return 4;
      return 0;
    case Charset::kBig5:
      if (lead == 0x80 || lead == 0xFF || left < 2) return 0;
      return in(byte(1), 0x40, 0x7E) || in(byte(1), 0xA1, 0xFE) ? 2 : 0;
    case Charset::kShiftJis:
      if (in(lead, 0xA1, 0xDF)) return 1;  // half-width katakana
      if (!(in(lead, 0x81, 0x9F) || in(lead, 0xE0, 0xFC)) || left < 2) return 0;
      return in(byte(1), 0x40, 0x7E) || in(byte(1), 0x80, 0xFC) ? 2 : 0;
    case Charset::kEucKr:
      if (lead == 0x80 || lead == 0xFF || left < 2) return 0;
      return in(byte(1), 0x41, 0x5A) || in(byte(1), 0x61, 0x7A) || in(byte(1), 0x81, 0xFE) ? 2 : 0;
  }
  return 0;
}

std::string charset_to_utf8(std::string_view bytes, Charset charset, std::size_t* invalid) {
  if (invalid) *invalid = 0;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  CharsetConverter converter(charset);
  // Most texts are whole characters that the code page assigns: one call converts them.
  if (all_whole_characters(bytes, charset) && converter.convert(bytes, out)) return out;

  std::size_t bad = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {  // ASCII in every one of these code pages
      out.push_back(bytes[i++]);
      continue;
    }
    const std::size_t n = charset_char_length(bytes, i, charset);
    if (charset == Charset::kGb18030 && bytes[i] == '\x80') {
      // Code page 936 writes the euro sign as one byte, which GB18030 has given up; torrents
      // made on Windows have it.
      out += "\xE2\x82\xAC";
      ++i;
      continue;
    }
    if (n > 0 && converter.convert_char(bytes.substr(i, n), out)) {
      i += n;
      continue;
    }
    append_replacement(out);
    ++bad;
    i += (n <= 1 || static_cast<unsigned char>(bytes[i + 1]) < 0x80) ? 1 : n;
  }
  if (invalid) *invalid = bad;
  return out;
}

}  // namespace platform
