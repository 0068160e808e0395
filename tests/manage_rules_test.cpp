#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "list/manage_rules.h"
#include "platform/file.h"
#include "test_files.h"

namespace {

using list::NameCheck;

// 0x95 0x5C and 0xD8 0x7C are single Chinese characters whose second bytes are a backslash
// and a bar.
constexpr std::string_view kTrailBackslash = "\x95\x5C";
constexpr std::string_view kTrailBar = "\xD8\x7C";

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(CheckNewName, LengthAndForbiddenCharacters) {
  struct Case {
    std::string name;
    NameCheck expected;
  } cases[] = {
      {"abc", NameCheck::kAccepted},
      {"abc.torrent", NameCheck::kAccepted},
      {"a b.c", NameCheck::kAccepted},
      {"\xD6\xD6\xD7\xD3", NameCheck::kAccepted},  // 种子
      {std::string(kTrailBackslash) + "x", NameCheck::kAccepted},
      {"x" + std::string(kTrailBar), NameCheck::kAccepted},
      {std::string(kTrailBackslash) + std::string(kTrailBar), NameCheck::kAccepted},
      {std::string(255, 'n'), NameCheck::kAccepted},
      {repeat("\xD6\xD6", 127) + "a", NameCheck::kAccepted},  // 255 bytes, 128 characters
      {"", NameCheck::kEmptyOrTooLong},
      {std::string(256, 'n'), NameCheck::kEmptyOrTooLong},
      {repeat("\xD6\xD6", 128), NameCheck::kEmptyOrTooLong},
      {std::string(256, '\\'), NameCheck::kEmptyOrTooLong},  // the length is looked at first
      {"a\\b", NameCheck::kForbiddenCharacter},
      {"a/b", NameCheck::kForbiddenCharacter},
      {"c:", NameCheck::kForbiddenCharacter},
      {"*", NameCheck::kForbiddenCharacter},
      {"why?", NameCheck::kForbiddenCharacter},
      {"\"q\"", NameCheck::kForbiddenCharacter},
      {"<a", NameCheck::kForbiddenCharacter},
      {"a>", NameCheck::kForbiddenCharacter},
      {"a|b", NameCheck::kForbiddenCharacter},
      // A real backslash after a double-byte character is still found.
      {std::string(kTrailBackslash) + "\\", NameCheck::kForbiddenCharacter},
      {"\xD6\xD6|", NameCheck::kForbiddenCharacter},
  };
  for (const Case& c : cases) EXPECT_EQ(list::check_new_name(c.name), c.expected) << c.name;
}

TEST(RenamedFileName, AlwaysEndsInTorrent) {
  EXPECT_EQ(list::renamed_file_name("abc"), "abc.torrent");
  EXPECT_EQ(list::renamed_file_name("abc.torrent"), "abc.torrent.torrent");
  EXPECT_EQ(list::renamed_file_name("y"), "y.torrent");
  EXPECT_EQ(list::renamed_file_name("\xD6\xD6\xD7\xD3"), "\xD6\xD6\xD7\xD3.torrent");
}

TEST(OldNameOf, CutBeforeTheLastDotCharacter) {
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"a.b.torrent", "a.b"},
      {"x.txt", "x"},
      {"abc", ""},  // no dot: empty
      {".torrent", ""},
      {"a.", "a"},
      {"\xD6\xD6\xD7\xD3.torrent", "\xD6\xD6\xD7\xD3"},
      // 0xA1 0x2E is not a character of code page 936, but its second byte must still not
      // count as a dot: only the real one does.
      {"a.b\xA1\x2E", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(list::old_name_of(c.name), c.expected) << c.name;
}

TEST(PlatformFiles, DeleteAndExclusiveWrite) {
  testing_support::TempDir dir;
  const std::string file = dir.write("old.torrent", "0123456789");
  EXPECT_TRUE(platform::delete_file(file));
  EXPECT_FALSE(platform::file_exists(file));
  EXPECT_FALSE(platform::delete_file(file));
  EXPECT_FALSE(platform::delete_file(dir.path()));  // never a folder
  EXPECT_TRUE(platform::file_exists(dir.path()));

  // Written fresh, then emptied and rewritten shorter, then emptied.
  const std::string report = dir.path_of("report.txt");
  EXPECT_TRUE(platform::write_file_exclusive(report, "line 1\r\nline 2\r\n"));
  EXPECT_EQ(testing_support::read_bytes(report), "line 1\r\nline 2\r\n");
  EXPECT_TRUE(platform::write_file_exclusive(report, "x"));
  EXPECT_EQ(testing_support::read_bytes(report), "x");
  EXPECT_TRUE(platform::write_file_exclusive(report, ""));
  EXPECT_TRUE(platform::file_exists(report));
  EXPECT_EQ(testing_support::read_bytes(report), "");
  EXPECT_FALSE(platform::write_file_exclusive(dir.path_of("no-such-folder/report.txt"), "x"));
}

}  // namespace
