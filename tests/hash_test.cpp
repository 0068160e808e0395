/*
 * Checks the hashing functions in platform/hash.h against known digests, tags and derived keys by
 * comparing lowercase hex text. SHA-1, SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256 are tested
 * through their one-call forms. The last test drives the incremental Sha256Hash object through
 * update and finish, and checks that each finish closes one message and leaves the object ready
 * for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/hash.h"

namespace {

// pbkdf2_hmac_sha256 returns its key as bytes in a std::string, so this helper hands to_hex a
// pointer and a length instead of a digest value.
std::string hex(const std::string& bytes) {
  return platform::to_hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The 56-byte message is too long to share a block with its padding, because 56 + 1 marker byte +
// 8 length bytes = 65 > 64, so it spans two blocks. The million-byte message fills 1000000 / 64 =
// 15625 whole blocks before the padding block.
TEST(Sha1, KnownDigests) {
  struct Case {
    std::string message;
    std::string_view digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  // The size in the failure message tells the cases apart without printing a million-byte message.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::to_hex(platform::sha1(c.message)), c.digest)
        << c.message.size() << " bytes";
  }
}

// The published test messages, and messages whose padding ends just before, on and after a
// block boundary.
TEST(Sha256, KnownDigests) {
  // Padding adds at least 9 bytes. With 55 bytes, 55 + 9 = 64 fills exactly one block. With 56
  // bytes, 65 spills into a second block. With 64 bytes, one full data block is followed by a
  // block of padding alone. The 112-byte message also needs two blocks.
  struct Case {
    std::string message;
    std::string_view digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::to_hex(platform::sha256(c.message)), c.digest)
        << c.message.size() << " bytes";
  }
}

// The published HMAC-SHA-256 cases with full-length output, keys longer than a block
// included.
TEST(HmacSha256, KnownTags) {
  // The keys of 20, 4 and 25 bytes are shorter than the 64-byte block and are padded with zeros.
  // The 131-byte keys are longer, so HMAC hashes them to 32 bytes before use.
  struct Case {
    std::string key, message;
    std::string_view tag;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
       "\x17\x18\x19",
       std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The "
       "key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::to_hex(platform::hmac_sha256(c.key, c.message)), c.tag);
}

// Published key-derivation results: one round over two output blocks, and many rounds with
// an output that ends inside its second block.
TEST(Pbkdf2Sha256, KnownKeys) {
  // A 64-byte output is two 32-byte SHA-256 blocks, each derived with its own block counter.
  EXPECT_EQ(hex(platform::pbkdf2_hmac_sha256("passwd", "salt", 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  EXPECT_EQ(hex(platform::pbkdf2_hmac_sha256("password", "salt", 4096, 32)),
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
  // A 40-byte output keeps all 32 bytes of the first block and only the first 8 of the second.
  EXPECT_EQ(hex(platform::pbkdf2_hmac_sha256("passwordPASSWORDpassword",
                                             "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40)),
            "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

// One digest object over many messages gives each message's own digest, whether a message
// arrives in one piece or several.
TEST(Sha256Hash, EachFinishEndsOneMessage) {
  // A finish with no update before it must give the digest of the empty message.
  platform::Sha256Hash hash;
  EXPECT_EQ(hash.finish(), platform::sha256(""));
  for (int round = 0; round < 3; ++round) {
    // Splitting "abc" across two updates must give the same digest as one piece, so bytes buffered
    // from the first update carry over to the second.
    hash.update("ab");
    hash.update("c");
    EXPECT_EQ(hash.finish(), platform::sha256("abc"));
    // Lengths 1000, 1001 and 1002 each leave 15 full blocks plus a 40, 41 or 42-byte tail. A state
    // left over from the previous finish would change every one of these digests.
    const std::string long_message(1000 + round, 'x');
    hash.update(long_message);
    EXPECT_EQ(hash.finish(), platform::sha256(long_message));
  }
}

}  // namespace
