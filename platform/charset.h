// The legacy code pages that torrents' texts are written in: which one some bytes are in, by
// the system's own detector (uchardet natively, MLang on Windows), and their conversion to
// UTF-8 by the system's converters (iconv natively, MultiByteToWideChar on Windows).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The converters behind each: GB18030 is glibc's GB18030 or code page 54936 (936 where the
// system lacks it); Big5 is the HKSCS table (which holds the ETEN kana and Cyrillic that Big5
// texts use, and the Hong Kong characters) with code page 950's for the few codes HKSCS
// leaves out, or code page 950 on Windows; Shift_JIS is code page 932 (backslash and tilde
// stay ASCII, and the NEC and IBM characters that Windows writes are read); EUC-KR is code
// page 949, its superset.
enum class Charset { kGb18030, kBig5, kShiftJis, kEucKr, kWindows1251, kWindows1252 };

// True when the system's detector answers at all. Wine only stubs MLang's detector, so there
// it does not.
bool charset_detector_available();

// The charset that the system's detector sees in the bytes; nothing when it gives no answer
// or an answer outside the charsets above. Only the first 64 KiB are looked at.
std::optional<Charset> detect_charset(std::string_view bytes);

// The length of the character that starts at `at` under `charset`: 1 for a single byte, 2
// or 4 for a multi-byte character, 0 when the byte starts no character there (a byte the
// code page never uses, a lead byte without its trail bytes).
std::size_t charset_char_length(std::string_view bytes, std::size_t at, Charset charset);

// The bytes, read in `charset`, as UTF-8. A byte that starts no character, and a character
// the code page does not assign, becomes U+FFFD; when that character's second byte is ASCII,
// only its first byte is replaced and the ASCII byte stands on its own, so no separator or
// letter is ever swallowed. A single-byte code page's unassigned bytes are U+FFFD as well.
// `invalid`, when given, receives the number of U+FFFD written for such bytes.
std::string charset_to_utf8(std::string_view bytes, Charset charset,
                            std::size_t* invalid = nullptr);

}  // namespace platform
