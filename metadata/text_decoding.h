// Decoding a torrent's legacy texts to Unicode. Torrents carry names, paths and comments as
// bytes in whatever code page their creator used; the "encoding" field that some carry is
// often wrong, so it is only a hint. The texts of one torrent are decoded together, with one
// choice for all of them, and the raw bytes are never rewritten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace metadata {

// The decoding chosen for a torrent's texts. `name` is what `text_encoding` shows:
//   "UTF-8"          every text is valid UTF-8
//   "GB18030", "Big5", "Shift_JIS", "EUC-KR", "windows-1251", "windows-1252"
//                    detected over all the texts together
//   "GB18030 (fallback)"  not valid UTF-8, and no detection: the system has no detector
//                    (Wine) and the hint names no code page the texts are valid in, or no
//                    reading of the texts makes sense and the detector gives no answer
// (A torrent whose name and paths come from ".utf-8" keys shows "UTF-8 (.utf-8 keys)"; that
// choice is made by the caller, which then decodes the remaining texts with this one.)
struct TextDecoding {
  std::string name;
};

// Chooses the decoding for all of a torrent's texts (name, paths, comment, publisher, ...),
// with the torrent's "encoding" field as a hint only. The system's detector sees the texts
// together, one a line; since names alone are short, each reading is also judged by how many
// of its characters are ones its code page holds as common, and the detector's answer, then
// the hint, stand only where their reading fits about as well as the best one. A wrong hint
// (a GBK torrent whose field says UTF-8) is never followed.
TextDecoding choose_text_decoding(const std::vector<std::string_view>& texts,
                                  std::string_view encoding_hint);

// The bytes as UTF-8 under the chosen decoding; a byte sequence that the decoding cannot read
// becomes U+FFFD, and nothing is ever dropped silently. Any other name ("UTF-8", "UTF-8 (.utf-8
// keys)") reads UTF-8, with one U+FFFD for each byte that starts no character.
std::string decode_text(std::string_view bytes, const TextDecoding& decoding);
// The same, added to the end of `out`.
void append_decoded_text(std::string& out, std::string_view bytes, const TextDecoding& decoding);

}  // namespace metadata
