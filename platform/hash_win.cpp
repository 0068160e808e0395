// Digests through the system's CNG (BCrypt*). The algorithm providers are opened once and
// kept open for the process: opening one is the costly step, a digest on an open provider
// is cheap.
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <climits>

#include "platform/hash.h"

namespace platform {
namespace {

struct Providers {
  BCRYPT_ALG_HANDLE sha1 = nullptr;
  BCRYPT_ALG_HANDLE sha256 = nullptr;
  BCRYPT_ALG_HANDLE hmac_sha256 = nullptr;  // also the PRF of PBKDF2

  Providers() {
    ::BCryptOpenAlgorithmProvider(&sha1, BCRYPT_SHA1_ALGORITHM, nullptr, 0);
    ::BCryptOpenAlgorithmProvider(&sha256, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    ::BCryptOpenAlgorithmProvider(&hmac_sha256, BCRYPT_SHA256_ALGORITHM, nullptr,
                                  BCRYPT_ALG_HANDLE_HMAC_FLAG);
  }
  ~Providers() {
    for (BCRYPT_ALG_HANDLE handle : {sha1, sha256, hmac_sha256}) {
      if (handle != nullptr) ::BCryptCloseAlgorithmProvider(handle, 0);
    }
  }
};

const Providers& providers() {
  static const Providers instance;
  return instance;
}

// CNG takes non-const byte pointers and never writes through the input ones; an empty
// input still gets a valid pointer.
PUCHAR input(std::string_view bytes) {
  static unsigned char empty = 0;
  return bytes.empty() ? &empty : reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
}

// Feeds bytes of any length; CNG counts in ULONG.
bool feed(BCRYPT_HASH_HANDLE hash, std::string_view bytes) {
  do {
    const std::string_view piece = bytes.substr(0, ULONG_MAX / 2);
    if (!BCRYPT_SUCCESS(::BCryptHashData(hash, input(piece), static_cast<ULONG>(piece.size()), 0)))
      return false;
    bytes.remove_prefix(piece.size());
  } while (!bytes.empty());
  return true;
}

// One digest, with a key when the provider is an HMAC one; a failure leaves it zero.
template <std::size_t N>
std::array<unsigned char, N> digest(BCRYPT_ALG_HANDLE algorithm, std::string_view key,
                                    std::string_view bytes) {
  std::array<unsigned char, N> out{};
  if (algorithm == nullptr || key.size() > ULONG_MAX) return out;
  BCRYPT_HASH_HANDLE hash = nullptr;
  const PUCHAR secret = key.empty() ? nullptr : input(key);
  if (!BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, secret,
                                         static_cast<ULONG>(key.size()), 0))) {
    return out;
  }
  if (!feed(hash, bytes) || !BCRYPT_SUCCESS(::BCryptFinishHash(hash, out.data(), N, 0))) out = {};
  ::BCryptDestroyHash(hash);
  return out;
}

}  // namespace

Sha1Digest sha1(std::string_view bytes) { return digest<20>(providers().sha1, {}, bytes); }

Sha256Digest sha256(std::string_view bytes) { return digest<32>(providers().sha256, {}, bytes); }

Sha256Digest hmac_sha256(std::string_view key, std::string_view message) {
  return digest<32>(providers().hmac_sha256, key, message);
}

std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                               std::uint32_t rounds, std::size_t length) {
  std::string out(length, '\0');
  if (providers().hmac_sha256 == nullptr || password.size() > ULONG_MAX ||
      salt.size() > ULONG_MAX || length > ULONG_MAX || length == 0 || rounds == 0) {
    return out;
  }
  if (!BCRYPT_SUCCESS(::BCryptDeriveKeyPBKDF2(
          providers().hmac_sha256, password.empty() ? nullptr : input(password),
          static_cast<ULONG>(password.size()), salt.empty() ? nullptr : input(salt),
          static_cast<ULONG>(salt.size()), rounds, reinterpret_cast<PUCHAR>(out.data()),
          static_cast<ULONG>(length), 0))) {
    out.assign(length, '\0');
  }
  return out;
}

// A reusable hash object (Windows 8 and later) finishes and starts anew in one call; where
// the system cannot reuse one, a new object is made for each message.
struct Sha256Hash::State {
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool reusable = false;
  bool failed = false;
};

Sha256Hash::Sha256Hash() : state_(std::make_unique<State>()) {
  const BCRYPT_ALG_HANDLE algorithm = providers().sha256;
  if (algorithm == nullptr) return;
  state_->reusable = BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &state_->hash, nullptr, 0,
                                                       nullptr, 0, BCRYPT_HASH_REUSABLE_FLAG));
  if (!state_->reusable) state_->hash = nullptr;
}

Sha256Hash::~Sha256Hash() {
  if (state_->hash != nullptr) ::BCryptDestroyHash(state_->hash);
}

void Sha256Hash::update(std::string_view bytes) {
  if (state_->hash == nullptr) {
    const BCRYPT_ALG_HANDLE algorithm = providers().sha256;
    if (algorithm == nullptr ||
        !BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0))) {
      state_->hash = nullptr;
      state_->failed = true;
      return;
    }
  }
  if (!feed(state_->hash, bytes)) state_->failed = true;
}

Sha256Digest Sha256Hash::finish() {
  if (state_->hash == nullptr && !state_->failed) update({});
  Sha256Digest out{};
  if (state_->hash != nullptr &&
      (!BCRYPT_SUCCESS(::BCryptFinishHash(state_->hash, out.data(), 32, 0)) || state_->failed)) {
    out = {};
  }
  if (!state_->reusable && state_->hash != nullptr) {
    ::BCryptDestroyHash(state_->hash);
    state_->hash = nullptr;
  }
  state_->failed = false;
  return out;
}

}  // namespace platform
