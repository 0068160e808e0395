// Digests through OpenSSL's libcrypto. The digest methods are fetched once for the process;
// OpenSSL 3 would otherwise look each one up again on every use.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>
#include <cstring>

#include "platform/hash.h"

namespace platform {
namespace {

#if OPENSSL_VERSION_NUMBER >= 0x30000000L
const EVP_MD* fetched(const char* name) { return EVP_MD_fetch(nullptr, name, nullptr); }
const EVP_MD* sha1_method() {
  static const EVP_MD* const method = fetched("SHA1");
  return method;
}
const EVP_MD* sha256_method() {
  static const EVP_MD* const method = fetched("SHA256");
  return method;
}
#else
const EVP_MD* sha1_method() { return EVP_sha1(); }
const EVP_MD* sha256_method() { return EVP_sha256(); }
#endif

// One-shot digest; a failure (only when memory runs out) leaves the digest zero.
template <std::size_t N>
std::array<unsigned char, N> digest(const EVP_MD* method, std::string_view bytes) {
  std::array<unsigned char, N> out{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, method, nullptr);
  return out;
}

}  // namespace

Sha1Digest sha1(std::string_view bytes) { return digest<20>(sha1_method(), bytes); }

Sha256Digest sha256(std::string_view bytes) { return digest<32>(sha256_method(), bytes); }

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

struct Sha256Hash::State {
  EVP_MD_CTX* context = nullptr;
  bool started = false;
};

Sha256Hash::Sha256Hash() : state_(std::make_unique<State>()) { state_->context = EVP_MD_CTX_new(); }

Sha256Hash::~Sha256Hash() { EVP_MD_CTX_free(state_->context); }

void Sha256Hash::update(std::string_view bytes) {
  if (!state_->started) {
    EVP_DigestInit_ex(state_->context, sha256_method(), nullptr);
    state_->started = true;
  }
  EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

Sha256Digest Sha256Hash::finish() {
  if (!state_->started) update({});
  Sha256Digest out{};
  unsigned int size = 0;
  EVP_DigestFinal_ex(state_->context, out.data(), &size);
  state_->started = false;
  return out;
}

}  // namespace platform
