#include "collection/torrent_json.h"

#include <nlohmann/json.hpp>

namespace collection {
namespace {

using Json = nlohmann::ordered_json;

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
  Json object;
  object["path"] = path;
  switch (status) {
    case metadata::InfoStatus::kOk: object["status"] = "ok"; break;
    case metadata::InfoStatus::kMissing: object["status"] = "missing"; break;
    case metadata::InfoStatus::kInvalid: object["status"] = "invalid"; break;
  }
  if (status == metadata::InfoStatus::kOk) {
    const auto hash_or_null = [](const std::string& hash) {
      return hash.empty() ? Json(nullptr) : Json(hash);
    };
    object["name"] = info.name;
    object["version"] = info.version;
    object["infohash_v1"] = hash_or_null(info.infohash_v1);
    object["infohash_v2"] = hash_or_null(info.infohash_v2);
    object["magnet"] = metadata::magnet_link(info);
    object["piece_length"] = info.piece_length;
    object["total_size"] = info.total_size;
    Json files = Json::array();
    files.get_ref<Json::array_t&>().reserve(info.files.size());
    for (const metadata::TorrentFile& file : info.files) {
      files.push_back(Json{{"path", file.path}, {"size", file.size}});
    }
    object["files"] = std::move(files);
    object["trackers"] = info.trackers;
    object["web_seeds"] = info.web_seeds;
    object["private"] = info.is_private;
    const std::string date = info.creation_date ? iso8601_utc(*info.creation_date) : std::string();
    object["creation_date"] = date.empty() ? Json(nullptr) : Json(date);
    object["created_by"] = info.created_by;
    object["comment"] = info.comment;
    object["encoding"] = info.encoding;
    object["publisher"] = info.publisher;
    object["text_encoding"] = info.text_encoding;
  }
  out += object.dump(-1, ' ', false, Json::error_handler_t::replace);
  out += '\n';
}

void append_duplicate_json(std::string& out, const DuplicateGroup& group) {
  Json object;
  object["infohash"] = group.infohash;
  object["name"] = group.name;
  object["paths"] = group.paths;
  out += object.dump(-1, ' ', false, Json::error_handler_t::replace);
  out += '\n';
}

}  // namespace collection
