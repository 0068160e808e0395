/*
 * Checks how torrent metadata is read. `read_torrent_info` takes a file under the test data
 * directory, `parse_torrent_info` takes bytes in memory; both fill a `TorrentInfo` and return an
 * `InfoStatus`. The tests compare identity hashes with a table, check file listings for v1, v2 and
 * hybrid torrents with padding left out, and check how legacy texts are decoded. They also cover
 * the status of content that holds no torrent, tracker and web seed lists, and the text
 * `magnet_link` builds from a filled `TorrentInfo`. The helpers `read_sample` and `listing` are
 * shared by every test.
 */
#include "metadata/torrent_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

using metadata::InfoStatus;
using metadata::TorrentInfo;

// Kept as a `std::string` so that sample paths can be built with `+`.
const std::string kData = MORVALE_TEST_DATA_DIR;

// Builds `<data>/samples/<name>.torrent` and checks the status with `EXPECT` rather than `ASSERT`,
// so a wrong status is reported and the test still goes on with whatever `info` was filled with.
TorrentInfo read_sample(const std::string& name, InfoStatus expected = InfoStatus::kOk) {
  TorrentInfo info;
  EXPECT_EQ(metadata::read_torrent_info(kData + "/samples/" + name + ".torrent", info), expected)
      << name;
  return info;
}

// One line "path size" per file in the order of `info.files`, so a single string comparison checks
// order, paths and sizes together; an empty file list gives "".
std::string listing(const TorrentInfo& info) {
  std::string out;
  for (const metadata::TorrentFile& file : info.files) {
    out += file.path + " " + std::to_string(file.size) + "\n";
  }
  return out;
}

// info_hashes.tsv holds what libtorrent computes for the samples a client accepts, and the
// SHA-1 of the info dictionary's bytes cut out by hand for the others.
TEST(TorrentInfo, IdentityMatchesIndependentlyComputedValues) {
  // Each row holds name, version, v1 hash, v2 hash, total size and file count, separated by tabs;
  // "-" marks a value the sample does not have.
  std::ifstream table(kData + "/info_hashes.tsv");
  ASSERT_TRUE(table) << "info_hashes.tsv";
  std::string line;
  int checked = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string name, version, v1, v2, size, count;
    std::getline(fields, name, '\t');
    std::getline(fields, version, '\t');
    std::getline(fields, v1, '\t');
    std::getline(fields, v2, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, count, '\t');
    TorrentInfo info;
    const InfoStatus status =
        metadata::read_torrent_info(kData + "/samples/" + name + ".torrent", info);
    // Two samples whose info hash exists but whose file list is broken (a file without a
    // "length") hold no torrent here.
    if (name == "capital_keys" || name == "more_paths_than_lengths") {
      EXPECT_EQ(status, InfoStatus::kInvalid) << name;
      continue;
    }
    ASSERT_EQ(status, InfoStatus::kOk) << name;
    EXPECT_EQ(info.version, version) << name;
    // A "-" in the table stands for an absent hash, which `TorrentInfo` holds as an empty string.
    EXPECT_EQ(info.infohash_v1, v1 == "-" ? "" : v1) << name;
    EXPECT_EQ(info.infohash_v2, v2 == "-" ? "" : v2) << name;
    // A size of "-" skips both the total size and the file count checks for that row.
    if (size != "-") {
      EXPECT_EQ(std::to_string(info.total_size), size) << name;
      EXPECT_EQ(std::to_string(info.files.size()), count) << name;
    }
    ++checked;
  }
  // Only rows read as `kOk` are counted, so at least eight samples must reach the comparisons;
  // this also fails if the table is empty.
  EXPECT_GE(checked, 8);
}

// The hybrid's files come with their own sizes, in the file tree's order, without the
// padding that its v1 list holds between them.
TEST(TorrentInfo, ModernTorrentsListTheirFilesWithoutPadding) {
  // The hybrid sizes add up to the total checked below: 20000 + 50000 + 32768 + 17 + 0 = 102785.
  const std::string five =
      "cover.jpg 20000\ndisc 1/01 开始.flac 50000\ndisc 1/02.flac 32768\n"
      "disc 2/03 结束.flac 17\nempty.txt 0\n";
  const TorrentInfo hybrid = read_sample("hybrid");
  EXPECT_EQ(listing(hybrid), five);
  EXPECT_EQ(hybrid.name, "专辑");
  EXPECT_EQ(hybrid.piece_length, 32768);
  EXPECT_EQ(hybrid.total_size, 102785u);
  EXPECT_EQ(hybrid.comment, "新式种子");
  EXPECT_EQ(hybrid.created_by, "libtorrent");
  EXPECT_EQ(hybrid.creation_date, 1700000000);
  EXPECT_EQ(hybrid.text_encoding, "UTF-8");
  EXPECT_EQ(hybrid.trackers, (std::vector<std::string>{"http://tracker.example.com/announce",
                                                       "udp://backup.example.net:6969/announce"}));

  // The pure v2 sample lists the same five files; the padded v1 sample has no `empty.txt`, so its
  // listing ends after the fourth line.
  EXPECT_EQ(listing(read_sample("v2_multi")), five);
  EXPECT_EQ(listing(read_sample("padded_v1")),
            "cover.jpg 20000\ndisc 1/01 开始.flac 50000\ndisc 1/02.flac 32768\n"
            "disc 2/03 结束.flac 17\n");
  const TorrentInfo single = read_sample("v2_single");
  EXPECT_EQ(listing(single), "单个文件.mkv 40000\n");
  EXPECT_EQ(single.piece_length, 16384);
  EXPECT_EQ(listing(read_sample("hybrid_single")), "影片.mp4 70000\n");
  EXPECT_EQ(listing(read_sample("unsorted_keys")), "乱序.txt 20000\n");
}

TEST(TorrentInfo, LegacyTextsAreDecodedTogether) {
  const TorrentInfo plain = read_sample("gbk_plain");
  EXPECT_EQ(plain.name, "电视剧合集");
  EXPECT_EQ(listing(plain), "第一集.mkv 1000\n字幕/简体中文.srt 200\n");
  EXPECT_EQ(plain.comment, "高清字幕版");
  EXPECT_EQ(plain.created_by, "比特工具 3.0");
  // `encoding` keeps the torrent's own field as written, while `text_encoding` names the decoding
  // that was chosen.
  EXPECT_EQ(plain.encoding, "GBK");
  // Under Wine the system's detector gives no answer and code page 936 is taken.
  EXPECT_TRUE(plain.text_encoding == "GB18030" || plain.text_encoding == "GB18030 (fallback)")
      << plain.text_encoding;

  // Name and paths from the ".utf-8" keys; the comment, which has none, still decoded.
  const TorrentInfo keyed = read_sample("gbk_utf8_keys");
  // The decoding name tells the ".utf-8" keys apart from a plain UTF-8 torrent.
  EXPECT_EQ(keyed.name, "电视剧合集");
  EXPECT_EQ(listing(keyed), "第一集.mkv 1000\n字幕/简体中文.srt 200\n");
  EXPECT_EQ(keyed.comment, "高清字幕版");
  EXPECT_EQ(keyed.text_encoding, "UTF-8 (.utf-8 keys)");
}

TEST(TorrentInfo, StatusOfContentThatHoldsNoTorrent) {
  // A v1 "pieces" entry of 20 bytes, so each case below differs from a valid torrent only in the
  // part it breaks.
  const std::string pieces = "6:pieces20:" + std::string(20, 'h');
  struct Case {
    std::string label, bytes;
    InfoStatus status;
  } cases[] = {
      {"empty", "", InfoStatus::kMissing},
      {"text", "not a torrent", InfoStatus::kInvalid},
      {"list", "l4:infoe", InfoStatus::kInvalid},
      {"no info", "d8:announce3:abce", InfoStatus::kInvalid},
      {"info not a dictionary", "d4:info4:abcde", InfoStatus::kInvalid},
      {"cut short", "d4:infod6:lengthi5e4:name1:a" + pieces, InfoStatus::kInvalid},
      {"neither v1 nor v2 data", "d4:infod6:lengthi5e4:name1:aee", InfoStatus::kInvalid},
      {"meta version without a tree", "d4:infod12:meta versioni2e4:name1:aee",
       InfoStatus::kInvalid},
      {"no length", "d4:infod4:name1:a" + pieces + "ee", InfoStatus::kInvalid},
      {"negative length", "d4:infod6:lengthi-5e4:name1:a" + pieces + "ee", InfoStatus::kInvalid},
      {"length beyond 64 bits", "d4:infod6:lengthi99999999999999999999e4:name1:a" + pieces + "ee",
       InfoStatus::kInvalid},
      {"file without path", "d4:infod5:filesld6:lengthi1eee4:name1:a" + pieces + "ee",
       InfoStatus::kInvalid},
      {"path of integers", "d4:infod5:filesld6:lengthi1e4:pathli1eeee4:name1:a" + pieces + "ee",
       InfoStatus::kInvalid},
      {"sizes past 64 bits",
       "d4:infod5:filesld6:lengthi9223372036854775807e4:pathl1:aeed6:lengthi9223372036854775807e"
       "4:pathl1:beed6:lengthi9e4:pathl1:ceee4:name1:a" +
           pieces + "ee",
       InfoStatus::kInvalid},
      {"tree entry not a dictionary", "d4:infod9:file treed1:ai1ee12:meta versioni2e4:name1:aee",
       InfoStatus::kInvalid},
      {"tree file at the root", "d4:infod9:file treed0:d6:lengthi1eee12:meta versioni2e4:name1:aee",
       InfoStatus::kInvalid},
      {"a torrent, bytes after it", "d4:infod6:lengthi5e4:name1:a" + pieces + "eejunk",
       InfoStatus::kOk},
  };
  // Each case parses into a fresh `TorrentInfo`, so no field left over from an earlier case can
  // affect the status.
  for (const Case& c : cases) {
    TorrentInfo info;
    EXPECT_EQ(metadata::parse_torrent_info(c.bytes, info), c.status) << c.label;
  }
  // For files, an absent file and an empty one both give `kMissing`, while text that is not
  // bencode gives `kInvalid`, as `parse_torrent_info` does for "not a torrent".
  testing_support::TempDir dir;
  TorrentInfo info;
  EXPECT_EQ(metadata::read_torrent_info(dir.path_of("missing.torrent"), info),
            InfoStatus::kMissing);
  EXPECT_EQ(metadata::read_torrent_info(dir.write("empty.torrent", ""), info),
            InfoStatus::kMissing);
  EXPECT_EQ(metadata::read_torrent_info(dir.write("text.torrent", "hello"), info),
            InfoStatus::kInvalid);
}

// The info hash is over the info dictionary's bytes as they stand: keys out of order, a
// key given twice, a non-canonical integer all count, and nothing outside the dictionary.
TEST(TorrentInfo, HashesTheInfoBytesAsTheyStand) {
  // The first two infos hold the same keys in different order and expect different hashes; the
  // third has the integer "05" and "name" twice.
  const std::string pieces = "6:pieces20:" + std::string(20, 'h');
  struct Case {
    std::string info, expected_sha1;
  } cases[] = {
      {"d6:lengthi5e4:name1:a12:piece lengthi16384e" + pieces + "e",
       "3fb06d458842cb60c1da6fa3c7a68e50b17d269d"},
      {"d4:name1:a6:lengthi5e12:piece lengthi16384e" + pieces + "e",
       "b32157d0a6f939d8a5dd83c39307b292d975cdb1"},
      {"d6:lengthi05e4:name1:a4:name1:b12:piece lengthi16384e" + pieces + "e",
       "2c78b7e5fa066cdd22cbf193dc027ae15c5188a1"},
  };
  for (const Case& c : cases) {
    TorrentInfo info;
    // Each info dictionary sits between a "comment" entry and a trailing "1:z" entry, so any bytes
    // outside the dictionary taken into the hash would change the result.
    ASSERT_EQ(metadata::parse_torrent_info("d7:comment1:x4:info" + c.info + "1:zi1ee", info),
              InfoStatus::kOk)
        << c.info;
    EXPECT_EQ(info.infohash_v1, c.expected_sha1) << c.info;
    // With no "meta version" or "file tree" there is no v2 hash and the version is "v1".
    EXPECT_EQ(info.infohash_v2, "");
    EXPECT_EQ(info.version, "v1");
  }
}

TEST(TorrentInfo, TrackersWebSeedsAndFlags) {
  // An empty "pieces" string is accepted here; "private" set to 1 is what `is_private` reflects.
  const std::string info = "4:infod6:lengthi5e4:name1:a6:pieces0:7:privatei1ee";
  TorrentInfo t;
  // Tiers in order, each address once; "announce" only stands in for a missing list.
  ASSERT_EQ(metadata::parse_torrent_info(
                "d8:announce5:http013:announce-listll3:one3:twoel3:two5:threeel0:ee" + info +
                    "8:url-listl6:seed:16:seed:2ee",
                t),
            InfoStatus::kOk);
  // The tiers [one, two], [two, three] and [""] give one, two, three: the repeated "two" appears
  // once, the empty address is dropped, and "http0" from "announce" is left out because the list
  // has entries.
  EXPECT_EQ(t.trackers, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(t.web_seeds, (std::vector<std::string>{"seed:1", "seed:2"}));
  EXPECT_TRUE(t.is_private);
  // The content has no "creation date" key, so the field stays empty rather than zero.
  EXPECT_EQ(t.creation_date, std::nullopt);
  // The same `t` is parsed again: with an empty announce-list, "announce" is used, and a
  // "url-list" given as one string yields one web seed. The exact expectations show that the
  // earlier lists were replaced, not appended to.
  ASSERT_EQ(metadata::parse_torrent_info(
                "d8:announce5:http013:announce-listle" + info + "8:url-list6:seed:1e", t),
            InfoStatus::kOk);
  EXPECT_EQ(t.trackers, (std::vector<std::string>{"http0"}));
  EXPECT_EQ(t.web_seeds, (std::vector<std::string>{"seed:1"}));
}

// Padding by "attr", by a ".pad" folder and by BitComet's names; a ".pad" deeper in a path
// and another "attr" are real files.
TEST(TorrentInfo, LeavesPaddingOut) {
  // Entries in order: a real file; padding by "attr" p; a file inside a top-level ".pad" folder; a
  // BitComet padding name under "sub"; a ".pad" one level down, which is real; and an "attr" of
  // "x", which is real. Kept sizes add up to 100 + 1 + 2 = 103.
  const std::string bytes =
      "d4:infod5:filesl"
      "d6:lengthi100e4:pathl5:a.mkvee"
      "d4:attr1:p6:lengthi7e4:pathl1:xee"
      "d6:lengthi8e4:pathl4:.pad1:8ee"
      "d6:lengthi9e4:pathl3:sub26:_____padding_file_0_abc___ee"
      "d6:lengthi1e4:pathl3:sub4:.padee"
      "d4:attr1:x6:lengthi2e4:pathl6:run.shee"
      "e4:name1:n6:pieces0:ee";
  TorrentInfo info;
  ASSERT_EQ(metadata::parse_torrent_info(bytes, info), InfoStatus::kOk);
  EXPECT_EQ(listing(info), "a.mkv 100\nsub/.pad 1\nrun.sh 2\n");
  EXPECT_EQ(info.total_size, 103u);
}

TEST(MagnetLink, IdentityNameAndTrackersPercentEncoded) {
  // A hybrid gives two "xt" parts, "btih" for the v1 hash and "btmh" for the v2 hash, then the
  // name as percent-encoded UTF-8 and one "tr" per tracker in order.
  const TorrentInfo hybrid = read_sample("hybrid");
  EXPECT_EQ(metadata::magnet_link(hybrid),
            "magnet:?xt=urn:btih:290ba83910db5ff77b3df291afe519c5ee95f24a"
            "&xt=urn:btmh:12205608b14f4adacd9a2256faba9460721574df15cebe0f1ccd8e1b78c0392a7a01"
            "&dn=%E4%B8%93%E8%BE%91"
            "&tr=http%3A%2F%2Ftracker.example.com%2Fannounce"
            "&tr=udp%3A%2F%2Fbackup.example.net%3A6969%2Fannounce");
  // A pure v2 torrent gives only the "btmh" part.
  EXPECT_EQ(metadata::magnet_link(read_sample("v2_single")),
            "magnet:?xt=urn:btmh:122078f913c5ba676910577cd9265359eb63fa89f326880ade03c27b899e9fc"
            "d4cd3&dn=%E5%8D%95%E4%B8%AA%E6%96%87%E4%BB%B6.mkv"
            "&tr=http%3A%2F%2Ftracker.example.com%2Fannounce"
            "&tr=udp%3A%2F%2Fbackup.example.net%3A6969%2Fannounce");
  // With only a v1 hash and a name there are no "tr" parts. Letters, digits and "-", "_", ".", "~"
  // are kept; a space becomes "%20", "+ & = ? / %" are encoded, and "é" becomes its two UTF-8
  // bytes.
  TorrentInfo made;
  made.infohash_v1 = std::string(40, 'a');
  made.name = "A-Z a_z.0~9+&=?/%é";
  EXPECT_EQ(metadata::magnet_link(made), "magnet:?xt=urn:btih:" + std::string(40, 'a') +
                                             "&dn=A-Z%20a_z.0~9%2B%26%3D%3F%2F%25%C3%A9");
}

}  // namespace
