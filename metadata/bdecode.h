// The structural reader: one forward pass over bencoded bytes into a flat array of tokens
// that point into the caller's buffer (no tree of allocations, no copies of the texts).
// Every declared length is checked against the bytes that remain, nesting and the number
// of tokens are bounded, and a failure says what went wrong and at which byte.
//
// Lenient where real torrents are: a dictionary's keys need not be sorted, and a key given
// twice is read as its first occurrence (lookups scan in file order and stop at the first
// match). Integers with leading zeros and "-0" decode and read by their value; the bytes
// stay as they stand, so a digest over an item is not affected. Bytes after the root item
// are left alone (`root_end` tells where it ended).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace metadata {

enum class BencodeType : std::uint8_t { kNone, kDict, kList, kString, kInteger, kEnd };

enum class BencodeError : std::uint8_t {
  kOk,
  kUnexpectedEnd,    // the bytes end inside an item
  kExpectedValue,    // a byte that starts no item
  kExpectedColon,    // a string's length not followed by ":"
  kBadInteger,       // "i" not followed by an optional "-", digits and "e"
  kKeyNotString,     // a dictionary key that is not a string
  kMissingValue,     // a dictionary that ends after a key
  kLengthBeyondEnd,  // a string's declared length runs past the bytes that remain
  kDepthLimit,       // lists and dictionaries nested deeper than the limit
  kTokenLimit,       // more items than the limit
  kBufferTooLarge,   // the buffer is beyond what the tokens can address (4 GB)
};

// A short English name of the error, for messages and tests.
std::string_view bencode_error_name(BencodeError error);

struct BencodeLimits {
  int depth = 100;                 // lists and dictionaries inside one another
  std::size_t tokens = 2'000'000;  // items, each list and dictionary counting twice
};

struct BencodeToken {
  std::uint32_t offset = 0;  // where the item starts in the buffer
  std::uint32_t next = 0;    // index of the token after this item and all it holds
  std::uint32_t header = 0;  // a string's "length:" bytes before its content
  BencodeType type = BencodeType::kNone;
};

class BencodeDocument;

// A view of one decoded item; valid while its document and the buffer live. A null node
// (type kNone) stands for "not there" and answers every question with nothing.
class BencodeNode {
 public:
  BencodeNode() = default;

  BencodeType type() const;
  explicit operator bool() const { return type() != BencodeType::kNone; }
  bool is_dict() const { return type() == BencodeType::kDict; }
  bool is_list() const { return type() == BencodeType::kList; }
  bool is_string() const { return type() == BencodeType::kString; }
  bool is_integer() const { return type() == BencodeType::kInteger; }

  // The item's bytes exactly as they stand in the buffer.
  std::string_view bytes() const;
  // A string's content; empty for anything else.
  std::string_view string() const;
  // An integer's value; nothing for anything else or a value beyond 64 bits.
  std::optional<std::int64_t> integer() const;

  // Elements of a list, entries of a dictionary (counted by walking them).
  std::size_t size() const;
  // The first element of a list, or the first key of a dictionary; null when empty.
  BencodeNode first() const;
  // The item after this one in its list or dictionary (after a key: its value); null at the
  // end of the container.
  BencodeNode next() const;

  // The value of the first entry with this key; null when there is none or this is no
  // dictionary.
  BencodeNode find(std::string_view key) const;
  // The same, only when the value has the given type.
  BencodeNode find_dict(std::string_view key) const;
  BencodeNode find_list(std::string_view key) const;
  std::optional<std::string_view> find_string(std::string_view key) const;
  std::optional<std::int64_t> find_integer(std::string_view key) const;

 private:
  friend class BencodeDocument;
  BencodeNode(const BencodeDocument* document, std::uint32_t index)
      : document_(document), index_(index) {}
  const BencodeToken& token() const;

  const BencodeDocument* document_ = nullptr;
  std::uint32_t index_ = 0;
};

class BencodeDocument {
 public:
  // Decodes the item at the start of `buffer`, which must outlive the document and every
  // node taken from it. On failure the root is null and error()/error_position() tell why.
  // The document's room is kept for the next decode.
  bool decode(std::string_view buffer, const BencodeLimits& limits = {});

  BencodeNode root() const;
  BencodeError error() const { return error_; }
  std::size_t error_position() const { return error_position_; }
  std::size_t root_end() const { return root_end_; }  // bytes the root item took
  std::size_t token_count() const { return tokens_.size(); }

 private:
  friend class BencodeNode;
  bool fail(BencodeError error, std::size_t position);

  std::string_view buffer_;
  std::vector<BencodeToken> tokens_;
  struct Open {
    std::uint32_t token;  // the container's own token
    bool expect_key;      // a dictionary between entries
  };
  std::vector<Open> open_;  // containers not closed yet, innermost last
  BencodeError error_ = BencodeError::kOk;
  std::size_t error_position_ = 0;
  std::size_t root_end_ = 0;
};

}  // namespace metadata
