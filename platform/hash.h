// Hashing through the operating system's or a maintained library's implementation: the
// system's CNG (BCrypt*) on Windows, OpenSSL's libcrypto elsewhere. Nothing else in the
// program computes a digest itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// SHA-256 of many messages, one after another, with the digest's state made once: each
// message costs only its own blocks, not the set-up of a new digest.
class Sha256Hash {
 public:
  Sha256Hash();
  ~Sha256Hash();
  Sha256Hash(const Sha256Hash&) = delete;
  Sha256Hash& operator=(const Sha256Hash&) = delete;

  void update(std::string_view bytes);
  // The digest of everything given since the last finish; the next update starts anew.
  Sha256Digest finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Lower-case hexadecimal form of a digest's bytes.
std::string to_hex(const unsigned char* bytes, std::size_t size);
template <std::size_t N>
std::string to_hex(const std::array<unsigned char, N>& digest) {
  return to_hex(digest.data(), N);
}

}  // namespace platform
