// Hashing through the operating system's or a maintained library's implementation: the
// system's CNG (BCrypt*) on Windows, OpenSSL's libcrypto elsewhere. Nothing else in the
// program computes a digest itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Sha1Digest = std::array<unsigned char, 20>;
using Sha256Digest = std::array<unsigned char, 32>;

Sha1Digest sha1(std::string_view bytes);
Sha256Digest sha256(std::string_view bytes);
Sha256Digest hmac_sha256(std::string_view key, std::string_view message);
// PBKDF2 with HMAC-SHA-256: `length` bytes derived from the password and salt.
std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                               std::uint32_t rounds, std::size_t length);

// Lower-case hexadecimal form of a digest's bytes.
std::string to_hex(const unsigned char* bytes, std::size_t size);
template <std::size_t N>
std::string to_hex(const std::array<unsigned char, N>& digest) {
  return to_hex(digest.data(), N);
}

}  // namespace platform
