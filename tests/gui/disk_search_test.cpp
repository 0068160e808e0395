// The disk search driven through the real program on the tests' own drive letter: the rows
// it lists and their order, the status line, the stop label, and the clear question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/search_fixture.h"

namespace gui {
namespace {

namespace id = shell::id;

// The controls a disk search disables while it runs.
constexpr int kControlsOffDuringSearch[] = {
    id::kDriveBox,     id::kDiskSearchButton, id::kOpenButton, id::kToolsButton,
    id::kReportButton, id::kAllDrives,        id::kOneDrive,   id::kSearchButton,
};

class DiskSearchTest : public DriveTest {
 protected:
  HWND list() const { return control(id::kTorrentList); }

  bool controls_enabled(bool enabled) const {
    for (const int control_id : kControlsOffDuringSearch)
      if ((::IsWindowEnabled(control(control_id)) != FALSE) != enabled) return false;
    return true;
  }

  bool stop_label_shown() const { return ::IsWindowVisible(control(id::kStopLabel)) != FALSE; }

  // A row the disk search makes: unchecked, icon 0, its folder on the drive.
  ListRow row(const wchar_t* name, const wchar_t* folder, const wchar_t* size) const {
    return ListRow{{name, on_drive(folder), size}, 0, 0};
  }
};

// Each folder holds at most one listed file and one folder that holds any, so the order of
// discovery is fixed: a folder's files before its subfolders, depth first.
TEST_F(DiskSearchTest, OneDriveSearchListsTheDriveInReverseOrderOfDiscovery) {
  write_file(L"first.torrent", std::string(2048, 'x'));
  write_file(L"readme.txt", "not a torrent");
  write_file(L"a\\HIDDEN.TORRENT", std::string(1300, 'x'));
  ::SetFileAttributesW(on_drive(L"a\\HIDDEN.TORRENT").c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  write_file(L"a\\b\\big.torrent", std::string(525000, 'x'));
  write_file(L"a\\b\\edge.torrent", std::string(524999, 'x'));
  // A folder named like a torrent is walked into, not listed.
  write_file(L"a\\b\\种子.torrent\\深.torrent", std::string(10, 'x'));
  make_directory(L"empty");
  ASSERT_NO_FATAL_FAILURE(start_on_drive());
  ASSERT_TRUE(controls_enabled(true));
  ASSERT_FALSE(stop_label_shown());

  click(control(id::kNavAbout));
  ASSERT_TRUE(page_shows(2));
  click(control(id::kDiskSearchButton));
  // While it runs (it blinks its first status for almost a second): the list page, the
  // stop label, the controls off.
  EXPECT_TRUE(wait_until([&] { return stop_label_shown() && controls_enabled(false); }));
  EXPECT_EQ(shown_page(main_), 0);
  ASSERT_TRUE(status_becomes(finished_status(4), std::chrono::minutes(1))) << status();

  EXPECT_EQ(describe(read_rows(list(), 3)),
            describe(std::vector<ListRow>{
                row(L"深.torrent", L"a\\b\\种子.torrent\\", L"0 KB"),
                row(L"edge.torrent", L"a\\b\\", L"512.7 KB"),
                row(L"HIDDEN.TORRENT", L"a\\", L"1.3 KB"),
                row(L"first.torrent", L"", L"2 KB"),
            }));
  EXPECT_TRUE(wait_until([&] { return !stop_label_shown() && controls_enabled(true); }));
  EXPECT_TRUE(wait_until([&] {
    for (int row = 0; row < 4; ++row)
      if (!row_name_drawn(list(), row)) return false;
    return true;
  }));
  EXPECT_TRUE(save_screenshot(main_, L"disk-search-finished"));
}

// The search must still be walking when the stop is pressed. Files go in fast, so beside its
// files each folder holds empty folders, which the walk lists one by one: the rows come in
// bursts for several seconds.
TEST_F(DiskSearchTest, StopKeepsTheRowsFoundAndANewSearchRunsToItsEnd) {
  constexpr int kFolders = 40;
  constexpr int kFilesPerFolder = 50;
  constexpr int kEmptyFoldersPerFolder = 2000;
  for (int folder = 0; folder < kFolders; ++folder) {
    const std::wstring name = L"f" + std::to_wstring(folder);
    for (int file = 0; file < kFilesPerFolder; ++file)
      write_file(name + L"\\t" + std::to_wstring(file) + L".torrent", "d");
    for (int empty = 0; empty < kEmptyFoldersPerFolder; ++empty)
      make_directory(name + L"\\e" + std::to_wstring(empty));
  }
  const int total = kFolders * kFilesPerFolder;
  ASSERT_NO_FATAL_FAILURE(start_on_drive());

  click(control(id::kDiskSearchButton));
  ASSERT_TRUE(wait_until([&] { return row_count(list()) >= 20; }, std::chrono::minutes(1)));
  // The status timer writes the drive and the count found so far.
  EXPECT_TRUE(wait_until([&] {
    return status().rfind("正在搜索" + utf8(drive_) + "盘 找到了：", 0) == 0;
  })) << status();
  // The rows are seen while the walk goes on, not only at its end.
  EXPECT_TRUE(wait_until([&] { return row_name_drawn(list(), 0) && row_name_drawn(list(), 9); }));
  EXPECT_TRUE(save_screenshot(main_, L"disk-search-in-progress"));

  // Enter in the search box runs a content search in the middle of the walk, which waits
  // for it and then goes on. The files hold no torrent, so every row's text is the
  // invalid-torrent message: the rows listed at that moment are reported, and as new rows
  // go in at the top, they are the list's last rows afterwards.
  ASSERT_NO_FATAL_FAILURE(type_word(L"假种子"));
  press_enter();
  ASSERT_TRUE(page_shows(1));
  const int rows_seen = row_count(list());
  ASSERT_TRUE(wait_until([&] { return row_count(list()) > rows_seen; })) << "the walk stopped";
  const std::vector<std::wstring> reported = list_box_lines(control(id::kResultList));
  EXPECT_GE(reported.size(), 20u);

  // A selected row stays selected as new rows go in above it. Rows go in between any two
  // looks at the list, so a row and its path count only when the selection did not move.
  const auto selection = [&](int& row, std::wstring& path) {
    return wait_until([&] {
      row = selected_row(list());
      path = cell_text(list(), row, 1) + cell_text(list(), row, 0);
      return row >= 0 && selected_row(list()) == row;
    });
  };
  ASSERT_TRUE(select_row(list(), 3));
  int selected = -1;
  std::wstring selected_path;
  ASSERT_TRUE(selection(selected, selected_path));
  ASSERT_TRUE(wait_until([&] { return selected_row(list()) > selected + 5; }))
      << "the walk stopped";
  int moved = -1;
  std::wstring moved_path;
  ASSERT_TRUE(selection(moved, moved_path));
  EXPECT_EQ(moved_path, selected_path);

  click(control(id::kStopLabel));
  ASSERT_TRUE(status_becomes("用户停止了搜索！")) << status();
  EXPECT_TRUE(wait_until([&] { return !stop_label_shown() && controls_enabled(true); }));
  const int kept = row_count(list());
  EXPECT_GT(kept, static_cast<int>(reported.size()));
  EXPECT_LT(kept, total);
  std::vector<std::wstring> last_rows;
  for (int row = kept - static_cast<int>(reported.size()); row < kept; ++row)
    last_rows.push_back(cell_text(list(), row, 1) + cell_text(list(), row, 0));
  EXPECT_EQ(reported, last_rows);
  // The rows stay; nothing is added after the stop.
  click(control(id::kNavList));
  ASSERT_TRUE(page_shows(0));
  EXPECT_EQ(row_count(list()), kept);
  EXPECT_TRUE(save_screenshot(main_, L"disk-search-stopped"));

  ASSERT_NO_FATAL_FAILURE(search_drive_to_end(total));
  EXPECT_EQ(row_count(list()), total);
  EXPECT_TRUE(controls_enabled(true));
}

TEST_F(DiskSearchTest, NoToTheClearQuestionStartsNothing) {
  write_file(L"one.torrent", "d");
  write_file(L"sub\\two.torrent", "d");
  ASSERT_NO_FATAL_FAILURE(start_on_drive());
  ASSERT_NO_FATAL_FAILURE(search_drive_to_end(2));
  const std::vector<std::string> rows = describe(read_rows(list(), 3));
  write_file(L"three.torrent", "d");

  click(control(id::kNavAbout));
  ASSERT_TRUE(page_shows(2));
  click(control(id::kDiskSearchButton));
  HWND question = wait_dialog(program_->pid());
  ASSERT_NE(question, nullptr);
  const MessageBoxTexts texts = read_message_box(question);
  EXPECT_EQ(utf8(texts.title), "Morvale提示");
  EXPECT_EQ(utf8(texts.text), "发现当面列表框内有数据,是否清除后再搜索新的？");
  EXPECT_EQ(shown_page(main_), 0);
  ASSERT_TRUE(answer(question, IDNO));

  // Nothing started: the page change below is handled at once, and nothing has changed.
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_EQ(status(), finished_status(2));
  EXPECT_EQ(describe(read_rows(list(), 3)), rows);
  EXPECT_FALSE(stop_label_shown());
  EXPECT_TRUE(controls_enabled(true));

  // Yes clears the list and searches again.
  ASSERT_NO_FATAL_FAILURE(search_drive_to_end(3));
}

// Every fixed drive is walked in the system's order, C: first; the notice comes before the
// walk, and the stop ends it on whichever drive it has reached.
TEST_F(DiskSearchTest, AllDrivesSearchTellsItsDurationAndStops) {
  folder_.write(L"planted.torrent", "d");
  ASSERT_NO_FATAL_FAILURE(start_on_drive());
  click(control(id::kAllDrives));
  ASSERT_TRUE(wait_until(
      [&] { return ::SendMessageW(control(id::kAllDrives), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  click(control(id::kDiskSearchButton));
  HWND notice = wait_dialog(program_->pid());
  ASSERT_NE(notice, nullptr) << "no notice before searching every drive";
  const MessageBoxTexts texts = read_message_box(notice);
  EXPECT_EQ(utf8(texts.title), "Morvale提示");
  EXPECT_EQ(utf8(texts.text),
            "全盘搜索会根据您的磁盘大小和读写速度来决定搜索用时，请耐心等待!\r\n"
            "您可以随时点击下面的停止按钮来终止搜索");
  EXPECT_TRUE(controls_enabled(false));
  ASSERT_TRUE(answer(notice, IDOK));

  // The torrent beside the program is on C:, walked first.
  const std::wstring planted_folder = folder_.path() + L"\\";
  const auto planted_row = [&] {
    for (int row = 0; row < row_count(list()); ++row)
      if (cell_text(list(), row, 0) == L"planted.torrent" &&
          cell_text(list(), row, 1) == planted_folder)
        return row;
    return -1;
  };
  ASSERT_TRUE(wait_until([&] { return planted_row() >= 0; }, std::chrono::minutes(1))) << status();
  ASSERT_TRUE(wait_until([&] { return status().rfind("正在搜索", 0) == 0; })) << status();
  click(control(id::kStopLabel));
  ASSERT_TRUE(status_becomes("用户停止了搜索！")) << status();
  EXPECT_TRUE(wait_until([&] { return !stop_label_shown() && controls_enabled(true); }));
  EXPECT_GE(planted_row(), 0);
}

}  // namespace
}  // namespace gui
