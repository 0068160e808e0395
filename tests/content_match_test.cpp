#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "search/content_match.h"
#include "test_files.h"

namespace {

std::string gbk(const char* utf8) { return platform::utf8_to_cp936(utf8); }

// "中文" is D6 D0 CE C4; "\x81\x5C" is a double-byte character whose second byte is "\";
// "啊" is B0 A1, so "啊" followed by a full-width space holds A1 A1 twice in a row.
TEST(ContentMatch, WordsMatchExactlyAndOnlyAtCharacterStarts) {
  struct Case {
    std::string text, word;
    bool found;
  } cases[] = {
      {"Movie.2011.mkv", "mkv", true},
      {"Movie.2011.mkv", "MKV", false},  // capitals matter
      {"Movie.2011.mkv", "movie", false},
      {"abc", "", true},  // the empty word is in every non-empty text
      {"", "", false},
      {"", "a", false},
      {gbk("中文"), gbk("文"), true},
      {gbk("中文"), "\xD0\xCE", false},  // the trail of 中 and the lead of 文
      {"\x81\\", "\\", false},           // a trail byte never starts a match
      {"\x81\\\\", "\\", true},
      {gbk("∞:流浪地球\r\n"), gbk("流浪"), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search::word_found(c.text, c.word), c.found)
        << testing::PrintToString(c.text) << " / " << testing::PrintToString(c.word);
  }
}

TEST(ContentMatch, TrimRemovesSingleAndFullWidthSpacesAtBothEnds) {
  struct Case {
    std::string box, word;
  } cases[] = {
      {"  abc  ", "abc"},
      {"\xA1\xA1"
       "abc\xA1\xA1",
       "abc"},
      {" \xA1\xA1 a b\xA1\xA1 c \xA1\xA1 ", "a b\xA1\xA1 c"},  // inner spaces stay
      {"\tabc\r\n", "\tabc\r\n"},                              // tabs and line breaks are no spaces
      {"  ", ""},
      {"\xA1\xA1\xA1\xA1", ""},
      {gbk("啊　"), gbk("啊")},
      // 啊 followed by a lone A1: the last A1 A1 pair is not a character, so nothing goes.
      {gbk("啊") + "\xA1", gbk("啊") + "\xA1"},
      {"x\xC4\xA1\xA1", "x\xC4\xA1\xA1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search::trim_search_word(c.box), c.word) << testing::PrintToString(c.box);
  }
}

TEST(ContentMatch, OnlyTheTwoNamesAreExcludedExactly) {
  EXPECT_TRUE(search::is_excluded_name("jobs.torrent"));
  EXPECT_TRUE(search::is_excluded_name("mygoods.torrent"));
  for (const char* name : {"Jobs.torrent", "MYGOODS.TORRENT", "jobs.torrent ", "xjobs.torrent",
                           "jobs", "mygoods.torrent.txt"}) {
    EXPECT_FALSE(search::is_excluded_name(name)) << name;
  }
}

// Rows are judged by their short description block, labels and failure texts included.
TEST(ContentMatch, RowsAreReportedByTheirShortBlockAndName) {
  testing_support::TempDir dir;
  const std::string samples = std::string(MORVALE_TEST_DATA_DIR) + "/samples/";
  for (const char* name : {"film.torrent", "jobs.torrent", "mygoods.torrent"}) {
    std::filesystem::copy_file(samples + "single_file.torrent", dir.path_of(name));
  }
  std::filesystem::copy_file(samples + "not_torrent.torrent", dir.path_of("junk.torrent"));
  // The row's name is its column 0, which the rule compares byte for byte, whatever case
  // the file system gives the file itself.
  struct Case {
    const char* file;
    const char* name;
    std::string word;
    bool reported;
  } cases[] = {
      {"film.torrent", "film.torrent", gbk("测试影片"), true},
      {"film.torrent", "film.torrent", gbk("块大小"), true},
      {"film.torrent", "film.torrent", "mkv", true},
      {"film.torrent", "film.torrent", "MKV", false},
      {"film.torrent", "film.torrent", gbk("4482.3 MB"), true},
      {"film.torrent", "film.torrent", "TorrentMaker", true},
      {"film.torrent", "film.torrent", "", true},
      {"film.torrent", "film.torrent", "film", false},  // the file's own name is not in its block
      {"jobs.torrent", "jobs.torrent", gbk("测试影片"), false},
      {"jobs.torrent", "jobs.torrent", "", false},
      {"mygoods.torrent", "mygoods.torrent", gbk("测试影片"), false},
      {"jobs.torrent", "Jobs.torrent", gbk("测试影片"), true},
      {"missing.torrent", "missing.torrent", gbk("文件不存在"), true},
      {"missing.torrent", "missing.torrent", gbk("块大小"), false},
      {"junk.torrent", "junk.torrent", gbk("假种子"), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search::row_reported(dir.path_of(c.file), c.name, c.word), c.reported)
        << c.name << " / " << platform::cp936_to_utf8(c.word);
  }
}

// The checks run in their order: the hidden word wins even over an empty list, and the
// length check counts the untrimmed bytes, so two spaces or one Chinese character pass.
TEST(ContentMatch, SearchStartChecksRunInTheirOrder) {
  using search::SearchStart;
  const std::string hidden = "secret!!";
  const std::string placeholder = gbk("请输入搜索内容...");
  struct Case {
    std::string box;
    int rows;
    SearchStart start;
  } cases[] = {
      {hidden, 0, SearchStart::kHiddenWord},
      {hidden, 3, SearchStart::kHiddenWord},
      {" " + hidden, 3, SearchStart::kSearch},
      {"", 0, SearchStart::kNoRows},
      {placeholder, 0, SearchStart::kNoRows},
      {"", 3, SearchStart::kTooShort},
      {"a", 3, SearchStart::kTooShort},
      {"ab", 3, SearchStart::kSearch},
      {"  ", 3, SearchStart::kSearch},
      {gbk("片"), 3, SearchStart::kSearch},
      {placeholder, 3, SearchStart::kPlaceholder},
      {" " + placeholder, 3, SearchStart::kSearch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search::check_search_start(c.box, c.rows, hidden, placeholder), c.start)
        << platform::cp936_to_utf8(c.box) << " with " << c.rows << " rows";
  }
}

}  // namespace
