// SHA-1 and SHA-256 through OpenSSL's libcrypto, by its digest functions themselves. They
// are the same code as behind the EVP interface, without it: EVP brings OpenSSL's providers
// and every algorithm they offer into the statically linked command line, tens of thousands
// of pointers to relocate each time a process starts, for digests alone. The functions are
// marked deprecated since OpenSSL 3.0, which keeps them. HMAC and PBKDF2 are in
// hash_kdf_posix.cpp.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "platform/hash.h"

namespace platform {

Sha1Digest sha1(std::string_view bytes) {
  Sha1Digest out{};
  SHA_CTX context;
  SHA1_Init(&context);
  SHA1_Update(&context, bytes.data(), bytes.size());
  SHA1_Final(out.data(), &context);
  return out;
}

Sha256Digest sha256(std::string_view bytes) {
  Sha256Digest out{};
  SHA256_CTX context;
  SHA256_Init(&context);
  SHA256_Update(&context, bytes.data(), bytes.size());
  SHA256_Final(out.data(), &context);
  return out;
}

struct Sha256Hash::State {
  SHA256_CTX context;
  bool started = false;
};

Sha256Hash::Sha256Hash() : state_(std::make_unique<State>()) {}

Sha256Hash::~Sha256Hash() = default;

void Sha256Hash::update(std::string_view bytes) {
  if (!state_->started) {
    SHA256_Init(&state_->context);
    state_->started = true;
  }
  SHA256_Update(&state_->context, bytes.data(), bytes.size());
}

Sha256Digest Sha256Hash::finish() {
  if (!state_->started) update({});
  Sha256Digest out{};
  SHA256_Final(out.data(), &state_->context);
  state_->started = false;
  return out;
}

}  // namespace platform
