#include "collection/rename_rules.h"

#include <array>

#include "platform/codepage.h"

namespace collection {
namespace {

constexpr std::string_view kExtension = ".torrent";

// The length of the UTF-8 character at the start of `text`, 0 when it does not start with a
// well-formed one (a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
// `code_point` receives the character.
std::size_t utf8_character(std::string_view text, char32_t& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code_point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code_point = code_point << 6 | (byte(i) & 0x3Fu);
  }
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return 0;
  return length;
}

// Characters no Windows file name may hold, and control characters, which no file name
// should.
bool forbidden(char32_t c) {
  switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|': return true;
    default: return c < 0x20 || (c >= 0x7F && c <= 0x9F);
  }
}

void trim_trailing_dots_and_spaces(std::string& name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows gives these names to devices, also before an extension ("NUL.txt") and with
// spaces before the dot ("CON .txt"). Returns the length of the device name that `name`
// starts with, or 0 when it names no device.
std::size_t device_name_length(std::string_view name) {
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  // COM and LPT take a digit, or a superscript one, two or three.
  static constexpr std::array<std::string_view, 13> kNumbered = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  std::string_view word = name.substr(0, name.find('.'));
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  const auto equals_upper = [&](std::string_view expected) {
    if (word.size() != expected.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (ascii_upper(word[i]) != expected[i]) return false;
    }
    return true;
  };
  for (const std::string_view device : kPlain) {
    if (equals_upper(device)) return word.size();
  }
  if (word.size() < 4) return 0;
  const std::string_view prefix = word.substr(0, 3);
  const std::string_view rest = word.substr(3);
  const bool numbered_device = (ascii_upper(prefix[0]) == 'C' && ascii_upper(prefix[1]) == 'O' &&
                                ascii_upper(prefix[2]) == 'M') ||
                               (ascii_upper(prefix[0]) == 'L' && ascii_upper(prefix[1]) == 'P' &&
                                ascii_upper(prefix[2]) == 'T');
  if (!numbered_device) return 0;
  for (const std::string_view number : kNumbered) {
    if (rest == number) return word.size();
  }
  return 0;
}

// Cuts `name` to at most `limit` bytes, at the start of a character.
void cut_to(std::string& name, std::size_t limit) {
  if (name.size() <= limit) return;
  std::size_t end = limit;
  // The name is well-formed UTF-8 here: step back over continuation bytes.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  name.resize(end);
}

}  // namespace

std::string torrent_file_name(std::string_view torrent_name, unsigned number,
                              std::size_t max_bytes) {
  std::string stem;
  stem.reserve(torrent_name.size());
  while (!torrent_name.empty()) {
    char32_t c = 0;
    const std::size_t length = utf8_character(torrent_name, c);
    if (length == 0) {
      stem += '_';
      torrent_name.remove_prefix(1);
      continue;
    }
    if (forbidden(c)) {
      stem += '_';
    } else {
      stem.append(torrent_name.substr(0, length));
    }
    torrent_name.remove_prefix(length);
  }

  const std::string suffix = number >= 2 ? " (" + std::to_string(number) + ")" : std::string();
  const std::size_t fixed = suffix.size() + kExtension.size();
  // A device name and its "_" always fit, whatever the limit.
  const std::size_t budget = max_bytes > fixed + 8 ? max_bytes - fixed : 8;
  trim_trailing_dots_and_spaces(stem);
  // Cutting can leave dots or spaces at the end, or a bare device name; one more round
  // settles it, since a device name with "_" after it names no device.
  for (int round = 0; round < 2; ++round) {
    cut_to(stem, budget);
    trim_trailing_dots_and_spaces(stem);
    if (stem.empty()) stem = "_";
    const std::size_t device = device_name_length(stem);
    if (device == 0) break;
    stem.insert(device, "_");
  }
  return stem + suffix + std::string(kExtension);
}

// A character is kept when it comes back from code page 936 as itself; the system's
// converter would give "?" for some of the others and a look-alike for the rest ("best
// fit"), either of which would name a file other than the one the row shows.
std::string torrent_file_name_cp936(std::string_view torrent_name, unsigned number,
                                    std::size_t max_bytes) {
  std::string held;
  held.reserve(torrent_name.size());
  while (!torrent_name.empty()) {
    char32_t c = 0;
    const std::size_t length = utf8_character(torrent_name, c);
    if (length <= 1) {
      // ASCII, or a byte that is not UTF-8, which torrent_file_name turns into "_".
      held += torrent_name.front();
      torrent_name.remove_prefix(1);
      continue;
    }
    const std::string_view character = torrent_name.substr(0, length);
    if (platform::cp936_to_utf8(platform::utf8_to_cp936(character)) == character) {
      held.append(character);
    } else {
      held += '_';
    }
    torrent_name.remove_prefix(length);
  }
  return platform::utf8_to_cp936(torrent_file_name(held, number, max_bytes));
}

std::optional<std::string> rename_after_torrent(
    std::string_view old_name, const std::function<std::string(unsigned number)>& name_for,
    const std::function<NameTaking(const std::string& name)>& take) {
  for (unsigned number = 1; number <= kMaxRenameNumber; ++number) {
    std::string name = name_for(number);
    if (name == old_name) return std::string();  // named right already
    switch (take(name)) {
      case NameTaking::kTaken: return name;
      case NameTaking::kOccupied: continue;
      case NameTaking::kFailed: return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace collection
