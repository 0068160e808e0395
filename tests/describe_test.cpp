#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "metadata/describe.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using metadata::DescribeStatus;

const std::string kData = MORVALE_TEST_DATA_DIR;

// Every golden block was written by hand from the rules, byte for byte; mode 2 gives the
// same short block as mode 0.
TEST(DescribeTorrent, MatchesEveryGoldenBlock) {
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(kData + "/golden")) {
    const std::string file = entry.path().filename().string();
    const std::size_t dot = file.find(".mode");
    ASSERT_NE(dot, std::string::npos) << file;
    const std::string name = file.substr(0, dot);
    const int mode = file[dot + 5] - '0';
    const std::string torrent = kData + "/samples/" + name + ".torrent";
    const std::string expected = testing_support::read_bytes(entry.path().string());
    EXPECT_EQ(metadata::describe_torrent(torrent, mode), expected) << file;
    if (mode == 0) {
      EXPECT_EQ(metadata::describe_torrent(torrent, 2), expected) << file;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(DescribeTorrent, FilesWithNothingToReadGiveTheMissingFileMessage) {
  testing_support::TempDir dir;
  const std::string expected = "\r\n******文件不存在或无法打开******";
  for (const std::string& path :
       {dir.path_of("missing.torrent"), dir.write("empty.torrent", ""), dir.path()}) {
    for (int mode : {0, 1}) {
      const metadata::Description d = metadata::describe_torrent_with_status(path, mode);
      EXPECT_EQ(platform::cp936_to_utf8(d.text), expected) << path;
      EXPECT_EQ(d.status, DescribeStatus::kUnreadable);
    }
  }
}

TEST(DescribeTorrent, ContentThatHoldsNoTorrentIsCalledInvalid) {
  const std::string expected = "\r\n******无效的种子或假种子******";
  for (const char* content : {"hello", "l4:namee", "d3:foo3:bare", "d"}) {
    const metadata::Description d = metadata::describe_content(content, 1);
    EXPECT_EQ(platform::cp936_to_utf8(d.text), expected) << content;
    EXPECT_EQ(d.status, DescribeStatus::kNotTorrent);
  }
}

TEST(DescribeTorrent, ShortAndFullBlocksOfAMinimalTorrent) {
  const std::string content =
      "d4:infod6:lengthi1048576e4:name5:a.iso12:piece lengthi16384e6:pieces1:xee";
  EXPECT_EQ(platform::cp936_to_utf8(metadata::describe_content(content, 0).text),
            "∞:a.iso\r\n\r\na.iso  大小：1 MB\r\n\r\n√生成时间：1970年1月1日8时\r\n\r\n"
            "√块大小：16 KB\r\n\r\n√生成种子的软件：\r\n√种子编码：\r\n√种子制作人：匿名\r\n");
  EXPECT_EQ(platform::cp936_to_utf8(metadata::describe_content(content, 1).text),
            "∞:a.iso\r\n\r\n------以下为种子中的文件------\r\na.iso  大小：1 MB\r\n"
            "------以下为种子附加信息------\r\n√生成时间：1970年1月1日8时\r\n\r\n"
            "√块大小：16 KB\r\n\r\n√生成种子的软件：\r\n√种子编码：\r\n√种子制作人：匿名\r\n\r\n"
            "------以下为种子连接服务器------\r\n\r\n");
}

// Describing keeps the last reader for the next file. A window message dispatched while a
// large file is read may ask for another description; each gets its own block.
const char* g_inner_path = nullptr;
std::string g_inner_text;
bool g_inner_asked = false;

TEST(DescribeTorrent, ADescriptionAskedForWhileAFileIsReadIsItsOwn) {
  testing_support::TempDir dir;
  std::string outer = "d4:infod5:filesl";
  for (int i = 0; outer.size() < 30000; ++i)
    outer += "d6:lengthi" + std::to_string(i * 1000) + "e4:pathl5:outereee";
  outer += "e4:name5:outeree";
  const std::string outer_path = dir.write("outer.torrent", outer);
  const std::string inner_path =
      dir.write("inner.torrent", "d4:infod6:lengthi5e4:name5:inner12:piece lengthi1eee");
  const std::string outer_alone = metadata::describe_torrent(outer_path, 0);
  const std::string inner_alone = metadata::describe_torrent(inner_path, 0);
  ASSERT_NE(outer_alone, inner_alone);

  g_inner_path = inner_path.c_str();
  g_inner_asked = false;
  platform::set_dispatch_hook([] {
    if (g_inner_asked) return;
    g_inner_asked = true;
    g_inner_text = metadata::describe_torrent(g_inner_path, 0);
  });
  const std::string outer_text = metadata::describe_torrent(outer_path, 0);
  platform::set_dispatch_hook(nullptr);
  EXPECT_EQ(outer_text, outer_alone);
  EXPECT_EQ(g_inner_text, inner_alone);
  // And the reader kept afterwards serves the next description as well.
  EXPECT_EQ(metadata::describe_torrent(inner_path, 0), inner_alone);
  EXPECT_EQ(metadata::describe_torrent(outer_path, 0), outer_alone);
}

// A torrent of fifty thousand files takes megabytes of decoding and summarizing, and the
// window is kept answering between the steps, not only while the file is read: a
// description asked for at each of those dispatches is its own, and so is the large one.
int g_dispatches = 0;

TEST(DescribeTorrent, AHugeTorrentDispatchesBetweenItsStepsAndStaysExact) {
  testing_support::TempDir dir;
  std::string huge = "d4:infod5:filesl";
  for (int i = 0; i < 50000; ++i)
    huge += "d6:lengthi" + std::to_string(i * 1000 + 1) + "e4:pathl9:file" +
            std::to_string(10000 + i) + "eee";
  huge += "e4:name4:huge12:piece lengthi16384eee";
  const std::string inner_path =
      dir.write("inner.torrent", "d4:infod6:lengthi5e4:name5:inner12:piece lengthi1eee");
  const std::string inner_alone = metadata::describe_torrent(inner_path, 0);
  for (const int mode : {0, 1}) {
    const std::string huge_alone = metadata::describe_content(huge, mode).text;
    g_inner_path = inner_path.c_str();
    g_dispatches = 0;
    platform::set_dispatch_hook([] {
      // The inner description dispatches too; it asks for no other.
      static bool inside = false;
      if (inside) return;
      inside = true;
      ++g_dispatches;
      g_inner_text = metadata::describe_torrent(g_inner_path, 0);
      inside = false;
    });
    const std::string huge_text = metadata::describe_content(huge, mode).text;
    platform::set_dispatch_hook(nullptr);
    EXPECT_EQ(huge_text, huge_alone) << mode;
    EXPECT_EQ(g_inner_text, inner_alone) << mode;
    // Decoding dispatches once as it starts; the steps after it dispatch too.
    EXPECT_GE(g_dispatches, 2) << mode;
  }
}

}  // namespace
