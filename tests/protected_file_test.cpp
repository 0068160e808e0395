#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "list/protected_file.h"

namespace {

std::string unhex(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  }
  return out;
}

// A password of the length the program uses.
constexpr std::string_view kPassword = "Qm7#tR2vX9kLp4Wz8NcB1yHs6DfGj";

TEST(Seal, GivesBackExactlyTheBytesSealed) {
  std::string large;
  for (std::size_t i = 0; i < 300000; ++i) large += static_cast<char>((i * 7919) >> 3);
  const std::string cases[] = {
      "",
      std::string("a*-*b=-=\0", 9),
      "\xD6\xD0\xCE\xC4*-*C:\\\xCF\xC2\xD4\xD8\\*-*1.1KB=-=",
      std::string(31, 'x'),  // around the keystream's 32-byte blocks
      std::string(33, 'x'),
      large,
  };
  for (const std::string& plain : cases) {
    const std::string sealed = list::seal(plain, kPassword);
    EXPECT_EQ(list::unseal(sealed, kPassword), plain) << plain.size() << " bytes";
  }
}

// A file sealed by an earlier build (work 3, a fixed salt, three keystream blocks), made
// apart from the program from the layout alone: files written before must keep opening.
TEST(Unseal, OpensAFileSealedByAnEarlierBuild) {
  const std::string sealed = unhex(
      "4d42544c0103a0a1a2a3a4a5a6a7a8a9aaabacadaeaf3660109bfbb23f3dcf891cdbcac9c739037df6df6bd17191"
      "25ff"
      "d0f4dfd59f301ff65ddf782c91b179ce3a73eb93c0954b3b17c58cecb645734c0782248705dbeca7e27e43ef49e2"
      "3a76"
      "e7c87bb2d3b298e82fac4e6d9fa343211d421e3b7345fa953e1370d2a8a2c6d19331952ec1f9f99760279470");
  EXPECT_EQ(list::unseal(sealed, kPassword),
            "C:\\torrents\\\xD6\xD0\xCE\xC4.torrent*-*1.1KB*-*some text long enough for three "
            "keystream blocks=-=");
}

TEST(Seal, HidesTheContentAndUsesAFreshSaltEachTime) {
  const std::string plain = "C:\\torrents\\some-long-recognisable-name.torrent=-=";
  const std::string first = list::seal(plain, kPassword);
  const std::string second = list::seal(plain, kPassword);
  EXPECT_EQ(first.find("recognisable"), std::string::npos);
  EXPECT_NE(first, second);
  // The ciphertext sits just before the 32-byte tag; a keystream used twice would repeat it.
  const std::size_t at = first.size() - 32 - plain.size();
  EXPECT_NE(first.substr(at, plain.size()), second.substr(at, plain.size()));
}

// The cheapest work keeps this to a few hundred derivations; every byte of the sealed file,
// the work byte included, is under the check.
TEST(Unseal, DetectsEveryBitFlipAndEveryCut) {
  const std::string sealed = list::seal("a*-*b=-=", kPassword, 0);
  ASSERT_EQ(list::unseal(sealed, kPassword), "a*-*b=-=");
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = sealed;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      EXPECT_EQ(list::unseal(damaged, kPassword), std::nullopt) << "byte " << i << " bit " << bit;
    }
  }
  for (std::size_t size = 0; size < sealed.size(); ++size) {
    EXPECT_EQ(list::unseal(sealed.substr(0, size), kPassword), std::nullopt) << size;
  }
  EXPECT_EQ(list::unseal(sealed + '\0', kPassword), std::nullopt);
}

TEST(Unseal, RefusesOtherPasswordsAndOtherFiles) {
  const std::string sealed = list::seal("a*-*b=-=", kPassword);
  std::string last_changed(kPassword);
  last_changed.back() = 'k';
  const std::string passwords[] = {"", std::string(kPassword.substr(0, 28)), last_changed,
                                   std::string(kPassword) + "x"};
  for (const std::string& password : passwords) {
    EXPECT_EQ(list::unseal(sealed, password), std::nullopt) << password;
  }
  // Unprotected content, long enough to pass for a sealed file by its size.
  EXPECT_EQ(list::unseal(std::string(60, 'a') + "*-*b=-=", kPassword), std::nullopt);
}

}  // namespace
