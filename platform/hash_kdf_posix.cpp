// HMAC and PBKDF2 with SHA-256 through OpenSSL's libcrypto. In a file of their own, so that
// a program that only hashes (the command line) does not link OpenSSL's EVP machinery.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "platform/hash.h"

namespace platform {
namespace {

// Fetched once for the process; OpenSSL 3 would otherwise look it up again on every use.
const EVP_MD* sha256_method() {
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
  static const EVP_MD* const method = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return method;
#else
  return EVP_sha256();
#endif
}

}  // namespace

Sha256Digest hmac_sha256(std::string_view key, std::string_view message) {
  Sha256Digest out{};
  unsigned int size = 0;
  if (key.size() > INT_MAX) key = {};  // beyond any key the program uses
  HMAC(sha256_method(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &size);
  return out;
}

std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                               std::uint32_t rounds, std::size_t length) {
  std::string out(length, '\0');
  if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX || rounds == 0 ||
      rounds > INT_MAX) {
    return out;
  }
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), static_cast<int>(rounds), sha256_method(),
                    static_cast<int>(length), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

}  // namespace platform
