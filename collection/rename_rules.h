// Naming a torrent file after its torrent: a file name that is valid on Windows and on the
// POSIX systems alike, whatever the torrent's name holds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace collection {

// The longest file name, in bytes of UTF-8. Windows counts UTF-16 units and most POSIX
// file systems count bytes; no character takes more UTF-16 units than UTF-8 bytes, so a
// name within 255 bytes fits both.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The file name a torrent named `torrent_name` (UTF-8) gets: the name made safe, then
// " (N)" when `number` is 2 or more (the Nth choice, when the earlier ones are taken), then
// ".torrent". Made safe means: \ / : * ? " < > |, control characters and bytes that are not
// UTF-8 become "_"; trailing dots and spaces go; a reserved device name (CON, PRN, AUX, NUL,
// COM0-9, LPT0-9 and the like, in any letter case, alone or before an extension) gets "_"
// after it; an empty result becomes "_"; and the name is cut at a character boundary so
// that the whole file name fits `max_bytes`.
std::string torrent_file_name(std::string_view torrent_name, unsigned number = 1,
                              std::size_t max_bytes = kMaxFileNameBytes);

// The same name for a folder whose paths are code page 936 (the window's list): every
// character that code page 936 cannot hold, or holds only as another character, becomes "_"
// first. The result is code page 936 bytes, within the same limit.
std::string torrent_file_name_cp936(std::string_view torrent_name, unsigned number = 1,
                                    std::size_t max_bytes = kMaxFileNameBytes);

// " (2)" up to " (9999)": past that something is wrong with the folder, and the file is
// reported rather than tried further.
inline constexpr unsigned kMaxRenameNumber = 9999;

// What giving a file one name came to.
enum class NameTaking {
  kTaken,     // the file has the name now
  kOccupied,  // another file has it: the next choice is tried
  kFailed,    // the file cannot be renamed (gone, held open, a folder that refuses)
};

// Renames a file named `old_name` after its torrent: `name_for(N)` gives the Nth choice
// (torrent_file_name or torrent_file_name_cp936 with N), and `take(name)` tries to give it
// to the file. The choices are tried in order, from 1 up to kMaxRenameNumber, until one is
// taken. Returns the new name; an empty name when the file has its first free choice already
// (nothing is tried); nothing when it could not be renamed.
std::optional<std::string> rename_after_torrent(
    std::string_view old_name, const std::function<std::string(unsigned number)>& name_for,
    const std::function<NameTaking(const std::string& name)>& take);

}  // namespace collection
