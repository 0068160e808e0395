// The list file's protection: a small authenticated cipher built from SHA-256 alone, the
// digests coming from the platform's hashing.
//
// Sealed layout (sizes in bytes):
//   offset  size  content
//   0       4     "MBTL", the mark of a sealed file of this program
//   4       1     format version, 1
//   5       1     work w: the key derivation runs 2^w rounds (0 to kMaxSealWork)
//   6       16    salt: fresh random bytes on every save
//   22      n     ciphertext: the plain bytes XOR the keystream
//   22+n    32    tag: HMAC-SHA-256 under the check key over every byte before it
//
// Keys: PBKDF2-HMAC-SHA-256 of the password and the salt with 2^w rounds gives 64 bytes; the
// first 32 are the cipher key, the last 32 the check key. The fresh salt makes both keys new
// on every save, so no keystream is ever used twice.
//
// Keystream: block i (i = 0, 1, ...) is SHA-256(cipher key || i as 8 bytes, little-endian);
// the 32-byte blocks follow one another, cut to the length of the plain bytes.
//
// Unsealing checks the size, the mark, the version and the work, derives the keys and
// compares the tag before anything is deciphered. A changed or missing byte anywhere, a
// longer file, another password or another format all fail the tag or the checks before it.
// The work stays in the header (and under the tag) so that a later build can raise it
// without a new format; the limit keeps a damaged header from asking for endless rounds.
#include "list/protected_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>

#include "platform/hash.h"
#include "platform/messages.h"

namespace list {
namespace {

constexpr char kMark[4] = {'M', 'B', 'T', 'L'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHeaderSize = sizeof kMark + 2 + kSaltSize;
constexpr std::size_t kTagSize = 32;

std::string_view as_text(const platform::Sha256Digest& d) {
  return {reinterpret_cast<const char*>(d.data()), d.size()};
}

struct Keys {
  std::string cipher;
  std::string check;
};

Keys derive_keys(std::string_view password, std::string_view salt, int work) {
  const std::string both =
      platform::pbkdf2_hmac_sha256(password, salt, std::uint32_t{1} << work, 64);
  return {both.substr(0, 32), both.substr(32)};
}

// One digest object serves every block, so a large list pays the digest's set-up once.
// A list of a hundred thousand rows is megabytes, a digest for every 32 bytes of it: other
// programs' messages to the window are answered every half megabyte.
void apply_keystream(std::string_view key, char* data, std::size_t size) {
  constexpr std::uint64_t kBlocksBetweenAnswers = 1 << 14;
  platform::Sha256Hash hash;
  std::uint64_t block = 0;
  for (std::size_t offset = 0; offset < size; offset += 32, ++block) {
    if (block % kBlocksBetweenAnswers == kBlocksBetweenAnswers - 1)
      platform::answer_sent_messages();
    char counter[8];
    for (int i = 0; i < 8; ++i) counter[i] = static_cast<char>(block >> (8 * i));
    hash.update(key);
    hash.update({counter, sizeof counter});
    const platform::Sha256Digest stream = hash.finish();
    const std::size_t n = std::min<std::size_t>(32, size - offset);
    for (std::size_t i = 0; i < n; ++i) {
      data[offset + i] =
          static_cast<char>(static_cast<unsigned char>(data[offset + i]) ^ stream[i]);
    }
  }
}

}  // namespace

std::string seal(std::string_view plain, std::string_view password, int work) {
  work = std::clamp(work, 0, kMaxSealWork);
  std::string sealed;
  sealed.reserve(kHeaderSize + plain.size() + kTagSize);
  sealed.append(kMark, sizeof kMark);
  sealed.push_back(static_cast<char>(kVersion));
  sealed.push_back(static_cast<char>(work));
  std::random_device random;
  for (std::size_t i = 0; i < kSaltSize; i += 4) {
    const std::uint32_t word = random();
    for (int k = 0; k < 4; ++k) sealed.push_back(static_cast<char>(word >> (8 * k)));
  }
  const Keys keys =
      derive_keys(password, std::string_view(sealed).substr(kHeaderSize - kSaltSize), work);
  sealed.append(plain);
  apply_keystream(keys.cipher, sealed.data() + kHeaderSize, plain.size());
  sealed.append(as_text(platform::hmac_sha256(keys.check, sealed)));
  return sealed;
}

std::optional<std::string> unseal(std::string_view sealed, std::string_view password) {
  if (sealed.size() < kHeaderSize + kTagSize) return std::nullopt;
  if (sealed.substr(0, sizeof kMark) != std::string_view(kMark, sizeof kMark)) return std::nullopt;
  if (static_cast<unsigned char>(sealed[4]) != kVersion) return std::nullopt;
  const int work = static_cast<unsigned char>(sealed[5]);
  if (work > kMaxSealWork) return std::nullopt;

  const Keys keys = derive_keys(password, sealed.substr(kHeaderSize - kSaltSize, kSaltSize), work);
  const std::string_view body = sealed.substr(0, sealed.size() - kTagSize);
  const platform::Sha256Digest tag = platform::hmac_sha256(keys.check, body);
  // Every byte is compared, so the time taken does not tell where the tags differ.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < kTagSize; ++i) {
    difference |=
        static_cast<unsigned char>(tag[i] ^ static_cast<unsigned char>(sealed[body.size() + i]));
  }
  if (difference != 0) return std::nullopt;

  std::string plain(body.substr(kHeaderSize));
  apply_keystream(keys.cipher, plain.data(), plain.size());
  return plain;
}

}  // namespace list
