#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include "platform/codepage.h"

namespace {

TEST(Utf8ToCp936, ConvertsCharacterByCharacter) {
  struct Case {
    std::string_view utf8, cp936;
  } cases[] = {
      {"", ""},
      {"plain ascii\r\n", "plain ascii\r\n"},
      {"中文名称", "\xD6\xD0\xCE\xC4\xC3\xFB\xB3\xC6"},
      {"∞:√", "\xA1\xDE:\xA1\xCC"},
      {"x\xFFy", "x?y"},         // a byte that is never UTF-8
      {"x\xE4\xB8y", "x?y"},     // a cut sequence; the "y" after it survives
      {"\xE4\xB8", "?"},         // cut at the very end
      {"#\xE4#::", "#?#::"},     // a single-byte character is never swallowed
      {"\xE2\x82\xAC", "\x80"},  // the euro sign is one byte
      {"ab\0cd", "ab"},          // the result ends at its first zero byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf8_to_cp936(c.utf8), c.cp936)
        << testing::PrintToString(std::string(c.utf8));
  }
}

// How many "?" a character without a code page 936 form gives, and which similar
// character stands in for it, is the converter's own: Windows writes a surrogate pair as
// two and maps some Latin letters to their nearest relative. This converter gives one "?"
// per character or bad sequence.
#ifndef _WIN32
TEST(Utf8ToCp936, OurConverterGivesOneQuestionMarkPerCharacter) {
  struct Case {
    std::string_view utf8, cp936;
  } cases[] = {
      {"a\xF0\x9F\x98\x80z", "a?z"},  // an emoji
      {"\xC4\x80", "?"},              // U+0100
      {"\xED\xA0\x80", "???"},        // an encoded surrogate is not UTF-8
      {"\xC0\xAF", "??"},             // nor is an overlong form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf8_to_cp936(c.utf8), c.cp936)
        << testing::PrintToString(std::string(c.utf8));
  }
}
#endif

TEST(Utf8ToCp936, PinyinToneMarksAreKept) {
  // Precomposed forms pass as they are.
  EXPECT_EQ(platform::utf8_to_cp936("nǐ hǎo"), "n\xA8\xAB h\xA8\xA3o");
}

#ifndef _WIN32
// Windows joins a base letter and a combining mark with its own converter; this one is ours.
TEST(Utf8ToCp936, JoinsABaseAndItsCombiningMark) {
  EXPECT_EQ(platform::utf8_to_cp936("a\xCC\x8C"), "\xA8\xA3");          // a + caron = ǎ
  EXPECT_EQ(platform::utf8_to_cp936("u\xCC\x88\xCC\x81"), "\xA8\xB6");  // u + diaeresis + acute = ǘ
  EXPECT_EQ(platform::utf8_to_cp936("q\xCC\x8C"), "q?");                // no such character
  EXPECT_EQ(platform::utf8_to_cp936("\xCC\x8C"), "?");
}

TEST(Utf8ToCp936, TellsWhenPiecesConvertLikeTheWhole) {
  EXPECT_TRUE(platform::utf8_to_cp936_is_piecewise("#::name=中文\r\n"));
  EXPECT_FALSE(platform::utf8_to_cp936_is_piecewise("#::name=\xE2\x82\xAC\r\n"));
  EXPECT_FALSE(platform::utf8_to_cp936_is_piecewise("#::name=\xCC\xB8x\r\n"));
}
#endif

TEST(Cp936ToUtf8, ConvertsAndMarksWhatIsNotCp936) {
  EXPECT_EQ(platform::cp936_to_utf8("\xD6\xD0\xCE\xC4 ok"), "中文 ok");
  EXPECT_EQ(platform::cp936_to_utf8("\x80"), "€");
#ifndef _WIN32
  EXPECT_EQ(platform::cp936_to_utf8("a\xD6\r\n"), "a\xEF\xBF\xBD\r\n");  // the line end survives
  EXPECT_EQ(platform::cp936_to_utf8("\xD6"), "\xEF\xBF\xBD");
#endif
}

TEST(Cp936ToUtf8, RoundTripsEveryDoubleByteCharacter) {
  // Every assigned double-byte character converts to UTF-8 and back unchanged.
  int assigned = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string cp936{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = platform::cp936_to_utf8(cp936);
      if (utf8 == "\xEF\xBF\xBD") continue;
      ++assigned;
      // A few codes share a character with another code; those come back as that code.
      const std::string back = platform::utf8_to_cp936(utf8);
      EXPECT_EQ(platform::cp936_to_utf8(back), utf8) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GT(assigned, 21000);
}

#ifdef _WIN32
// Window texts and file names reach the program through this converter: a character that
// code page 936 cannot hold must come out as "?", never as another real character (a file
// name would then name a different file that may exist).
TEST(WideToCp936, NeverPutsALookAlikeForACharacterItCannotHold) {
  int stand_ins = 0;
  for (wchar_t c = 1; c < 0xD800; ++c) {
    const std::string bytes = platform::wide_to_cp936(std::wstring(1, c));
    if (bytes == "?" && c != L'?') continue;
    const std::wstring back = platform::cp936_to_wide(bytes);
    if (back != std::wstring(1, c)) ++stand_ins;
    EXPECT_EQ(back, std::wstring(1, c)) << "U+" << std::hex << static_cast<int>(c);
    if (stand_ins > 5) break;  // enough to show the fault
  }
  EXPECT_EQ(platform::wide_to_cp936(L"B\u00E4r.torrent"), "B?r.torrent");
  EXPECT_EQ(platform::wide_to_cp936(L"\u79CD\u5B50.torrent"), "\xD6\xD6\xD7\xD3.torrent");
}

// Long texts are converted in pieces with the window's messages dispatched between them; the
// pieces must join into what one call gives, whatever lies at the cuts: lead bytes without
// their second byte, second bytes below 0x80, zero bytes, surrogates and marks.
TEST(CodePageInPieces, GivesWhatOneCallGives) {
  std::mt19937 random(17);
  const unsigned char kBytes[] = {'a',  '\n', '\r', 0,    0x40, 0x7E, 0x7F,
                                  0x80, 0x81, 0xA1, 0xD6, 0xFE, 0xFF};
  std::string bytes;
  for (int i = 0; i < 200000; ++i)
    bytes += static_cast<char>(i % 3 == 0 ? random() : kBytes[random() % std::size(kBytes)]);
  const wchar_t kUnits[] = {L'a',   L'\n',  0,      0x300,  0x36F, 0x4E2D,
                            0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE4,  0xFFFD};
  std::wstring units;
  for (int i = 0; i < 200000; ++i)
    units += static_cast<wchar_t>(i % 3 == 0 ? random() : kUnits[random() % std::size(kUnits)]);
  const std::wstring wide_whole = platform::cp936_to_wide(bytes);
  const std::string cp936_whole = platform::wide_to_cp936(units);
  for (const std::size_t piece : {1, 2, 3, 7, 4096, 1 << 20}) {
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    EXPECT_EQ(platform::cp936_to_wide_in_pieces(bytes, piece, count), wide_whole) << piece;
    EXPECT_EQ(platform::wide_to_cp936_in_pieces(units, piece, count), cp936_whole) << piece;
    EXPECT_EQ(calls > 0, piece < bytes.size()) << piece;
  }
}

// utf8_to_cp936 writes most characters from forms it asked the system for once; whatever it
// gives must be exactly what one call of the system's converter over the whole text gives,
// for every character in every neighbourhood that could change it.
std::string utf8_of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {  // surrogates too: they come out as bytes that are not UTF-8
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string hex(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

void expect_as_system(const std::string& utf8, const std::string& what) {
  const std::string ours = platform::utf8_to_cp936(utf8);
  const std::string system = platform::utf8_to_cp936_by_system(utf8);
  if (ours == system) return;
  std::size_t at = 0;
  while (at < ours.size() && at < system.size() && ours[at] == system[at]) ++at;
  ADD_FAILURE() << what << ": differs from the system's converter at output byte " << at << " of "
                << system.size() << " (ours " << ours.size() << ")";
}

// Characters that join a character before them, or that the joining rules know.
constexpr char32_t kMarks[] = {0x0300, 0x0301, 0x0304, 0x0308, 0x030C, 0x0338, 0x0345,
                               0x0483, 0x0653, 0x093C, 0x0B3E, 0x0BBE, 0x102E, 0x1161,
                               0x11A8, 0x20D0, 0x302A, 0x3099, 0x309A, 0xFF9E, 0xFE20};
// Characters that such marks join, and some that they do not.
constexpr char32_t kBases[] = {0x0041, 0x0061, 0x0065, 0x006E, 0x0075, 0x003D, 0x003C,
                               0x00FC, 0x0391, 0x0418, 0x0438, 0x0415, 0x0627, 0x0915,
                               0x0B47, 0x0BC6, 0x1025, 0x1100, 0xAC00, 0x304B, 0x30A6,
                               0x30CF, 0x4E2D, 0xFF76, 0xFFFD};

TEST(Utf8ToCp936, GivesWhatTheSystemGivesForEveryCharacterInEveryNeighbourhood) {
  // Every unit of the Basic Multilingual Plane alone, after each base and before each mark.
  std::string alone, after_base, before_mark;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    alone += utf8_of(cp);
    alone += ' ';
  }
  expect_as_system(alone, "every character between spaces");
  for (const char32_t base : kBases) {
    after_base.clear();
    for (char32_t cp = 1; cp < 0x10000; ++cp) after_base += utf8_of(base) + utf8_of(cp);
    expect_as_system(after_base, "every character after " + hex(base));
  }
  for (const char32_t mark : kMarks) {
    before_mark.clear();
    for (char32_t cp = 1; cp < 0x10000; ++cp) before_mark += utf8_of(cp) + utf8_of(mark);
    expect_as_system(before_mark, "every character before " + hex(mark));
  }
}

TEST(Utf8ToCp936, GivesWhatTheSystemGivesForEveryDoubleByteCharacter) {
  // Each character of code page 936's double-byte range, alone and with marks after it.
  std::string all, with_marks;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string utf8 =
          platform::cp936_to_utf8(std::string{static_cast<char>(lead), static_cast<char>(trail)});
      all += utf8;
      with_marks += utf8 + utf8_of(kMarks[(lead + trail) % std::size(kMarks)]) + utf8;
    }
  }
  expect_as_system(all, "the double-byte range");
  expect_as_system(with_marks, "the double-byte range with marks");
}

TEST(Utf8ToCp936, GivesWhatTheSystemGivesForTextThatIsNotUtf8) {
  const std::string_view pieces[] = {"\x80",
                                     "\xBF",
                                     "\xC0\xAF",
                                     "\xC1\xBF",
                                     "\xC2",
                                     "\xDF",
                                     "\xE0\x80\x80",
                                     "\xE0\xA0",
                                     "\xE4\xB8",
                                     "\xED\xA0\x80",
                                     "\xED\xBF\xBF",
                                     "\xEF\xBF\xBE",
                                     "\xF0\x8F\xBF\xBF",
                                     "\xF0\x9F\x98\x80",
                                     "\xF0\x9F\x98",
                                     "\xF4\x90\x80\x80",
                                     "\xF5",
                                     "\xF8\x88\x80\x80\x80",
                                     "\xFE",
                                     "\xFF",
                                     "\xED\xA0\xBD\xED\xB8\x80",
                                     "a",
                                     "#::",
                                     "\r\n",
                                     "\xCC\x81",
                                     "\xE3\x82\x99",
                                     "\xE4\xB8\xAD",
                                     "\xEF\xBF\xBD",
                                     "\xC3\xBC",
                                     std::string_view("\0", 1)};
  // Every piece after every piece, then texts of random bytes and random pieces, as hash
  // bytes and damaged names give them.
  std::string pairs;
  for (const std::string_view a : pieces) {
    for (const std::string_view b : pieces) {
      pairs.assign(a);
      pairs += b;
      pairs += "x";
      expect_as_system(pairs, "a pair of pieces");
    }
  }
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (int text = 0; text < 3000; ++text) {
    std::string random;
    const unsigned length = next() % 300;
    for (unsigned i = 0; i < length; ++i) {
      if (text % 2 == 0) {
        random += static_cast<char>(next() & 0xFF);
      } else {
        random += pieces[next() % std::size(pieces)];
      }
    }
    expect_as_system(random, "random text " + std::to_string(text));
  }
}
#endif

}  // namespace
