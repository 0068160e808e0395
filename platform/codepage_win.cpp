#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/codepage.h"

namespace platform {
namespace {

// The Win32 converters take int lengths; longer texts are converted in pieces that end
// just after a single-byte character, so no character is split between two calls.
constexpr std::size_t kMaxPiece = 1u << 28;

std::size_t piece_end(std::string_view s, std::size_t from) {
  if (s.size() - from <= kMaxPiece) return s.size();
  std::size_t end = from + kMaxPiece;
  while (end > from + 1 && static_cast<unsigned char>(s[end - 1]) >= 0x80) --end;
  return end;
}

// A byte never gives more than one UTF-16 unit (in code page 936 and UTF-8 alike), so the
// text is converted in one call into room for as many units as it has bytes.
void append_wide(std::wstring& out, std::string_view bytes, UINT code_page) {
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t end = piece_end(bytes, from);
    const int in = static_cast<int>(end - from);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(in));
    const int n = ::MultiByteToWideChar(code_page, 0, bytes.data() + from, in, out.data() + at, in);
    out.resize(at + static_cast<std::size_t>(n > 0 ? n : 0));
    from = end;
  }
}

std::wstring to_wide(std::string_view bytes, UINT code_page) {
  std::wstring out;
  append_wide(out, bytes, code_page);
  return out;
}

std::string from_wide(std::wstring_view wide, UINT code_page, DWORD flags) {
  std::string out;
  for (std::size_t from = 0; from < wide.size();) {
    std::size_t end = wide.size() - from > kMaxPiece ? from + kMaxPiece : wide.size();
    // Keep a surrogate pair, or a base character and its marks, in one piece.
    while (end < wide.size() && end > from + 1 &&
           (IS_LOW_SURROGATE(wide[end]) || (wide[end] >= 0x300 && wide[end] < 0x370)))
      --end;
    const int in = static_cast<int>(end - from);
    const int n = ::WideCharToMultiByte(code_page, flags, wide.data() + from, in, nullptr, 0,
                                        nullptr, nullptr);
    if (n > 0) {
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(n));
      ::WideCharToMultiByte(code_page, flags, wide.data() + from, in, out.data() + at, n, nullptr,
                            nullptr);
    }
    from = end;
  }
  return out;
}

// The flags of every UTF-16 to code page 936 conversion of UTF-8 text: a base character
// and its combining marks are joined where code page 936 has the joined character.
constexpr DWORD kJoinMarks = WC_COMPOSITECHECK;

// A key text is tens of kilobytes (hash bytes mostly), and the system's converter checking
// every character for marks to join is most of the time of describing a torrent. So each
// UTF-16 unit's code page 936 form is asked of the system's converter once, and kept; a
// unit is then written from that table wherever neither it nor the unit after it can take
// part in anything that depends on its neighbours. Every other stretch of the text (marks,
// the character before a mark, surrogates, scripts whose letters join) is still given to
// the system's converter, starting and ending on such a standalone unit.
//
// A unit counts as standalone only inside ranges that hold no combining mark, no letter
// that joins a preceding one (Hangul jamo, Indic vowel signs, kana voicing marks) and no
// surrogate: ASCII, Latin-1 and Latin letters, Greek, Cyrillic, punctuation and symbols,
// the CJK ranges and U+FFFD, which stands for every byte sequence that is not UTF-8.
class StandaloneForms {
 public:
  static StandaloneForms& get() {
    static StandaloneForms forms;
    return forms;
  }

  // The unit's form: 0x100 + byte for one byte, lead << 8 | trail for two; kNotStandalone
  // when the unit must be converted with its neighbours.
  std::uint16_t form(wchar_t unit) {
    const auto u = static_cast<std::uint16_t>(unit);
    std::uint16_t& f = forms_[u];
    if (f == kNotAsked) ask_block(u >> 8);
    return f;
  }

  static constexpr std::uint16_t kNotAsked = 0;
  static constexpr std::uint16_t kNotStandalone = 1;

 private:
  StandaloneForms() {
    CPINFO info{};
    if (::GetCPInfo(936, &info)) {
      for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead_[b] = true;
      }
    }
  }

  static bool in_standalone_range(std::uint16_t u) {
    struct Range {
      std::uint16_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x0000, 0x02FF},  // ASCII, Latin-1, Latin extended, IPA, spacing modifier letters
        {0x0370, 0x0482},  // Greek and Cyrillic letters (their marks lie outside)
        {0x2000, 0x200B},  // spaces
        {0x2010, 0x2027},  // dashes, quotes, dots
        {0x2030, 0x205E},  // per mille, primes, other punctuation
        {0x2100, 0x2BFF},  // letterlike symbols, arrows, mathematics, boxes, shapes
        {0x3000, 0x3029},  // CJK symbols and punctuation before the tone marks
        {0x3030, 0x3098},  // the rest of them, and hiragana before the voicing marks
        {0x309D, 0x30FF},  // katakana
        {0x3100, 0x33FF},  // bopomofo, enclosed and compatibility CJK
        {0x3400, 0x4DBF},  // CJK ideographs, extension A
        {0x4E00, 0x9FFF},  // CJK ideographs
        {0xE000, 0xF8FF},  // private use
        {0xF900, 0xFAFF},  // CJK compatibility ideographs
        {0xFE30, 0xFE4F},  // CJK compatibility forms
        {0xFF01, 0xFF9D},  // full-width forms and half-width katakana before the marks
        {0xFFE0, 0xFFEE},  // full-width signs
        {0xFFFD, 0xFFFD},  // the replacement character
    };
    for (const Range& r : kRanges) {
      if (u < r.first) return false;
      if (u <= r.last) return true;
    }
    return false;
  }

  // Asks the system for every standalone unit of one block of 256 in one call: they
  // convert one by one, so the output splits at the code page's lead bytes into one form
  // per unit. Should it not split so, each unit is asked alone.
  void ask_block(unsigned block) {
    std::wstring units;
    for (unsigned low = 0; low < 256; ++low) {
      const auto u = static_cast<std::uint16_t>(block << 8 | low);
      forms_[u] = kNotStandalone;
      if (in_standalone_range(u)) units.push_back(static_cast<wchar_t>(u));
    }
    if (units.empty()) return;
    const std::string bytes = convert(units);
    std::vector<std::uint16_t> forms;
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (lead_[b] && i + 1 < bytes.size()) {
        forms.push_back(
            static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1])));
        i += 2;
      } else {
        forms.push_back(static_cast<std::uint16_t>(0x100 | b));
        ++i;
      }
    }
    if (forms.size() == units.size()) {
      for (std::size_t i = 0; i < units.size(); ++i)
        forms_[static_cast<std::uint16_t>(units[i])] = forms[i];
      return;
    }
    for (const wchar_t unit : units) forms_[static_cast<std::uint16_t>(unit)] = ask_alone(unit);
  }

  std::uint16_t ask_alone(wchar_t unit) const {
    const std::string bytes = convert(std::wstring_view(&unit, 1));
    const auto b0 = bytes.empty() ? 0u : static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1 && !lead_[b0]) return static_cast<std::uint16_t>(0x100 | b0);
    if (bytes.size() == 2 && lead_[b0])
      return static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[1]));
    return kNotStandalone;
  }

  static std::string convert(std::wstring_view units) {
    const int in = static_cast<int>(units.size());
    const int n =
        ::WideCharToMultiByte(936, kJoinMarks, units.data(), in, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
      ::WideCharToMultiByte(936, kJoinMarks, units.data(), in, out.data(), n, nullptr, nullptr);
    return out;
  }

  std::array<std::uint16_t, 0x10000> forms_{};
  std::array<bool, 256> lead_{};
};

// UTF-16 to code page 936 exactly as one call of the system's converter with kJoinMarks
// gives it: standalone units from the table, every other stretch by the system.
std::string wide_to_cp936_joining_marks(std::wstring_view wide) {
  StandaloneForms& forms = StandaloneForms::get();
  std::string out;
  out.reserve(wide.size() + wide.size() / 2);
  const std::size_t n = wide.size();
  // Whether the unit at i stands alone: the caller has looked at the unit before it.
  const auto standalone = [&](std::size_t i) {
    return i >= n || forms.form(wide[i]) > StandaloneForms::kNotStandalone;
  };
  bool here_alone = n > 0 && standalone(0);
  for (std::size_t i = 0; i < n;) {
    const bool next_alone = standalone(i + 1);
    if (here_alone && next_alone) {
      const std::uint16_t f = forms.form(wide[i]);
      if (f < 0x200) {
        out.push_back(static_cast<char>(f & 0xFF));
      } else {
        out.push_back(static_cast<char>(f >> 8));
        out.push_back(static_cast<char>(f & 0xFF));
      }
      ++i;
      here_alone = next_alone;
      continue;
    }
    // A stretch from here up to the first place where two standalone units meet: the first
    // of them ends it, the second starts what follows.
    const std::size_t from = i;
    bool before_alone = here_alone;
    ++i;
    bool at_alone = next_alone;
    while (i < n && !(before_alone && at_alone)) {
      before_alone = at_alone;
      ++i;
      at_alone = standalone(i);
    }
    out += from_wide(wide.substr(from, i - from), 936, kJoinMarks);
    here_alone = at_alone;
  }
  return out;
}

}  // namespace

std::string utf8_to_cp936(std::string_view utf8) {
  std::string out = wide_to_cp936_joining_marks(to_wide(utf8, CP_UTF8));
  const std::size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return out;
}

std::string utf8_to_cp936_by_system(std::string_view utf8) {
  std::string out = from_wide(to_wide(utf8, CP_UTF8), 936, kJoinMarks);
  const std::size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return out;
}

void append_utf8_to_cp936(std::string& out, std::string_view utf8) { out += utf8_to_cp936(utf8); }

std::string cp936_to_utf8(std::string_view cp936) {
  return from_wide(to_wide(cp936, 936), CP_UTF8, 0);
}

std::wstring cp936_to_wide(std::string_view cp936) { return to_wide(cp936, 936); }

std::wstring cp936_to_wide_in_pieces(std::string_view cp936, std::size_t piece,
                                     const std::function<void()>& between) {
  std::wstring out;
  out.reserve(cp936.size());
  for (std::size_t from = 0; from < cp936.size();) {
    // A piece ends after two single-byte characters in a row: neither is a lead byte, so
    // the second is a character of its own and the piece ends between characters.
    std::size_t end = std::min(cp936.size(), from + std::max<std::size_t>(piece, 2));
    while (end < cp936.size() && (static_cast<unsigned char>(cp936[end - 1]) >= 0x80 ||
                                  static_cast<unsigned char>(cp936[end - 2]) >= 0x80))
      ++end;
    append_wide(out, cp936.substr(from, end - from), 936);
    from = end;
    if (from < cp936.size()) between();
  }
  return out;
}

std::string wide_to_cp936_in_pieces(std::wstring_view wide, std::size_t piece,
                                    const std::function<void()>& between) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t from = 0; from < wide.size();) {
    // As from_wide cuts: never inside a surrogate pair or before a combining mark.
    std::size_t end = std::min(wide.size(), from + piece);
    while (end < wide.size() &&
           (IS_LOW_SURROGATE(wide[end]) || (wide[end] >= 0x300 && wide[end] < 0x370)))
      ++end;
    out += from_wide(wide.substr(from, end - from), 936, WC_NO_BEST_FIT_CHARS);
    from = end;
    if (from < wide.size()) between();
  }
  return out;
}

std::wstring utf8_to_wide(std::string_view utf8) { return to_wide(utf8, CP_UTF8); }

std::string wide_to_utf8(std::wstring_view wide) { return from_wide(wide, CP_UTF8, 0); }

// A character that code page 936 cannot hold becomes "?", never a look-alike (the system's
// best fit would turn a file name into the name of another file that may exist; "?" names
// no file at all).
std::string wide_to_cp936(std::wstring_view wide) {
  return from_wide(wide, 936, WC_NO_BEST_FIT_CHARS);
}

std::string wide_to_code_page(std::wstring_view wide, unsigned code_page) {
  return from_wide(wide, code_page, 0);
}

}  // namespace platform

namespace platform {

// The system's converter applies best-fit mappings (a character may come out as a
// similar ASCII letter) that this program cannot list, so texts are always converted whole.
bool utf8_to_cp936_is_piecewise(std::string_view) { return false; }

}  // namespace platform
