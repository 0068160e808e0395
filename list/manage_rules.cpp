#include "list/manage_rules.h"

#include "text/cp936.h"

namespace list {
namespace {

constexpr std::size_t kMaxNameBytes = 255;

// Tested in this order; each is a single-byte character, so a match found character by
// character is never the second byte of a double-byte character (0x5C and 0x7C are common
// second bytes of Chinese characters).
constexpr char kForbidden[] = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};

}  // namespace

NameCheck check_new_name(std::string_view cp936_name) {
  if (cp936_name.empty() || cp936_name.size() > kMaxNameBytes) return NameCheck::kEmptyOrTooLong;
  for (char c : kForbidden)
    if (text::contains(cp936_name, std::string_view(&c, 1))) return NameCheck::kForbiddenCharacter;
  return NameCheck::kAccepted;
}

std::string renamed_file_name(std::string_view new_name) {
  std::string name(new_name);
  name += ".torrent";
  return name;
}

std::string old_name_of(std::string_view file_name) {
  const std::size_t dot = text::find_last(file_name, '.');
  return dot == text::npos ? std::string() : std::string(file_name.substr(0, dot));
}

}  // namespace list
