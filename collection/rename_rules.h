// Naming a torrent file after its torrent: a file name that is valid on Windows and on the
// POSIX systems alike, whatever the torrent's name holds.
#pragma once

#include <cstddef>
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

}  // namespace collection
