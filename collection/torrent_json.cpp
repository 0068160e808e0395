#include "collection/torrent_json.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace collection {
namespace {

using Json = nlohmann::json;

// Writes JSON values at the end of a text. The objects' shape (their constant keys,
// brackets, numbers) is written directly; every string value goes through nlohmann-json's
// serializer, which escapes it and writes U+FFFD for bytes that are not UTF-8. One string
// value is reused for all of them, so a file list costs no allocation per entry: a tree of
// JSON values for each torrent cost more than hashing its info dictionary.
class JsonWriter {
 public:
  // Whether the text stands in JSON as it is: well-formed UTF-8 (no overlong forms, no
  // surrogates, nothing past U+10FFFF) without control characters, quotes or backslashes.
  // The serializer would write such a text unchanged.
  static bool plain(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    while (p != end) {
      // Eight ASCII bytes at a time: a byte below 0x20, a quote or a backslash shows as a
      // byte whose subtraction borrows.
      if (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & kHighs) == 0) {
          const std::uint64_t quote = word ^ (kOnes * '"'), backslash = word ^ (kOnes * '\\');
          if ((((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) |
               ((backslash - kOnes) & ~backslash)) &
              kHighs) {
            return false;
          }
          p += 8;
          continue;
        }
      }
      const unsigned char b = *p;
      if (b < 0x80) {
        if (b < 0x20 || b == '"' || b == '\\') return false;
        ++p;
        continue;
      }
      std::size_t n;
      unsigned char low = 0x80, high = 0xBF;
      if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
      } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
      } else {
        return false;
      }
      if (static_cast<std::size_t>(end - p) < n) return false;
      for (std::size_t k = 1; k < n; ++k) {
        if (p[k] < low || p[k] > high) return false;
        low = 0x80, high = 0xBF;
      }
      p += n;
    }
    return true;
  }

  explicit JsonWriter(std::string& out)
      : out_(out),
        scratch_(std::string()),
        serializer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                    Json::error_handler_t::replace) {}

  void string(std::string_view text) {
    // Most texts (hashes, addresses, file names) stand in JSON as they are; anything else is
    // the serializer's to escape and check.
    if (plain(text)) {
      out_ += '"';
      out_ += text;
      out_ += '"';
      return;
    }
    scratch_.get_ref<std::string&>().assign(text);
    serializer_.dump(scratch_, /*pretty_print=*/false, /*ensure_ascii=*/false, 0);
  }

  // An empty text stands for a value that is absent.
  void string_or_null(std::string_view text) {
    if (text.empty()) {
      out_ += "null";
    } else {
      string(text);
    }
  }

  void strings(const std::vector<std::string>& texts) {
    out_ += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i != 0) out_ += ',';
      string(texts[i]);
    }
    out_ += ']';
  }

  template <typename Integer>
  void number(Integer value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
  }

 private:
  std::string& out_;
  Json scratch_;
  nlohmann::detail::serializer<Json> serializer_;
};

// Days since 1970-01-01 to a Gregorian date (the proleptic calendar, any sign).
void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto day_of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted_month = (5 * day_of_year + 2) / 153;
  day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
}

void append_digits(std::string& out, std::int64_t value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

}  // namespace

std::string iso8601_utc(std::int64_t seconds) {
  constexpr std::int64_t kDay = 86400;
  // Beyond these the year has more than four digits (or the days would overflow).
  constexpr std::int64_t kFirst = -62167219200;  // 0000-01-01T00:00:00Z
  constexpr std::int64_t kLast = 253402300799;   // 9999-12-31T23:59:59Z
  if (seconds < kFirst || seconds > kLast) return {};
  std::int64_t days = seconds / kDay;
  std::int64_t rest = seconds % kDay;
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  civil_from_days(days, year, month, day);
  std::string out;
  out.reserve(20);
  append_digits(out, year, 4);
  out += '-';
  append_digits(out, month, 2);
  out += '-';
  append_digits(out, day, 2);
  out += 'T';
  append_digits(out, rest / 3600, 2);
  out += ':';
  append_digits(out, rest / 60 % 60, 2);
  out += ':';
  append_digits(out, rest % 60, 2);
  out += 'Z';
  return out;
}

void append_torrent_json(std::string& out, std::string_view path, metadata::InfoStatus status,
                         const metadata::TorrentInfo& info) {
  JsonWriter json(out);
  out += "{\"path\":";
  json.string(path);
  switch (status) {
    case metadata::InfoStatus::kOk: out += ",\"status\":\"ok\""; break;
    case metadata::InfoStatus::kMissing: out += ",\"status\":\"missing\""; break;
    case metadata::InfoStatus::kInvalid: out += ",\"status\":\"invalid\""; break;
  }
  if (status == metadata::InfoStatus::kOk) {
    out += ",\"name\":";
    json.string(info.name);
    out += ",\"version\":";
    json.string(info.version);
    out += ",\"infohash_v1\":";
    json.string_or_null(info.infohash_v1);
    out += ",\"infohash_v2\":";
    json.string_or_null(info.infohash_v2);
    out += ",\"magnet\":";
    json.string(metadata::magnet_link(info));
    out += ",\"piece_length\":";
    json.number(info.piece_length);
    out += ",\"total_size\":";
    json.number(info.total_size);
    out += ",\"files\":[";
    for (std::size_t i = 0; i < info.files.size(); ++i) {
      out += i == 0 ? "{\"path\":" : ",{\"path\":";
      json.string(info.files[i].path);
      out += ",\"size\":";
      json.number(info.files[i].size);
      out += '}';
    }
    out += "],\"trackers\":";
    json.strings(info.trackers);
    out += ",\"web_seeds\":";
    json.strings(info.web_seeds);
    out += info.is_private ? ",\"private\":true" : ",\"private\":false";
    out += ",\"creation_date\":";
    json.string_or_null(info.creation_date ? iso8601_utc(*info.creation_date) : std::string());
    out += ",\"created_by\":";
    json.string(info.created_by);
    out += ",\"comment\":";
    json.string(info.comment);
    out += ",\"encoding\":";
    json.string(info.encoding);
    out += ",\"publisher\":";
    json.string(info.publisher);
    out += ",\"text_encoding\":";
    json.string(info.text_encoding);
  }
  out += "}\n";
}

void append_duplicate_json(std::string& out, const DuplicateGroup& group) {
  JsonWriter json(out);
  out += "{\"infohash\":";
  json.string(group.infohash);
  out += ",\"name\":";
  json.string(group.name);
  out += ",\"paths\":";
  json.strings(group.paths);
  out += "}\n";
}

}  // namespace collection
