#include "metadata/bdecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using metadata::BencodeDocument;
using metadata::BencodeError;
using metadata::BencodeLimits;
using metadata::BencodeNode;

// A small torrent with every kind of item, a nested info dictionary and a binary string.
const std::string kTorrent =
    "d8:announce14:http://t/a/"
    "ann4:infod5:filesld6:lengthi3e4:pathl1:a5:b.txteed6:lengthi0e4:pathl1:"
    "ceee4:name4:root12:piece lengthi16384e6:pieces20:" +
    std::string(20, '\xAB') + "7:privatei1eee";

TEST(Bdecode, ReadsTheStructureInPlace) {
  BencodeDocument document;
  ASSERT_TRUE(document.decode(kTorrent));
  EXPECT_EQ(document.root_end(), kTorrent.size());
  const BencodeNode root = document.root();
  ASSERT_TRUE(root.is_dict());
  EXPECT_EQ(root.find_string("announce"), "http://t/a/ann");
  const BencodeNode info = root.find_dict("info");
  ASSERT_TRUE(info);
  // The info dictionary's bytes are the very bytes of the buffer, from "d" to its "e".
  const std::size_t at = kTorrent.find("4:infod") + 6;
  EXPECT_EQ(info.bytes().data(), kTorrent.data() + at);
  EXPECT_EQ(info.bytes(), std::string_view(kTorrent).substr(at, kTorrent.size() - 1 - at));
  EXPECT_EQ(info.find_integer("piece length"), 16384);
  EXPECT_EQ(info.find_string("pieces"), std::string(20, '\xAB'));
  EXPECT_EQ(info.find_integer("private"), 1);
  EXPECT_EQ(info.size(), 5u);

  const BencodeNode files = info.find_list("files");
  ASSERT_EQ(files.size(), 2u);
  std::string seen;
  for (BencodeNode file = files.first(); file; file = file.next()) {
    seen += std::to_string(*file.find_integer("length"));
    for (BencodeNode part = file.find_list("path").first(); part; part = part.next()) {
      seen += "/" + std::string(part.string());
    }
    seen += ";";
  }
  EXPECT_EQ(seen, "3/a/b.txt;0/c;");

  // Wrong types and missing keys answer with nothing, never with another item.
  EXPECT_FALSE(root.find("nothing"));
  EXPECT_FALSE(root.find_dict("announce"));
  EXPECT_FALSE(root.find_integer("announce"));
  EXPECT_FALSE(info.find_string("files"));
  EXPECT_FALSE(files.find("length"));
  EXPECT_FALSE(BencodeNode().find("info").find("name").first().next());
  EXPECT_EQ(root.find("announce").integer(), std::nullopt);
}

// Every cut of a valid torrent fails where the bytes run out, never reads past them.
TEST(Bdecode, EveryTruncationFails) {
  BencodeDocument document;
  for (std::size_t size = 0; size < kTorrent.size(); ++size) {
    const std::string cut = kTorrent.substr(0, size);
    EXPECT_FALSE(document.decode(cut)) << size;
    EXPECT_TRUE(document.error() == BencodeError::kUnexpectedEnd ||
                document.error() == BencodeError::kLengthBeyondEnd)
        << size << ": " << metadata::bencode_error_name(document.error());
    EXPECT_LE(document.error_position(), size);
    EXPECT_FALSE(document.root());
  }
}

TEST(Bdecode, RefusesHostileInputWithTheErrorAndItsPosition) {
  struct Case {
    std::string label, input;
    BencodeError error;
    std::size_t position;
    BencodeLimits limits = {};
  } cases[] = {
      {"empty", "", BencodeError::kUnexpectedEnd, 0},
      {"no item", "x", BencodeError::kExpectedValue, 0},
      {"stray end", "e", BencodeError::kExpectedValue, 0},
      {"length past the end", "5:abc", BencodeError::kLengthBeyondEnd, 0},
      {"length of 2^32", "4294967296:abc", BencodeError::kLengthBeyondEnd, 0},
      {"length past 64 bits", "99999999999999999999999999:a", BencodeError::kLengthBeyondEnd, 0},
      {"length inside a list", "l3:ab1:ce", BencodeError::kExpectedValue, 6},
      {"absurd length in a list", "l1:a999999:be", BencodeError::kLengthBeyondEnd, 4},
      {"length without colon", "3abc", BencodeError::kExpectedColon, 1},
      {"integer without end", "i12", BencodeError::kUnexpectedEnd, 3},
      {"integer without digits", "ie", BencodeError::kBadInteger, 1},
      {"minus alone", "i-e", BencodeError::kBadInteger, 2},
      {"two minus signs", "i--1e", BencodeError::kBadInteger, 2},
      {"letter in integer", "i1x2e", BencodeError::kBadInteger, 2},
      {"plus sign", "i+1e", BencodeError::kBadInteger, 1},
      {"integer key", "di1ei2ee", BencodeError::kKeyNotString, 1},
      {"list key", "dle1:ae", BencodeError::kKeyNotString, 1},
      {"key without value", "d1:ae", BencodeError::kMissingValue, 4},
      {"open dictionary", "d1:a", BencodeError::kUnexpectedEnd, 4},
      {"open list", "l1:a", BencodeError::kUnexpectedEnd, 4},
      {"deep nesting", std::string(101, 'l') + std::string(101, 'e'), BencodeError::kDepthLimit,
       100},
      {"deep nesting, lower limit", "llleee", BencodeError::kDepthLimit, 2, {2, 100}},
      {"deep dictionaries", std::string(5000, 'd'), BencodeError::kKeyNotString, 1},
      {"too many items", "li1ei2ei3ee", BencodeError::kTokenLimit, 10, {100, 4}},
      {"too many items, early", "li1ei2ei3ee", BencodeError::kTokenLimit, 4, {100, 2}},
  };
  BencodeDocument document;
  for (const Case& c : cases) {
    EXPECT_FALSE(document.decode(c.input, c.limits)) << c.label;
    EXPECT_EQ(metadata::bencode_error_name(document.error()), metadata::bencode_error_name(c.error))
        << c.label;
    EXPECT_EQ(document.error_position(), c.position) << c.label;
  }
  // At the limits, not beyond them, decoding succeeds.
  EXPECT_TRUE(document.decode(std::string(100, 'l') + std::string(100, 'e')));
  EXPECT_TRUE(document.decode("llleee", {3, 100}));
  EXPECT_TRUE(document.decode("li1ei2ei3ee", {100, 5}));
}

// A key given twice reads as its first occurrence; unsorted keys are found all the same.
TEST(Bdecode, DuplicateKeysReadFirstAndUnsortedKeysAreFound) {
  BencodeDocument document;
  ASSERT_TRUE(document.decode("d4:name5:first1:bi2e4:name6:second1:ai1ee"));
  const BencodeNode root = document.root();
  EXPECT_EQ(root.find_string("name"), "first");
  EXPECT_EQ(root.find_integer("a"), 1);
  EXPECT_EQ(root.find_integer("b"), 2);
  EXPECT_EQ(root.size(), 4u);
  // A later key of another type does not stand in for the first.
  ASSERT_TRUE(document.decode("d1:ai1e1:a1:xe"));
  EXPECT_EQ(document.root().find_string("a"), std::nullopt);
  EXPECT_EQ(document.root().find_integer("a"), 1);
}

TEST(Bdecode, ReadsIntegersWithinSixtyFourBits) {
  struct Case {
    std::string input;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"i0e", 0},
      {"i-0e", 0},  // not canonical, read by value
      {"i007e", 7},
      {"i-42e", -42},
      {"i9223372036854775807e", INT64_MAX},
      {"i-9223372036854775808e", INT64_MIN},
      {"i9223372036854775808e", std::nullopt},
      {"i-9223372036854775809e", std::nullopt},
      {"i18446744073709551626e", std::nullopt},  // 2^64 + 10: wraps to 10 without the check
      {"i99999999999999999999999999999e", std::nullopt},
  };
  BencodeDocument document;
  for (const Case& c : cases) {
    ASSERT_TRUE(document.decode(c.input)) << c.input;
    EXPECT_EQ(document.root().integer(), c.value) << c.input;
  }
}

// The root's end is where reading stopped; what follows it is not read.
TEST(Bdecode, StopsAfterTheRootItem) {
  BencodeDocument document;
  ASSERT_TRUE(document.decode("d1:a0:e\r\ngarbage"));
  EXPECT_EQ(document.root_end(), 7u);
  EXPECT_EQ(document.root().bytes(), "d1:a0:e");
  EXPECT_EQ(document.root().find_string("a"), "");
  // A document is reused: a failure leaves no root behind, and a later decode works.
  EXPECT_FALSE(document.decode("d1:a"));
  EXPECT_FALSE(document.root());
  ASSERT_TRUE(document.decode("le"));
  EXPECT_TRUE(document.root().is_list());
  EXPECT_FALSE(document.root().first());
  EXPECT_EQ(document.root().size(), 0u);
}

}  // namespace
