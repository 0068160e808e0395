#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "collection/duplicates.h"
#include "collection/rename_rules.h"
#include "collection/torrent_json.h"
#include "metadata/torrent_info.h"
#include "platform/codepage.h"
#include "test_files.h"

namespace {

using collection::torrent_file_name;

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Whether the text is well-formed UTF-8 (what Windows can turn into a UTF-16 name).
bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && lead < 0xC2) return false;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

TEST(TorrentFileName, MadeValidOnWindowsAndPosix) {
  const struct {
    const char* label;
    std::string name;
    std::string expected;
  } cases[] = {
      {"plain", "Ubuntu 22.04", "Ubuntu 22.04.torrent"},
      {"Chinese", "测试影片", "测试影片.torrent"},
      {"forbidden characters", R"(a\b/c:d*e?f"g<h>i|j)", "a_b_c_d_e_f_g_h_i_j.torrent"},
      {"control characters", std::string("a\tb\nc\x01") + '\0' + "d\x7F", "a_b_c__d_.torrent"},
      {"C1 control",
       "a\xC2\x85"
       "b",
       "a_b.torrent"},
      {"bytes that are not UTF-8",
       "a\xFF\xC0\xAF"
       "b\xE6\xB5",
       "a___b__.torrent"},
      {"surrogate in UTF-8", "x\xED\xA0\x80y", "x___y.torrent"},
      {"trailing dots and spaces", "name. . ", "name.torrent"},
      {"leading ones stay", " .name", " .name.torrent"},
      {"nothing left", " ...", "_.torrent"},
      {"empty", "", "_.torrent"},
      {"dots only", "..", "_.torrent"},
      {"device", "CON", "CON_.torrent"},
      {"device in lower case", "nul", "nul_.torrent"},
      {"device before an extension", "Aux.txt", "Aux_.txt.torrent"},
      {"device before spaces and an extension", "PRN .tar.gz", "PRN_ .tar.gz.torrent"},
      {"numbered device", "com1", "com1_.torrent"},
      {"numbered device with zero", "LPT0.log", "LPT0_.log.torrent"},
      {"superscript device", "COM\xC2\xB9", "COM\xC2\xB9_.torrent"},
      {"console device", "conout$", "conout$_.torrent"},
      {"device left after trimming", "LPT9. ", "LPT9_.torrent"},
      {"not a device", "CONSOLE", "CONSOLE.torrent"},
      {"not a device either", "COM10", "COM10.torrent"},
      {"device later in the name", "my CON", "my CON.torrent"},
  };
  for (const auto& c : cases) EXPECT_EQ(torrent_file_name(c.name), c.expected) << c.label;
}

TEST(TorrentFileName, NumberedChoicesBeforeTheExtension) {
  EXPECT_EQ(torrent_file_name("film", 1), "film.torrent");
  EXPECT_EQ(torrent_file_name("film", 2), "film (2).torrent");
  EXPECT_EQ(torrent_file_name("film", 13), "film (13).torrent");
  EXPECT_EQ(torrent_file_name("CON", 2), "CON_ (2).torrent");
  EXPECT_EQ(torrent_file_name("a.", 3), "a (3).torrent");
}

// Long names are cut at a character so that the whole file name, number included, takes
// 255 bytes at most, and no cut leaves a dot or a space at the end.
TEST(TorrentFileName, CutToTheLimitAtCharacters) {
  const struct {
    const char* label;
    std::string name;
    unsigned number;
    std::string expected;
  } cases[] = {
      {"exactly fits", std::string(247, 'a'), 1, std::string(247, 'a') + ".torrent"},
      {"one over", std::string(248, 'a'), 1, std::string(247, 'a') + ".torrent"},
      {"with a number", std::string(300, 'a'), 12, std::string(242, 'a') + " (12).torrent"},
      // 82 three-byte characters are 246 bytes; the 83rd would end at byte 249.
      {"three-byte characters", repeat("片", 100), 1, repeat("片", 82) + ".torrent"},
      {"four-byte characters", repeat("\xF0\x9F\x8E\xAC", 70), 1,
       repeat("\xF0\x9F\x8E\xAC", 61) + ".torrent"},
      {"cut before spaces", std::string(240, 'a') + std::string(20, ' ') + "b", 1,
       std::string(240, 'a') + ".torrent"},
      {"cut leaves a device", "COM1" + std::string(300, ' ') + "x", 1, "COM1_.torrent"},
  };
  for (const auto& c : cases) {
    const std::string name = torrent_file_name(c.name, c.number);
    EXPECT_EQ(name, c.expected) << c.label;
    EXPECT_LE(name.size(), collection::kMaxFileNameBytes) << c.label;
  }
  // Whatever the bytes, the result is well-formed UTF-8 within the limit.
  std::string hostile;
  for (int i = 0; i < 600; ++i) hostile += static_cast<char>(i * 37 % 256);
  const std::string name = torrent_file_name(hostile, 9999);
  EXPECT_LE(name.size(), collection::kMaxFileNameBytes);
  EXPECT_TRUE(valid_utf8(name));
  EXPECT_EQ(name.find_first_of(std::string("\\/:*?\"<>|\0", 10)), std::string::npos);
}

// The window's rows are code page 936: a character it cannot hold becomes "_" before the
// command line's rules apply, and the length limit stays theirs.
TEST(TorrentFileName, HeldToCodePage936ForTheWindow) {
  const struct {
    const char* label;
    std::string name;
    unsigned number;
    std::string expected;  // UTF-8, compared in code page 936
  } cases[] = {
      {"Chinese kept", "测试影片.mkv", 1, "测试影片.mkv.torrent"},
      {"Latin letters code page 936 holds", "Café Ω", 1, "Café Ω.torrent"},
      {"Hangul", "한국어 Film", 1, "___ Film.torrent"},
      {"emoji", "\xF0\x9F\x8E\xAC电影", 1, "_电影.torrent"},
      {"Arabic between Chinese", "电影مرحبا片", 1, "电影_____片.torrent"},
      {"forbidden and device rules still apply", "CON", 1, "CON_.torrent"},
      {"only foreign characters", "한", 1, "_.torrent"},
      {"numbered", "电影:片", 2, "电影_片 (2).torrent"},
      {"not UTF-8", "a\xFF\xFE" "b", 1, "a__b.torrent"},
      // Cut by the command line's limit in UTF-8 bytes: 82 three-byte characters.
      {"long", repeat("片", 100), 1, repeat("片", 82) + ".torrent"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(collection::torrent_file_name_cp936(c.name, c.number),
              platform::utf8_to_cp936(c.expected))
        << c.label;
  }
}

// The choices are tried in order until one is taken; the file's own name ends the search
// before anything is tried.
TEST(RenameAfterTorrent, FirstFreeChoice) {
  const struct {
    const char* label;
    std::string old_name;
    std::vector<std::string> occupied;
    std::vector<std::string> refused;  // names whose taking fails for the file itself
    std::optional<std::string> expected;
    std::vector<std::string> tried;
  } cases[] = {
      {"free", "3f2a.torrent", {}, {}, "film.torrent", {"film.torrent"}},
      {"taken goes on", "3f2a.torrent", {"film.torrent", "film (2).torrent"}, {},
       "film (3).torrent", {"film.torrent", "film (2).torrent", "film (3).torrent"}},
      {"named right", "film.torrent", {}, {}, "", {}},
      {"named right as a later choice", "film (2).torrent", {"film.torrent"}, {}, "",
       {"film.torrent"}},
      {"failure ends it", "3f2a.torrent", {"film.torrent"}, {"film (2).torrent"}, std::nullopt,
       {"film.torrent", "film (2).torrent"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tried;
    const auto result = collection::rename_after_torrent(
        c.old_name,
        [](unsigned number) { return collection::torrent_file_name("film", number); },
        [&](const std::string& name) {
          tried.push_back(name);
          if (std::find(c.occupied.begin(), c.occupied.end(), name) != c.occupied.end())
            return collection::NameTaking::kOccupied;
          if (std::find(c.refused.begin(), c.refused.end(), name) != c.refused.end())
            return collection::NameTaking::kFailed;
          return collection::NameTaking::kTaken;
        });
    EXPECT_EQ(result, c.expected) << c.label;
    EXPECT_EQ(tried, c.tried) << c.label;
  }
  // Every choice taken: the file is reported, after the last one.
  unsigned tries = 0;
  EXPECT_EQ(collection::rename_after_torrent(
                "x.torrent", [](unsigned number) { return std::to_string(number); },
                [&](const std::string&) {
                  ++tries;
                  return collection::NameTaking::kOccupied;
                }),
            std::nullopt);
  EXPECT_EQ(tries, collection::kMaxRenameNumber);
}

TEST(FindDuplicates, GroupsBySharedInfoHash) {
  const std::string v1a(40, 'a'), v1b(40, 'b'), v2a(64, 'a'), v2c(64, 'c');
  const std::vector<collection::TorrentIdentity> torrents = {
      {"one/x.torrent", v1a, "", "X"},
      {"two/y.torrent", v1b, "", "Y"},
      {"hybrid.torrent", v1a, v2a, "X again"},  // a hybrid goes by its v1 hash
      {"v2.torrent", "", v2c, "V2"},
      {"one/x.torrent", v1a, "", "X"},  // the same path twice counts once
      {"v2 copy.torrent", "", v2c, "V2"},
      {"v2 of hybrid.torrent", "", v2a, "not the hybrid"},
      {"broken.torrent", "", "", "no hash"},
      {"also broken.torrent", "", "", "no hash"},
  };
  const std::vector<collection::DuplicateGroup> groups = collection::find_duplicates(torrents);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].infohash, v1a);
  EXPECT_EQ(groups[0].name, "X");
  EXPECT_EQ(groups[0].paths, (std::vector<std::string>{"one/x.torrent", "hybrid.torrent"}));
  EXPECT_EQ(groups[1].infohash, v2c);
  EXPECT_EQ(groups[1].paths, (std::vector<std::string>{"v2.torrent", "v2 copy.torrent"}));
  EXPECT_TRUE(collection::find_duplicates({torrents[0], torrents[1], torrents[4]}).empty());
}

// The files to remove so that each torrent stays in the first file that held it: a file
// named twice is one file, and its first mention decides.
TEST(LaterCopies, AllButTheFirstFileOfEachTorrent) {
  const std::string v1a(40, 'a'), v1b(40, 'b'), v2c(64, 'c');
  const struct {
    const char* label;
    std::vector<collection::TorrentIdentity> torrents;
    std::vector<std::string> expected;
  } cases[] = {
      {"none", {{"x", v1a, "", ""}, {"y", v1b, "", ""}}, {}},
      {"copies after the first",
       {{"x", v1a, "", ""}, {"y", v1b, "", ""}, {"z", v1a, "", ""}, {"w", v1a, "", ""}},
       {"z", "w"}},
      {"the first file named again is no copy", {{"x", v1a, "", ""}, {"x", v1a, "", ""}}, {}},
      {"a copy named again stays a copy",
       {{"x", v1a, "", ""}, {"z", v1a, "", ""}, {"x", v1a, "", ""}, {"z", v1a, "", ""}},
       {"z"}},
      {"v2 only and no hash", {{"x", "", v2c, ""}, {"n", "", "", ""}, {"y", "", v2c, ""},
                               {"m", "", "", ""}}, {"y"}},
      {"groups in the order of their first file",
       {{"b1", v1b, "", ""}, {"a1", v1a, "", ""}, {"a2", v1a, "", ""}, {"b2", v1b, "", ""}},
       {"b2", "a2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(collection::later_copies(c.torrents), c.expected) << c.label;
}

// The identity reader gives every sample the info hashes found apart from our code
// (info_hashes.tsv: libtorrent's, or SHA-1 of the info dictionary cut out by hand), and
// those of the full reader.
TEST(IdentityReader, GivesTheIndependentlyFoundHashes) {
  const std::string data = MORVALE_TEST_DATA_DIR;
  std::ifstream table(data + "/info_hashes.tsv");
  std::string line;
  int compared = 0;
  collection::IdentityReader reader;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string sample, version, v1, v2;
    std::getline(fields, sample, '\t');
    std::getline(fields, version, '\t');
    std::getline(fields, v1, '\t');
    std::getline(fields, v2, '\t');
    const std::string bytes = testing_support::read_bytes(data + "/samples/" + sample + ".torrent");
    std::string got_v1 = "stale", got_v2 = "stale";
    ASSERT_TRUE(reader.read(bytes, got_v1, got_v2)) << sample;
    EXPECT_EQ(got_v1, v1 == "-" ? "" : v1) << sample;
    EXPECT_EQ(got_v2, v2 == "-" ? "" : v2) << sample;
    metadata::TorrentInfo info;
    if (metadata::parse_torrent_info(bytes, info) == metadata::InfoStatus::kOk) {
      EXPECT_EQ(info.infohash_v1, got_v1) << sample;
      EXPECT_EQ(info.infohash_v2, got_v2) << sample;
    }
    ++compared;
  }
  EXPECT_GT(compared, 10);
  std::string v1 = "stale", v2 = "stale";
  for (const std::string& bytes :
       {std::string(), std::string("not a torrent"), std::string("d4:infod4:name1:xee"),
        std::string("d4:infod6:pieces20:ABCDEFGHIJKLMNOPQRST"),   // cut short
        std::string("d4:infod12:meta versioni2e4:name1:xee")}) {  // v2 without a file tree
    EXPECT_FALSE(reader.read(bytes, v1, v2)) << bytes;
    EXPECT_TRUE(v1.empty() && v2.empty()) << bytes;
  }
}

// Every string value is written as the JSON serializer writes it: quotes, backslashes and
// control characters escaped, well-formed UTF-8 as it is (DEL and 4-byte characters too),
// and each byte that starts no character (a stray continuation, an overlong form, a
// surrogate, a cut character, a value past U+10FFFF) as U+FFFD.
TEST(TorrentJson, StringsAsTheSerializerWritesThem) {
  const std::string cases[] = {
      "plain/path.torrent",
      "",
      "say \"hi\"",
      "back\\slash",
      "tab\there\nnew\x01\x1F",
      "del\x7F",
      "\xE4\xB8\xAD\xE6\x96\x87",
      "\xF0\x9F\x98\x80 four",
      "\xC3\xA9t\xC3\xA9",
      "stray \x80 byte",
      "overlong \xC0\xAF",
      "surrogate \xED\xA0\x80",
      "cut \xE4\xB8",
      "past \xF4\x90\x80\x80",
      "\xFF\xFE",
      "\xE0\x9F\x80 low",
      "a long plain path/with\x7F del, then a \"quote\"",
      "0123456789abcdef\\",
      "01234567\x1F",
      "\xE4\xB8\xAD then eight and more plain bytes\n",
  };
  for (const std::string& path : cases) {
    std::string out;
    collection::append_torrent_json(out, path, metadata::InfoStatus::kMissing, {});
    const std::string expected =
        nlohmann::json(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_EQ(out, "{\"path\":" + expected + ",\"status\":\"missing\"}\n") << path;
  }
}

TEST(Iso8601Utc, DatesAcrossTheRange) {
  const struct {
    std::int64_t seconds;
    const char* expected;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {1614834367, "2021-03-04T05:06:07Z"},
      {951782400, "2000-02-29T00:00:00Z"},   // a leap day of a year divisible by 400
      {4107542400, "2100-03-01T00:00:00Z"},  // 2100 has no 29 February
      {-1, "1969-12-31T23:59:59Z"},
      {-62167219200, "0000-01-01T00:00:00Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
      {253402300800, ""},
      {-62167219201, ""},
      {INT64_MAX, ""},
      {INT64_MIN, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(collection::iso8601_utc(c.seconds), c.expected) << c.seconds;
}

}  // namespace
