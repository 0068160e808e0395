/*
 * Turns digest bytes into lower-case hexadecimal text, two characters per byte.
 */
#include "platform/hash.h"

namespace platform {

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * size, '0');
  for (std::size_t i = 0; i < size; ++i) {
    // High nibble first: byte 0xA5 gives "a" then "5".
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace platform
