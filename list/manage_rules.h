// The decisions of the management window that need no window: whether a new name is
// taken, the name a renamed file gets, and the old name shown for a row.
#pragma once

#include <string>
#include <string_view>

namespace list {

// A new name is taken when it holds 1 to 255 bytes and none of the characters a file name
// cannot have.
enum class NameCheck { kAccepted, kEmptyOrTooLong, kForbiddenCharacter };
NameCheck check_new_name(std::string_view cp936_name);

// The file name a rename gives: the new name followed by ".torrent", whatever the old
// file's extension was.
std::string renamed_file_name(std::string_view new_name);

// The old name shown for a row: its file name cut before the last "." (a name without
// one gives an empty text).
std::string old_name_of(std::string_view file_name);

}  // namespace list
