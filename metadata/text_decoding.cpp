#include "metadata/text_decoding.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>

#include "platform/charset.h"

namespace metadata {
namespace {

using platform::Charset;

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kFallback = "GB18030 (fallback)";

struct Named {
  Charset charset;
  const char* name;
};
// In the order that breaks a tie between equally likely readings: the program's users keep
// mostly Chinese torrents.
constexpr Named kCharsets[] = {
    {Charset::kGb18030, "GB18030"},          {Charset::kBig5, "Big5"},
    {Charset::kShiftJis, "Shift_JIS"},       {Charset::kEucKr, "EUC-KR"},
    {Charset::kWindows1251, "windows-1251"}, {Charset::kWindows1252, "windows-1252"},
};
constexpr std::size_t kCount = std::size(kCharsets);

// The labels that "encoding" fields carry for each charset, upper case, without "-", "_"
// and spaces.
struct Label {
  const char* label;
  Charset charset;
};
constexpr Label kLabels[] = {
    {"GB18030", Charset::kGb18030},
    {"GBK", Charset::kGb18030},
    {"GB2312", Charset::kGb18030},
    {"CP936", Charset::kGb18030},
    {"936", Charset::kGb18030},
    {"EUCCN", Charset::kGb18030},
    {"BIG5", Charset::kBig5},
    {"BIG5HKSCS", Charset::kBig5},
    {"CP950", Charset::kBig5},
    {"950", Charset::kBig5},
    {"SHIFTJIS", Charset::kShiftJis},
    {"SJIS", Charset::kShiftJis},
    {"CP932", Charset::kShiftJis},
    {"MS932", Charset::kShiftJis},
    {"WINDOWS31J", Charset::kShiftJis},
    {"932", Charset::kShiftJis},
    {"EUCKR", Charset::kEucKr},
    {"CP949", Charset::kEucKr},
    {"UHC", Charset::kEucKr},
    {"KSC56011987", Charset::kEucKr},
    {"949", Charset::kEucKr},
    {"WINDOWS1251", Charset::kWindows1251},
    {"CP1251", Charset::kWindows1251},
    {"1251", Charset::kWindows1251},
    {"WINDOWS1252", Charset::kWindows1252},
    {"CP1252", Charset::kWindows1252},
    {"1252", Charset::kWindows1252},
    {"ISO88591", Charset::kWindows1252},
    {"LATIN1", Charset::kWindows1252},
};

std::size_t index_of(Charset charset) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kCharsets[i].charset == charset) return i;
  }
  return 0;
}

std::optional<Charset> charset_of_label(std::string_view label) {
  std::string key;
  for (const char c : label) {
    if (c == '-' || c == '_' || c == ' ') continue;
    key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  for (const Label& known : kLabels) {
    if (key == known.label) return known.charset;
  }
  return std::nullopt;
}

bool in(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// The length of the UTF-8 character at `i`, or 0 when the bytes there are not one (a stray
// or missing continuation byte, an overlong form, a surrogate, a value above U+10FFFF).
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  unsigned char low = 0x80, high = 0xBF;
  if (in(b0, 0xC2, 0xDF)) {
    n = 2;
  } else if (in(b0, 0xE0, 0xEF)) {
    n = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (in(b0, 0xF0, 0xF4)) {
    n = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size() || !in(static_cast<unsigned char>(s[i + k]), low, high)) return 0;
    low = 0x80, high = 0xBF;
  }
  return n;
}

bool is_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8_length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Valid UTF-8 as it is; each byte that starts no character becomes U+FFFD.
std::string repair_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8_length(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

// How a text reads in each charset. Short texts (a torrent's name alone) give statistical
// detectors too little to go on, and most legacy bytes are valid in several of these code
// pages, so every reading is also judged by where its characters lie: each code page keeps
// its common characters in a known block (GB2312's first level, Big5's first level, JIS's
// first level with the kana, the KS X 1001 hangul, the punctuation rows before them), and a
// text read in the wrong code page lands mostly outside that block or breaks apart. For the
// single-byte code pages the unit is the word: Cyrillic words hold no ASCII letters and
// are cased as words are; a Western word's accented letters sit among ASCII letters.
// The score is the share of the non-ASCII bytes that fall in such characters.
bool common_double_byte(Charset charset, unsigned char lead, unsigned char trail) {
  switch (charset) {
    case Charset::kGb18030:
      if (lead == 0xD7 && trail > 0xF9) return false;  // the end of the first level
      return (in(lead, 0xA1, 0xA9) || in(lead, 0xB0, 0xD7)) && in(trail, 0xA1, 0xFE);
    case Charset::kBig5:
      return in(lead, 0xA1, 0xA2) || (lead == 0xA3 && trail <= 0xBF) || in(lead, 0xA4, 0xC5) ||
             (lead == 0xC6 && trail <= 0x7E);
    case Charset::kShiftJis: {
      const unsigned code = lead << 8 | trail;
      return lead == 0x81 || (lead == 0x82 && trail >= 0x4F) || (lead == 0x83 && trail <= 0x96) ||
             (code >= 0x889F && code <= 0x9872);
    }
    case Charset::kEucKr:
      return (in(lead, 0xB0, 0xC8) || in(lead, 0xA1, 0xA3)) && in(trail, 0xA1, 0xFE);
    default: return false;
  }
}

bool is_hangul_row(unsigned char lead, unsigned char trail) {
  return in(lead, 0xB0, 0xC8) && in(trail, 0xA1, 0xFE);
}

// Letter classes of the single-byte code pages' upper halves.
enum Letter : unsigned char { kNone, kUpper, kLower };

std::array<Letter, 128> letters_1251() {
  std::array<Letter, 128> t{};
  for (unsigned b = 0xC0; b <= 0xDF; ++b) t[b - 0x80] = kUpper;
  for (unsigned b = 0xE0; b <= 0xFF; ++b) t[b - 0x80] = kLower;
  for (unsigned b :
       {0x80, 0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0xA1, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xBD})
    t[b - 0x80] = kUpper;
  for (unsigned b :
       {0x83, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA2, 0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBE, 0xBF})
    t[b - 0x80] = kLower;
  return t;
}

std::array<Letter, 128> letters_1252() {
  std::array<Letter, 128> t{};
  for (unsigned b = 0xC0; b <= 0xDE; ++b) t[b - 0x80] = kUpper;
  for (unsigned b = 0xDF; b <= 0xFF; ++b) t[b - 0x80] = kLower;
  t[0xD7 - 0x80] = kNone;  // ×
  t[0xF7 - 0x80] = kNone;  // ÷
  for (unsigned b : {0x8A, 0x8C, 0x8E, 0x9F}) t[b - 0x80] = kUpper;
  for (unsigned b : {0x83, 0x9A, 0x9C, 0x9E, 0xAA, 0xB5, 0xBA}) t[b - 0x80] = kLower;
  return t;
}

bool ascii_letter(unsigned char b) { return in(b, 'A', 'Z') || in(b, 'a', 'z'); }

// The non-ASCII bytes of plausible words in a single-byte reading.
std::size_t fitting_single_byte(std::string_view s, Charset charset) {
  static const std::array<Letter, 128> cyrillic = letters_1251();
  static const std::array<Letter, 128> western = letters_1252();
  const std::array<Letter, 128>& letters = charset == Charset::kWindows1251 ? cyrillic : western;
  const auto letter = [&](unsigned char b) { return b < 0x80 ? kNone : letters[b - 0x80]; };
  std::size_t fit = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (!ascii_letter(b) && letter(b) == kNone) {
      ++i;
      continue;
    }
    std::size_t ascii = 0, upper = 0, lower = 0, length = 0;
    bool first_upper = false;
    for (; i < s.size(); ++i, ++length) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (ascii_letter(c)) {
        ++ascii;
      } else if (const Letter l = letter(c); l != kNone) {
        (l == kUpper ? upper : lower) += 1;
        if (length == 0) first_upper = l == kUpper;
      } else {
        break;
      }
    }
    const std::size_t high = upper + lower;
    if (charset == Charset::kWindows1251) {
      const bool cased = upper == 0 || lower == 0 || (first_upper && upper == 1);
      if (ascii == 0 && cased) fit += high;
    } else if (ascii > 0 || length == 1) {
      fit += high;
    }
  }
  return fit;
}

std::size_t fitting_double_byte(std::string_view s, Charset charset) {
  std::size_t fit = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = platform::charset_char_length(s, i, charset);
    if (n == 2 && common_double_byte(charset, static_cast<unsigned char>(s[i]),
                                     static_cast<unsigned char>(s[i + 1])))
      fit += 2;
    i += n == 0 ? 1 : n;
  }
  return fit;
}

// How many of the text's double-byte characters lie in the KS X 1001 hangul rows, which are
// also the first 25 rows of GB2312's first level. Characters elsewhere are rare or common
// alike in both readings and say nothing between them.
std::size_t hangul_row_characters(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = platform::charset_char_length(s, i, Charset::kGb18030);
    if (n == 2 &&
        is_hangul_row(static_cast<unsigned char>(s[i]), static_cast<unsigned char>(s[i + 1])))
      ++count;
    i += n == 0 ? 1 : n;
  }
  return count;
}

// The detector's answer, then the hint, stand as long as their reading fits nearly as well
// as the best one: a statistical detector sees frequencies that the blocks above do not.
constexpr double kMargin = 0.15;
// A Chinese text's characters lie in the rows shared with the hangul about six times in ten
// (measured on GB2312 text), a Korean text's always; from five characters on, the Korean
// reading is the likelier one by more than ten to one.
constexpr std::size_t kHangulEvidence = 5;

bool valid_in(std::string_view s, Charset charset) {
  std::size_t invalid = 0;
  platform::charset_to_utf8(s, charset, &invalid);
  return invalid == 0;
}

}  // namespace

TextDecoding choose_text_decoding(const std::vector<std::string_view>& texts,
                                  std::string_view encoding_hint) {
  auto is_ascii = [](std::string_view text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii;
  };
  bool utf8 = true;
  for (const std::string_view text : texts) {
    if (!is_ascii(text) && !is_utf8(text)) {
      utf8 = false;
      break;
    }
  }
  if (utf8) return {kUtf8};

  // The detector sees every text that is not plain ASCII, one a line.
  std::string joined;
  for (const std::string_view text : texts) {
    if (is_ascii(text)) continue;
    if (!joined.empty()) joined.push_back('\n');
    joined.append(text);
  }

  const std::optional<Charset> hint = charset_of_label(encoding_hint);
  if (!platform::charset_detector_available()) {
    if (hint && valid_in(joined, *hint)) return {kCharsets[index_of(*hint)].name};
    return {kFallback};
  }

  std::size_t high = 0;
  for (const char c : joined) high += static_cast<unsigned char>(c) >= 0x80;
  std::array<double, kCount> score{};
  double best = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    const Charset charset = kCharsets[i].charset;
    const bool single = charset == Charset::kWindows1251 || charset == Charset::kWindows1252;
    const std::size_t fit =
        single ? fitting_single_byte(joined, charset) : fitting_double_byte(joined, charset);
    score[i] = static_cast<double>(fit) / static_cast<double>(high);
    if (score[i] > best) best = score[i];
  }

  // When one reading fits clearly better than every other, neither the detector nor the hint
  // could change the choice below, and the detector (slow: it runs dozens of probes over each
  // byte) is not asked.
  std::size_t near_best = 0;
  for (const double s : score) near_best += s >= best - kMargin;
  if (best > 0 && near_best == 1) {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (score[i] == best) return {kCharsets[i].name};
    }
  }

  if (const std::optional<Charset> detected = platform::detect_charset(joined)) {
    if (score[index_of(*detected)] >= best - kMargin) return {kCharsets[index_of(*detected)].name};
  }
  if (hint && score[index_of(*hint)] >= best - kMargin && valid_in(joined, *hint))
    return {kCharsets[index_of(*hint)].name};
  if (best == 0) return {kFallback};

  const std::size_t gb = index_of(Charset::kGb18030), kr = index_of(Charset::kEucKr);
  if (score[gb] == best && score[kr] == best && hangul_row_characters(joined) >= kHangulEvidence)
    return {kCharsets[kr].name};
  for (std::size_t i = 0; i < kCount; ++i) {
    if (score[i] == best) return {kCharsets[i].name};
  }
  return {kFallback};
}

std::string decode_text(std::string_view bytes, const TextDecoding& decoding) {
  std::string out;
  append_decoded_text(out, bytes, decoding);
  return out;
}

void append_decoded_text(std::string& out, std::string_view bytes, const TextDecoding& decoding) {
  // ASCII reads the same in every decoding, and valid UTF-8 as itself: most texts are copied.
  bool ascii = true;
  for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    out.append(bytes);
    return;
  }
  for (const Named& named : kCharsets) {
    if (decoding.name == named.name) {
      out += platform::charset_to_utf8(bytes, named.charset);
      return;
    }
  }
  if (decoding.name == kFallback) {
    out += platform::charset_to_utf8(bytes, Charset::kGb18030);
  } else if (is_utf8(bytes)) {
    out.append(bytes);
  } else {
    out += repair_utf8(bytes);
  }
}

}  // namespace metadata
