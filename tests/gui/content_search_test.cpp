// The content search driven through the real program: the listed torrents come from a disk
// search of the tests' drive, which holds copies of the sample torrents.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/gui/search_fixture.h"
#include "ui/program_values.h"
#include "ui/unscramble.h"

namespace gui {
namespace {

namespace id = shell::id;

constexpr char kTitle[] = "Morvale提示";

struct Placed {
  const wchar_t* path;    // on the drive
  const wchar_t* sample;  // the sample torrent copied there
};

// The film's block shows 测试影片.mkv; the set's holds 合集2011 and 视频.mkv; the old
// set's 老种子合集; the junk is no torrent. jobs.torrent is never reported, whatever it
// holds, but Jobs.torrent is.
const Placed kPlaced[] = {
    {L"film.torrent", L"single_file.torrent"},     {L"jobs.torrent", L"single_file.torrent"},
    {L"x\\Jobs.torrent", L"single_file.torrent"},  {L"sets\\set.torrent", L"multi_file.torrent"},
    {L"sets\\old.torrent", L"gbk_legacy.torrent"}, {L"junk.torrent", L"not_torrent.torrent"},
};

class ContentSearchTest : public DriveTest {
 protected:
  void SetUp() override {
    const std::filesystem::path samples(wide(MORVALE_TEST_DATA_DIR "/samples"));
    for (const Placed& placed : kPlaced) {
      const std::filesystem::path target(on_drive(placed.path));
      std::filesystem::create_directories(target.parent_path());
      std::filesystem::copy_file(samples / placed.sample, target);
    }
  }

  HWND box() const { return control(id::kSearchBox); }
  HWND results() const { return control(id::kResultList); }
  std::string result_label() const { return utf8(text_of(control(id::kResultLabel))); }

  // The row paths of the listed torrents with these names, in the torrent list's order,
  // as the results list should show them.
  std::vector<std::wstring> rows_named(const std::set<std::wstring>& names) const {
    HWND list = control(id::kTorrentList);
    std::vector<std::wstring> paths;
    for (int row = 0; row < row_count(list); ++row) {
      const std::wstring name = cell_text(list, row, 0);
      if (names.count(name)) paths.push_back(cell_text(list, row, 1) + name);
    }
    return paths;
  }

  // Waits for the program's notice, checks its title and text, and closes it.
  void expect_notice(const std::string& text) {
    HWND notice = wait_dialog(program_->pid());
    ASSERT_NE(notice, nullptr) << "no notice for " << text;
    const MessageBoxTexts texts = read_message_box(notice);
    EXPECT_EQ(utf8(texts.title), kTitle);
    EXPECT_EQ(utf8(texts.text), text);
    ASSERT_TRUE(answer(notice, IDOK));
  }

  static std::string count_label(int count) {
    return "已搜索到：" + std::to_string(count) + " 个种子内含有您搜索的内容！双击定位种子位置。";
  }
};

TEST_F(ContentSearchTest, ReportsTheListedTorrentsWhoseDescriptionHoldsTheWord) {
  ASSERT_NO_FATAL_FAILURE(start_on_drive());
  ASSERT_NO_FATAL_FAILURE(search_drive_to_end(6));

  // By the button: every torrent that downloads an .mkv file, but not jobs.torrent.
  ASSERT_NO_FATAL_FAILURE(type_word(L"mkv"));
  click(control(id::kSearchButton));
  const auto mkv = rows_named({L"film.torrent", L"Jobs.torrent", L"set.torrent"});
  ASSERT_EQ(mkv.size(), 3u);
  EXPECT_TRUE(page_shows(1));
  EXPECT_TRUE(wait_until([&] { return list_box_lines(results()) == mkv; }));
  EXPECT_EQ(result_label(), count_label(3));
  EXPECT_TRUE(save_screenshot(main_, L"content-search-results"));

  // A double-click on a line shows its file in the file explorer: the explorer's window
  // comes up on the file's folder, here the first line's.
  std::set<HWND> before;
  for (HWND window : all_windows()) before.insert(window);
  RECT first{};
  ::SendMessageW(results(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  POINT at{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
  ::ClientToScreen(results(), &at);
  double_click(at);
  HWND explorer = nullptr;
  EXPECT_TRUE(wait_until([&] {
    for (HWND window : all_windows())
      if (!before.count(window) && class_of(window) == L"ExplorerWClass") explorer = window;
    return explorer != nullptr;
  })) << "no explorer window";
  if (explorer) {
    const std::wstring folder = mkv[0].substr(0, mkv[0].rfind(L'\\'));
    EXPECT_EQ(utf8(text_of(explorer)), utf8(folder.substr(folder.rfind(L'\\') + 1)));
    EXPECT_NE(process_of(explorer), program_->pid());
    EXPECT_TRUE(save_screenshot(explorer, L"content-search-located"));
    ::PostMessageW(explorer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return !::IsWindow(explorer); }));
  }

  // By Enter, with full-width spaces around the word; the earlier lines go.
  ASSERT_NO_FATAL_FAILURE(type_word(L"\u3000合集 "));
  press_enter();
  const auto sets = rows_named({L"set.torrent", L"old.torrent"});
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_TRUE(wait_until([&] { return list_box_lines(results()) == sets; }));
  EXPECT_EQ(result_label(), count_label(2));
  EXPECT_EQ(shown_page(main_), 1);

  // Capitals matter; nothing found empties the list and keeps the last count line.
  ASSERT_NO_FATAL_FAILURE(type_word(L"MKV"));
  press_enter();
  ASSERT_NO_FATAL_FAILURE(expect_notice("没有包含您搜索文字的种子文件！"));
  EXPECT_TRUE(list_box_lines(results()).empty());
  EXPECT_EQ(result_label(), count_label(2));
  EXPECT_EQ(shown_page(main_), 1);
}

TEST_F(ContentSearchTest, RefusesWhatIsNoWordAndShowsTheHiddenNote) {
  ASSERT_NO_FATAL_FAILURE(start_on_drive());
  // An empty list is told first, even with the placeholder in the box.
  click(control(id::kSearchButton));
  ASSERT_NO_FATAL_FAILURE(expect_notice("种子列表中没有任何文件！请打开文件或点击'自动搜索'"));

  ASSERT_NO_FATAL_FAILURE(search_drive_to_end(6));
  ASSERT_EQ(utf8(text_of(box())), "请输入搜索内容...");
  click(control(id::kSearchButton));
  ASSERT_NO_FATAL_FAILURE(expect_notice("请输入想搜索的内容"));

  ASSERT_NO_FATAL_FAILURE(type_word(L"m"));
  press_enter();
  ASSERT_NO_FATAL_FAILURE(expect_notice("您没有输入要搜索的内容或内容太短！"));

  // The hidden word empties the box and shows the team's note in place of a search.
  const std::string word = shell::hidden_search_word();
  ASSERT_NO_FATAL_FAILURE(type_word(wide(word)));
  press_enter();
  const std::string note = utf8(platform::cp936_to_wide(
      shell::unscramble_text(shell::scrambled_hidden_message(), shell::unscramble_alphabet())));
  ASSERT_FALSE(note.empty());
  ASSERT_NO_FATAL_FAILURE(expect_notice(note));
  EXPECT_TRUE(text_of(box()).empty());

  // None of these searched: the results page was never shown and holds nothing.
  EXPECT_EQ(shown_page(main_), 0);
  EXPECT_TRUE(list_box_lines(results()).empty());
  EXPECT_EQ(result_label(), "");

  // One Chinese character is long enough.
  ASSERT_NO_FATAL_FAILURE(type_word(L"影"));
  press_enter();
  EXPECT_TRUE(wait_until([&] {
    return list_box_lines(results()) == rows_named({L"film.torrent", L"Jobs.torrent"});
  }));
  EXPECT_EQ(shown_page(main_), 1);
}

}  // namespace
}  // namespace gui
