#include "metadata/bdecode.h"

#include <limits>

namespace metadata {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view bencode_error_name(BencodeError error) {
  switch (error) {
    case BencodeError::kOk: return "ok";
    case BencodeError::kUnexpectedEnd: return "unexpected end";
    case BencodeError::kExpectedValue: return "expected a value";
    case BencodeError::kExpectedColon: return "expected a colon";
    case BencodeError::kBadInteger: return "bad integer";
    case BencodeError::kKeyNotString: return "key is not a string";
    case BencodeError::kMissingValue: return "key without a value";
    case BencodeError::kLengthBeyondEnd: return "length beyond the end";
    case BencodeError::kDepthLimit: return "nested too deep";
    case BencodeError::kTokenLimit: return "too many items";
    case BencodeError::kBufferTooLarge: return "buffer too large";
  }
  return "unknown";
}

bool BencodeDocument::fail(BencodeError error, std::size_t position) {
  tokens_.clear();
  open_.clear();
  error_ = error;
  error_position_ = position;
  root_end_ = 0;
  return false;
}

// One pass, no recursion: the containers still open are kept on a stack bounded by the
// depth limit. Each token's `next` is set when the item ends: at once for strings and
// integers, at the container's "e" for lists and dictionaries (which then also get an end
// token). A sentinel end token after the root marks where the root's bytes stop, so a
// string's content always ends where the token after it starts.
bool BencodeDocument::decode(std::string_view buffer, const BencodeLimits& limits) {
  buffer_ = buffer;
  tokens_.clear();
  open_.clear();
  error_ = BencodeError::kOk;
  error_position_ = 0;
  root_end_ = 0;
  if (buffer.size() >= std::numeric_limits<std::uint32_t>::max()) {
    return fail(BencodeError::kBufferTooLarge, 0);
  }
  const std::size_t size = buffer.size();
  const std::size_t max_tokens = limits.tokens;
  std::size_t pos = 0;

  auto add = [&](BencodeType type, std::size_t offset, std::uint32_t header) {
    BencodeToken token;
    token.offset = static_cast<std::uint32_t>(offset);
    token.next = static_cast<std::uint32_t>(tokens_.size() + 1);
    token.header = header;
    token.type = type;
    tokens_.push_back(token);
  };

  for (;;) {
    if (pos >= size) return fail(BencodeError::kUnexpectedEnd, pos);
    const char c = buffer[pos];
    const bool in_dict = !open_.empty() && tokens_[open_.back().token].type == BencodeType::kDict;
    if (c == 'e' && !open_.empty()) {
      if (in_dict && !open_.back().expect_key) return fail(BencodeError::kMissingValue, pos);
      if (tokens_.size() >= max_tokens) return fail(BencodeError::kTokenLimit, pos);
      add(BencodeType::kEnd, pos, 0);
      tokens_[open_.back().token].next = static_cast<std::uint32_t>(tokens_.size());
      open_.pop_back();
      ++pos;
    } else {
      if (in_dict && open_.back().expect_key && !is_digit(c)) {
        return fail(BencodeError::kKeyNotString, pos);
      }
      if (tokens_.size() >= max_tokens) return fail(BencodeError::kTokenLimit, pos);
      if (c == 'd' || c == 'l') {
        if (open_.size() >= static_cast<std::size_t>(limits.depth < 0 ? 0 : limits.depth)) {
          return fail(BencodeError::kDepthLimit, pos);
        }
        open_.push_back({static_cast<std::uint32_t>(tokens_.size()), c == 'd'});
        add(c == 'd' ? BencodeType::kDict : BencodeType::kList, pos, 0);
        ++pos;
        continue;  // the new container has no item yet
      }
      if (c == 'i') {
        std::size_t at = pos + 1;
        if (at < size && buffer[at] == '-') ++at;
        const std::size_t digits = at;
        while (at < size && is_digit(buffer[at])) ++at;
        if (at >= size) return fail(BencodeError::kUnexpectedEnd, at);
        if (at == digits || buffer[at] != 'e') return fail(BencodeError::kBadInteger, at);
        add(BencodeType::kInteger, pos, 0);
        pos = at + 1;
      } else if (is_digit(c)) {
        // The length is compared with what remains digit by digit, so it cannot overflow.
        std::size_t at = pos;
        std::uint64_t length = 0;
        while (at < size && is_digit(buffer[at])) {
          length = length * 10 + static_cast<std::uint64_t>(buffer[at] - '0');
          if (length > size) return fail(BencodeError::kLengthBeyondEnd, pos);
          ++at;
        }
        if (at >= size) return fail(BencodeError::kUnexpectedEnd, at);
        if (buffer[at] != ':') return fail(BencodeError::kExpectedColon, at);
        ++at;
        if (length > size - at) return fail(BencodeError::kLengthBeyondEnd, pos);
        add(BencodeType::kString, pos, static_cast<std::uint32_t>(at - pos));
        pos = at + static_cast<std::size_t>(length);
      } else {
        return fail(BencodeError::kExpectedValue, pos);
      }
    }
    // An item is complete: a dictionary now waits for the other half of an entry.
    if (open_.empty()) break;
    if (tokens_[open_.back().token].type == BencodeType::kDict) {
      open_.back().expect_key = !open_.back().expect_key;
    }
  }
  root_end_ = pos;
  add(BencodeType::kEnd, pos, 0);  // the sentinel; may pass the limit by this one
  return true;
}

BencodeNode BencodeDocument::root() const {
  if (tokens_.empty()) return {};
  return {this, 0};
}

const BencodeToken& BencodeNode::token() const { return document_->tokens_[index_]; }

BencodeType BencodeNode::type() const {
  if (document_ == nullptr) return BencodeType::kNone;
  return token().type;
}

std::string_view BencodeNode::bytes() const {
  if (!*this) return {};
  const BencodeToken& t = token();
  // A container's bytes end with its end token's "e"; any other item's where the token
  // after it starts.
  const std::size_t end = t.type == BencodeType::kDict || t.type == BencodeType::kList
                              ? document_->tokens_[t.next - 1].offset + 1
                              : document_->tokens_[index_ + 1].offset;
  return document_->buffer_.substr(t.offset, end - t.offset);
}

std::string_view BencodeNode::string() const {
  if (!is_string()) return {};
  return bytes().substr(token().header);
}

std::optional<std::int64_t> BencodeNode::integer() const {
  if (!is_integer()) return std::nullopt;
  std::string_view digits = bytes();
  digits = digits.substr(1, digits.size() - 2);  // within "i" and "e"
  const bool negative = digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
  const std::uint64_t limit = negative ? kMaxPositive + 1 : kMaxPositive;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (!negative) return static_cast<std::int64_t>(value);
  return value == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                   : -static_cast<std::int64_t>(value);
}

std::size_t BencodeNode::size() const {
  std::size_t count = 0;
  for (BencodeNode item = first(); item; item = item.next()) ++count;
  return is_dict() ? count / 2 : count;
}

BencodeNode BencodeNode::first() const {
  if (!is_dict() && !is_list()) return {};
  BencodeNode item(document_, index_ + 1);
  return item.token().type == BencodeType::kEnd ? BencodeNode() : item;
}

BencodeNode BencodeNode::next() const {
  if (!*this || token().type == BencodeType::kEnd || index_ == 0) return {};
  BencodeNode item(document_, token().next);
  return item.token().type == BencodeType::kEnd ? BencodeNode() : item;
}

// Straight over the tokens: every key is a string, whose content ends where its value's
// token starts, and every key has a value.
BencodeNode BencodeNode::find(std::string_view key) const {
  if (!is_dict()) return {};
  const BencodeToken* tokens = document_->tokens_.data();
  const char* buffer = document_->buffer_.data();
  std::uint32_t k = index_ + 1;
  while (tokens[k].type != BencodeType::kEnd) {
    const std::uint32_t start = tokens[k].offset + tokens[k].header;
    const std::uint32_t value = k + 1;
    if (tokens[value].offset - start == key.size() &&
        std::string_view(buffer + start, key.size()) == key) {
      return {document_, value};
    }
    k = tokens[value].next;
  }
  return {};
}

BencodeNode BencodeNode::find_dict(std::string_view key) const {
  const BencodeNode value = find(key);
  return value.is_dict() ? value : BencodeNode();
}

BencodeNode BencodeNode::find_list(std::string_view key) const {
  const BencodeNode value = find(key);
  return value.is_list() ? value : BencodeNode();
}

std::optional<std::string_view> BencodeNode::find_string(std::string_view key) const {
  const BencodeNode value = find(key);
  if (!value.is_string()) return std::nullopt;
  return value.string();
}

std::optional<std::int64_t> BencodeNode::find_integer(std::string_view key) const {
  return find(key).integer();
}

}  // namespace metadata
