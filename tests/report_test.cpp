#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "list/report.h"
#include "platform/file.h"
#include "test_files.h"

namespace {

const std::string kData = MORVALE_TEST_DATA_DIR;
const std::string kSeparator =
    "=======================================================\r\n\xA1\xDE:";
const std::string kMissingFile =
    "\r\n******\xCE\xC4\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA\xBB\xF2"
    "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA******";  // 文件不存在或无法打开

// Rows of three cells, as the list holds them; a row past the end reads as empty texts.
class Rows : public list::CellSource {
 public:
  std::vector<std::vector<std::string>> cells;
  int row_count() const override { return static_cast<int>(cells.size()); }
  int column_count() const override { return 3; }
  std::string cell_text(int row, int column) const override {
    if (row < 0 || row >= row_count()) return {};
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
};

std::string golden(const std::string& name) {
  return testing_support::read_bytes(kData + "/golden/" + name + ".mode0.txt");
}

class ReportTest : public testing::Test {
 protected:
  // Copies a sample torrent into the temporary folder and returns its row.
  std::vector<std::string> row_for(const std::string& sample, const std::string& name) {
    // Written through the program's own file layer, which takes code page 936 names.
    EXPECT_TRUE(platform::write_file_exclusive(
        dir_.path() + separator() + name,
        testing_support::read_bytes(kData + "/samples/" + sample + ".torrent")));
    return {name, dir_.path() + separator(), "1KB"};
  }
  static std::string separator() {
#ifdef _WIN32
    return "\\";
#else
    return "/";
#endif
  }
  std::string path_of(const std::vector<std::string>& row) const { return row[1] + row[0]; }

  // The report with the progress after every row.
  std::string report(const Rows& rows, std::vector<int>* progress = nullptr,
                     const std::function<void()>& before_row = {}) {
    return list::build_report_text(rows, rows.row_count(), before_row, [&](int p) {
      if (progress) progress->push_back(p);
    });
  }

  testing_support::TempDir dir_;
};

TEST_F(ReportTest, OneRowIsOneEntry) {
  Rows rows;
  rows.cells = {row_for("single_file", "a.torrent")};
  std::vector<int> progress;
  EXPECT_EQ(report(rows, &progress),
            kSeparator + path_of(rows.cells[0]) + "\r\n" + golden("single_file"));
  EXPECT_EQ(progress, std::vector<int>{100});
}

TEST_F(ReportTest, EntriesFollowInRowOrderWithNothingBetween) {
  Rows rows;
  rows.cells = {row_for("multi_file", "m.torrent"), row_for("gbk_legacy", "\xD6\xD6.torrent"),
                row_for("not_torrent", "n.txt")};
  std::vector<int> progress;
  int calls = 0;
  const std::string text = report(rows, &progress, [&] { ++calls; });
  EXPECT_EQ(text, kSeparator + path_of(rows.cells[0]) + "\r\n" + golden("multi_file") + kSeparator +
                      path_of(rows.cells[1]) + "\r\n" + golden("gbk_legacy") + kSeparator +
                      path_of(rows.cells[2]) + "\r\n" + golden("not_torrent"));
  EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
  EXPECT_EQ(calls, 3);
}

TEST_F(ReportTest, MissingFileGetsItsPathAndTheNextSeparatorFollowsOnItsLine) {
  Rows rows;
  rows.cells = {row_for("single_file", "a.torrent"),
                {"gone.torrent", dir_.path() + separator(), "1KB"},
                row_for("multi_file", "b.torrent")};
  EXPECT_EQ(report(rows), kSeparator + path_of(rows.cells[0]) + "\r\n" + golden("single_file") +
                              kSeparator + path_of(rows.cells[1]) + "\r\n" + kMissingFile +
                              kSeparator + path_of(rows.cells[2]) + "\r\n" + golden("multi_file"));
}

// The count is taken once: a row removed while the report runs reads as empty texts, so
// its entry has an empty path and the missing-file text; nothing of another row is
// repeated or read out of range.
TEST_F(ReportTest, RowRemovedWhileTheReportRunsReadsAsEmpty) {
  Rows rows;
  rows.cells = {row_for("single_file", "a.torrent"), row_for("multi_file", "b.torrent")};
  const std::string first = path_of(rows.cells[0]);
  int calls = 0;
  std::vector<int> progress;
  const std::string text = report(rows, &progress, [&] {
    if (++calls == 2) rows.cells.pop_back();
  });
  EXPECT_EQ(text, kSeparator + first + "\r\n" + golden("single_file") + kSeparator + "\r\n" +
                      kMissingFile);
  EXPECT_EQ(progress, (std::vector<int>{50, 100}));
}

TEST(ReportProgress, CutTowardZero) {
  EXPECT_EQ(list::report_progress(1, 3), 33);
  EXPECT_EQ(list::report_progress(2, 3), 66);
  EXPECT_EQ(list::report_progress(3, 3), 100);
  EXPECT_EQ(list::report_progress(1, 7), 14);
  EXPECT_EQ(list::report_progress(2000000, 3000000), 66);  // no overflow in done × 100
}

}  // namespace
