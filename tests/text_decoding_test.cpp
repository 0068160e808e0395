#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "metadata/text_decoding.h"
#include "platform/charset.h"

namespace {

// Legacy torrents' texts (name, paths, comment) as their makers' code pages wrote them, each
// with the decoding expected and the exact UTF-8 of every text. The bytes were written by
// encoding the UTF-8 texts with Python's codecs (gbk, big5, cp932, cp949, cp1251, cp1252).
// Where the system has no charset detector (Wine stubs MLang's), the texts are read in code
// page 936 and say so, unless the torrent's "encoding" field names a code page in which all
// of them are valid.
struct LegacyTorrent {
  const char* label;
  std::vector<std::string> texts;
  std::string hint;
  std::string name;
  std::string name_without_detector;
  std::vector<std::string> utf8;
};

const std::vector<LegacyTorrent>& legacy_torrents() {
  static const std::vector<LegacyTorrent> cases = {
      {"GBK torrent of a film",
       {"[\xD1\xF4\xB9\xE2\xB5\xE7\xD3\xB0www.ygdy8.net].\xC8\xC3\xD7\xD3\xB5\xAF\xB7\xC9.BD.720p."
        "\xB9\xFA\xD3\xEF\xD6\xD0\xD7\xD6",
        "\xC8\xC3\xD7\xD3\xB5\xAF\xB7\xC9.BD.720p.\xB9\xFA\xD3\xEF\xD6\xD0\xD7\xD6.mkv",
        "\xD1\xF4\xB9\xE2\xB5\xE7\xD3\xB0\xCF\xC2\xD4\xD8\xCB\xB5\xC3\xF7.txt",
        "\xB8\xDF\xC7\xE5\xCF\xC2\xD4\xD8\xA3\xAC\xBB\xB6\xD3\xAD\xB7\xD6\xCF\xED"},
       "",
       "GB18030",
       "GB18030 (fallback)",
       {"[阳光电影www.ygdy8.net].让子弹飞.BD.720p.国语中字", "让子弹飞.BD.720p.国语中字.mkv",
        "阳光电影下载说明.txt", "高清下载，欢迎分享"}},
      {"GBK name alone",
       {"\xCC\xEC\xC1\xFA\xB0\xCB\xB2\xBF \xB5\xDA"
        "01\xBC\xAF.rmvb"},
       "",
       "GB18030",
       "GB18030 (fallback)",
       {"天龙八部 第01集.rmvb"}},
      {"GBK whose encoding field says UTF-8",
       {"\xD6\xDC\xD0\xC7\xB3\xDB - \xB9\xA6\xB7\xF2", "\xB9\xA6\xB7\xF2.\xB9\xFA\xD3\xEF.rmvb",
        "\xD6\xDC\xD0\xC7\xB3\xDB/\xB9\xA6\xB7\xF2\xBB\xA8\xD0\xF5.rmvb"},
       "UTF-8",
       "GB18030",
       "GB18030 (fallback)",
       {"周星驰 - 功夫", "功夫.国语.rmvb", "周星驰/功夫花絮.rmvb"}},
      {"Big5 album",
       {"\xBEH\xC4R\xA7g - \xB8g\xA8\xE5\xAA\xF7\xA6\xB1",
        "01 \xA4\xEB\xABG\xA5N\xAA\xED\xA7\xDA\xAA\xBA\xA4\xDF.mp3",
        "02 \xB2\xA2\xBB"
        "e\xBB"
        "e.mp3",
        "03 \xA7\xDA\xA5u\xA6"
        "b\xA5G\xA7"
        "A.mp3"},
       "",
       "Big5",
       "GB18030 (fallback)",
       {"鄧麗君 - 經典金曲", "01 月亮代表我的心.mp3", "02 甜蜜蜜.mp3", "03 我只在乎你.mp3"}},
      {"Big5 name alone",
       {"[\xC1"
        "c\xA4\xA4\xA6r\xB9\xF5] \xA8\xBA\xA8\xC7\xA6~\xA1"
        "A\xA7\xDA\xAD\xCC\xA4@\xB0_\xB0l\xAA\xBA\xA4k\xAB\xC4 (2011).mkv"},
       "",
       "Big5",
       "GB18030 (fallback)",
       {"[繁中字幕] 那些年，我們一起追的女孩 (2011).mkv"}},
      {"Big5 short name, encoding field Big5",
       {"\xBBS\xD7U.avi"},
       "big5",
       "Big5",
       "Big5",
       {"艋舺.avi"}},
      {"Shift-JIS collection",
       {"\x8B{\x8D\xE8\x8Fx\x8D\xEC\x95i\x8FW", "\x82\xE0\x82\xCC\x82\xCC\x82\xAF\x95P.avi",
        "\x90\xE7\x82\xC6\x90\xE7\x90q\x82\xCC\x90_\x89"
        "B\x82\xB5.avi",
        "\x83n\x83"
        "E\x83\x8B\x82\xCC\x93\xAE\x82\xAD\x8F\xE9 ~Howl's Moving Castle~.avi"},
       "",
       "Shift_JIS",
       "GB18030 (fallback)",
       {"宮崎駿作品集", "もののけ姫.avi", "千と千尋の神隠し.avi",
        "ハウルの動く城 ~Howl's Moving Castle~.avi"}},
      {"Shift-JIS name alone",
       {"[\x83"
        "A\x83j\x83\x81] \x82\xAF\x82\xA2\x82\xA8\x82\xF1\x81I \x91\xE6"
        "01\x98"
        "b\x81u\x94p\x95\x94\x81I\x81v.mp4"},
       "",
       "Shift_JIS",
       "GB18030 (fallback)",
       {"[アニメ] けいおん！ 第01話「廃部！」.mp4"}},
      {"Shift-JIS with Windows characters",
       {"\x94\xBC\x91\xF2\x92\xBC\x8E\xF7\x81@\x91\xE6\x87@\x98"
        "b\x81`\x94{\x95\xD4\x82\xB5\x81`\x5C\x96{\x95\xD2.mp4"},
       "",
       "Shift_JIS",
       "GB18030 (fallback)",
       {"半沢直樹　第①話～倍返し～\\本編.mp4"}},
      {"EUC-KR drama",
       {"[\xC7\xD1\xB1\xDB\xC0\xDA\xB8\xB7] \xB3\xAA\xC0\xC7 \xBE\xC6\xC0\xFA\xBE\xBE",
        "\xB3\xAA\xC0\xC7 \xBE\xC6\xC0\xFA\xBE\xBE E01.mp4",
        "\xB3\xAA\xC0\xC7 \xBE\xC6\xC0\xFA\xBE\xBE E02.mp4"},
       "",
       "EUC-KR",
       "GB18030 (fallback)",
       {"[한글자막] 나의 아저씨", "나의 아저씨 E01.mp4", "나의 아저씨 E02.mp4"}},
      {"EUC-KR with a UHC syllable",
       {"\x8C"
        "c\xB9\xE6\xB0\xA2\xC7\xCF (1990) \xC0\xFC\xC6\xED",
        "\x8C"
        "c\xB9\xE6\xB0\xA2\xC7\xCF 01\xC8\xAD.avi",
        "\x8C"
        "c\xB9\xE6\xB0\xA2\xC7\xCF 02\xC8\xAD.avi"},
       "",
       "EUC-KR",
       "GB18030 (fallback)",
       {"똠방각하 (1990) 전편", "똠방각하 01화.avi", "똠방각하 02화.avi"}},
      {"CP1251 film in two parts",
       {"\xC8\xF0\xEE\xED\xE8\xFF \xF1\xF3\xE4\xFC\xE1\xFB, \xE8\xEB\xE8 \xD1 "
        "\xEB\xB8\xE3\xEA\xE8\xEC \xEF\xE0\xF0\xEE\xEC! (1975)",
        "\xC8\xF0\xEE\xED\xE8\xFF \xF1\xF3\xE4\xFC\xE1\xFB - 1 \xF1\xE5\xF0\xE8\xFF.avi",
        "\xC8\xF0\xEE\xED\xE8\xFF \xF1\xF3\xE4\xFC\xE1\xFB - 2 \xF1\xE5\xF0\xE8\xFF.avi"},
       "",
       "windows-1251",
       "GB18030 (fallback)",
       {"Ирония судьбы, или С лёгким паром! (1975)", "Ирония судьбы - 1 серия.avi",
        "Ирония судьбы - 2 серия.avi"}},
      // "Ирония" ends in 0xFF, which is never a second byte in GBK: the field is wrong.
      {"CP1251 whose encoding field says GBK",
       {"\xC8\xF0\xEE\xED\xE8\xFF \xF1\xF3\xE4\xFC\xE1\xFB - 1 \xF1\xE5\xF0\xE8\xFF.avi"},
       "GBK",
       "windows-1251",
       "GB18030 (fallback)",
       {"Ирония судьбы - 1 серия.avi"}},
      {"CP1251 name alone",
       {"\xC2\xFB\xF1\xEE\xF6\xEA\xE8\xE9 - \xCA\xEE\xED\xE8 "
        "\xEF\xF0\xE8\xE2\xE5\xF0\xE5\xE4\xEB\xE8\xE2\xFB\xE5.mp3"},
       "",
       "windows-1251",
       "GB18030 (fallback)",
       {"Высоцкий - Кони привередливые.mp3"}},
      {"CP1252 film",
       {"Am\xE9lie (2001)", "Le Fabuleux Destin d'Am\xE9lie Poulain.avi",
        "Sous-titres/Fran\xE7"
        "ais.srt"},
       "",
       "windows-1252",
       "GB18030 (fallback)",
       {"Amélie (2001)", "Le Fabuleux Destin d'Amélie Poulain.avi", "Sous-titres/Français.srt"}},
      {"CP1252 name alone",
       {"Sigur R\xF3s - \xC1g\xE6tis byrjun (1999)"},
       "",
       "windows-1252",
       "GB18030 (fallback)",
       {"Sigur Rós - Ágætis byrjun (1999)"}},
      {"GBK with a cut character and a stray byte",
       {"\xC1\xF7\xC0\xCB\xB5\xD8\xC7\xF2.2019.\xB9\xFA\xD3\xEF\xD6\xD0\xD7\xD6",
        "\xC1\xF7\xC0\xCB\xB5\xD8\xC7\xF2/\xD7\xD6\xC4", "\xCB\xB5\xC3\xF7\xFF.txt"},
       "",
       "GB18030",
       "GB18030 (fallback)",
       {"流浪地球.2019.国语中字", "流浪地球/字\xEF\xBF\xBD", "说明\xEF\xBF\xBD.txt"}},
  };
  return cases;
}

TEST(TextDecoding, LegacyTorrentsDecodeToTheirNames) {
  const bool detector = platform::charset_detector_available();
#ifndef _WIN32
  EXPECT_TRUE(detector) << "uchardet always answers";
#endif
  for (const LegacyTorrent& c : legacy_torrents()) {
    SCOPED_TRACE(c.label);
    const std::vector<std::string_view> texts(c.texts.begin(), c.texts.end());
    const metadata::TextDecoding decoding = metadata::choose_text_decoding(texts, c.hint);
    const std::string& expected = detector ? c.name : c.name_without_detector;
    EXPECT_EQ(decoding.name, expected);
    // Without a detector only the fallback that happens to be right reads the texts right.
    if (decoding.name != c.name && !(c.name == "GB18030" && decoding.name == "GB18030 (fallback)"))
      continue;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(metadata::decode_text(c.texts[i], decoding), c.utf8[i]) << "text " << i;
    }
  }
}

// The detector's own answers, over enough text, land on the charsets they name (uchardet
// says "UHC" for code page 949 and "ISO-8859-1" for Western text, for example).
TEST(DetectCharset, AnswersOverSeveralTextsNameOurCharsets) {
  using platform::Charset;
  struct Case {
    const char* label;
    Charset charset;
  } cases[] = {
      {"GBK torrent of a film", Charset::kGb18030},        {"Big5 album", Charset::kBig5},
      {"Shift-JIS collection", Charset::kShiftJis},        {"EUC-KR drama", Charset::kEucKr},
      {"CP1251 film in two parts", Charset::kWindows1251}, {"CP1252 film", Charset::kWindows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string joined;
    for (const LegacyTorrent& t : legacy_torrents()) {
      if (std::string_view(t.label) != c.label) continue;
      for (const std::string& text : t.texts) joined += text + "\n";
    }
    ASSERT_FALSE(joined.empty());
    const std::optional<Charset> detected = platform::detect_charset(joined);
    if (platform::charset_detector_available()) {
      EXPECT_EQ(detected, c.charset);
    } else {
      EXPECT_EQ(detected, std::nullopt);
    }
  }
}

TEST(TextDecoding, Utf8TextsStayUtf8WhateverTheHint) {
  const std::vector<std::string_view> texts = {"流浪地球.2019.国语中字", "plain.txt",
                                               "Ирония судьбы.avi"};
  for (const char* hint : {"", "GBK", "BIG5", "UTF-8"}) {
    EXPECT_EQ(metadata::choose_text_decoding(texts, hint).name, "UTF-8") << hint;
  }
  EXPECT_EQ(metadata::choose_text_decoding({}, "GBK").name, "UTF-8");
  EXPECT_EQ(metadata::choose_text_decoding({"ascii only"}, "BIG5").name, "UTF-8");
}

TEST(TextDecoding, Utf8WithBrokenBytesKeepsEveryOtherCharacter) {
  const metadata::TextDecoding utf8{"UTF-8"};
  const metadata::TextDecoding keys{"UTF-8 (.utf-8 keys)"};
  EXPECT_EQ(metadata::decode_text("ab\xFF"
                                  "c",
                                  utf8),
            "ab\xEF\xBF\xBD"
            "c");
  EXPECT_EQ(metadata::decode_text("\xE4\xB8/\xE4\xB8\xAD", keys), "\xEF\xBF\xBD\xEF\xBF\xBD/中");
  EXPECT_EQ(metadata::decode_text("\xC0\xAF", utf8), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
  EXPECT_EQ(metadata::decode_text("\xED\xA0\x80", utf8),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // an encoded surrogate
}

// The seam's conversions, byte by byte. Expected characters are the code pages' own (Python's
// codecs and the Windows tables agree on each of these).
TEST(CharsetToUtf8, ReadsEachCodePageAndMarksWhatItCannot) {
  using platform::Charset;
  struct Case {
    Charset charset;
    std::string bytes, utf8;
    std::size_t invalid;
  } cases[] = {
      {Charset::kGb18030, "\xD6\xD0\xCE\xC4/a.txt", "中文/a.txt", 0},
      {Charset::kGb18030, "\x80", "€", 0},                       // code page 936's euro sign
      {Charset::kGb18030, "\xD6\xD0\xCE", "中\xEF\xBF\xBD", 1},  // cut at the end
      {Charset::kGb18030, "\xD6/\xFF", "\xEF\xBF\xBD/\xEF\xBF\xBD", 2},  // the "/" survives
      {Charset::kBig5, "\xA4\xA4\xA4\xE5", "中文", 0},
      {Charset::kBig5, "\xA3\xE1", "€", 0},
      {Charset::kBig5, "\xA3\xFE\xA4\xA4", "\xEF\xBF\xBD中", 1},  // unassigned: both bytes go
      {Charset::kBig5, "\xA4 A", "\xEF\xBF\xBD A", 1},            // a lead byte before a space
      {Charset::kShiftJis, "\\~", "\\~", 0},                      // ASCII stays ASCII
      {Charset::kShiftJis, "\x81\x60", "～", 0},             // the wave dash as Windows reads it
      {Charset::kShiftJis, "\x87\x40", "①", 0},              // an NEC character
      {Charset::kShiftJis, "\xB1\xB2", "ｱｲ", 0},             // half-width katakana
      {Charset::kShiftJis, "\x85\x40", "\xEF\xBF\xBD@", 1},  // an empty row; the "@" survives
      {Charset::kEucKr, "\xC7\xD1\xB1\xDB", "한글", 0},
      {Charset::kEucKr, "\x8C\x63", "똠", 0},  // a UHC syllable
      {Charset::kWindows1251, "\xC0\xE1\xE2\xB8", "Абвё", 0},
      {Charset::kWindows1251,
       "a\x98"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       1},  // unassigned
      {Charset::kWindows1252, "Caf\xE9 \x80", "Café €", 0},
      {Charset::kWindows1252, "\x81\x8D", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},  // unassigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::size_t invalid = 99;
    EXPECT_EQ(platform::charset_to_utf8(c.bytes, c.charset, &invalid), c.utf8);
    EXPECT_EQ(invalid, c.invalid);
  }
}

#ifndef _WIN32
// Tables the native converters have and Windows (or Wine) lacks: GB18030's four-byte
// characters (Wine 8 has no code page 54936 and reads code page 936, which has none), and the
// ETEN kana of Big5 texts (code page 950 gives private-use characters for them).
TEST(CharsetToUtf8, NativeTablesReadFourByteGb18030AndEtenKana) {
  using platform::Charset;
  EXPECT_EQ(platform::charset_to_utf8("\x81\x30\x84\x36", Charset::kGb18030), "¥");
  EXPECT_EQ(platform::charset_to_utf8("\x94\x39\xFC\x36", Charset::kGb18030), "😀");
  EXPECT_EQ(platform::charset_to_utf8("\xC6\xE7\xC6\xE8", Charset::kBig5), "ぁあ");
}
#endif

}  // namespace
