// The torrent list's menu of collection tools driven through the real program: magnet links
// to the clipboard, files named after their torrents, the duplicates checked; on the
// checked rows or the clicked one, on an empty list, and on a long list that changes while
// a tool runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "list/list_file.h"
#include "tests/gui/listed_torrents.h"
#include "ui/program_values.h"

namespace gui {
namespace {

namespace id = shell::id;

constexpr wchar_t kInfoTitle[] = L"信息：";
constexpr wchar_t kPromptTitle[] = L"Morvale提示";

// The samples' magnet links, as the command line's golden files give them.
constexpr wchar_t kSingleFileMagnet[] =
    L"magnet:?xt=urn:btih:7da1293a49bd1f17557bcd4ec889ef40317342a8&dn=%E6%B5%8B%E8%AF%95%E5%BD%B1%"
    L"E7"
    L"%89%87.mkv&tr=http%3A%2F%2Ftracker.example.com%3A8080%2Fannounce";
constexpr wchar_t kHybridMagnet[] =
    L"magnet:?xt=urn:btih:290ba83910db5ff77b3df291afe519c5ee95f24a&xt=urn:btmh:"
    L"12205608b14f4adacd9a2256faba9460721574df15cebe0f1ccd8e1b78c0392a7a01&dn=%E4%B8%93%E8%BE%91&"
    L"tr=http%3A%2F%2Ftracker.example.com%2Fannounce&tr=udp%3A%2F%2Fbackup.example.net%3A6969%"
    L"2Fannounce";

// The menu's items, in their order; the third follows a separator.
enum class Item { kCopyMagnets = 1, kRenameByName = 2, kCheckDuplicates = 3 };

// A single-file torrent named in Korean, which code page 936 cannot write.
std::string hangul_torrent() {
  const std::string name = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEC\x98\x81\xED\x99\x94";
  return "d4:infod6:lengthi1e4:name" + std::to_string(name.size()) + ":" + name +
         "12:piece lengthi16384e6:pieces20:" + std::string(20, 'p') + "ee";
}

// Dark pixels inside the menu's frame: the ink of enabled items (disabled ones are grey).
int ink_pixels(HWND menu) {
  const art::Image image = settled_capture(menu);
  int ink = 0;
  for (int y = 4; y + 4 < image.height; ++y) {
    for (int x = 4; x + 4 < image.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40)
        ++ink;
    }
  }
  return ink;
}

class CollectionMenuTest : public ListedTorrentsTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }

  HWND manage_window() const { return program_->window_of_class(L"MorvaleBT.ManageWindow"); }

  // A right click on the row's name (or on `at`), and the menu it opens.
  HWND open_menu_at(POINT at) {
    right_click_at(at);
    HWND menu = wait_menu(program_->pid());
    EXPECT_NE(menu, nullptr) << "no menu for the right click";
    return menu;
  }
  HWND open_menu_on_row(int row) { return open_menu_at(row_name_point(list(), row)); }

  // Picks an item of the open menu with the keyboard, and waits for the menu to go.
  void choose(Item item) {
    for (int i = 0; i < static_cast<int>(item); ++i) keys({VK_DOWN});
    keys({VK_RETURN});
    ASSERT_TRUE(wait_until([&] { return !menu_shown(program_->pid()); })) << "the menu stayed";
  }

  // The message box the program shows next: its title, text and icon, then answered.
  void expect_box(const std::wstring& title, const std::wstring& text, BoxIcon icon,
                  int button = IDOK) {
    HWND box = wait_dialog(program_->pid());
    ASSERT_NE(box, nullptr) << "no message box for " << utf8(text);
    const MessageBoxTexts texts = read_message_box(box);
    EXPECT_EQ(utf8(texts.title), utf8(title));
    EXPECT_EQ(utf8(texts.text), utf8(text));
    EXPECT_EQ(describe(texts.icon_kind), describe(icon)) << utf8(text);
    ASSERT_TRUE(answer(box, button));
  }

  void check_only(const std::set<int>& rows) {
    for (int row = 0; row < row_count(list()); ++row)
      ASSERT_TRUE(set_check(list(), row, rows.count(row) != 0));
  }

  std::vector<int> checks() const {
    std::vector<int> states;
    for (int row = 0; row < row_count(list()); ++row) states.push_back(check_state(list(), row));
    return states;
  }

  std::set<std::wstring> files_on_disk() const {
    const std::vector<std::wstring> names = files_.names();
    return std::set<std::wstring>(names.begin(), names.end());
  }
};

TEST_F(CollectionMenuTest, CopiesTheMagnetLinksOfTheCheckedRowsOrTheClickedOne) {
  add_file(L"a.torrent", "single_file");
  add_file(L"b.torrent", "hybrid");
  add_file(L"bad.torrent", "not_torrent");
  add_file(L"gone.torrent", "multi_file");
  ASSERT_NO_FATAL_FAILURE(
      list_files({L"a.torrent", L"b.torrent", L"bad.torrent", L"gone.torrent"}));
  ASSERT_TRUE(::DeleteFileW(path_of(L"gone.torrent").c_str()));

  // Nothing checked: the right-clicked row alone. The right click does not bring up the
  // management window, which the left click shows.
  HWND menu = open_menu_on_row(1);
  ASSERT_NE(menu, nullptr);
  EXPECT_GT(ink_pixels(menu), 0) << "the items are not enabled";
  EXPECT_TRUE(save_screenshot(main_, L"collection-menu"));
  EXPECT_TRUE(save_screenshot(menu, L"collection-menu-items"));
  EXPECT_FALSE(::IsWindowVisible(manage_window()));
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCopyMagnets));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(kInfoTitle, L"已成功复制 1 个磁力链接到剪贴板！", BoxIcon::kInformation));
  EXPECT_EQ(utf8(clipboard_text()), utf8(kHybridMagnet));

  // Checked rows, whichever row is clicked: a link a line, the files that hold no torrent
  // (or are gone) counted.
  ASSERT_NO_FATAL_FAILURE(check_only({0, 1, 2, 3}));
  ASSERT_NE(open_menu_on_row(3), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCopyMagnets));
  ASSERT_NO_FATAL_FAILURE(expect_box(kInfoTitle,
                                     L"已成功复制 2 个磁力链接到剪贴板！\r\n"
                                     L"另有 2 个文件不存在或是无效的种子，已跳过。",
                                     BoxIcon::kInformation));
  EXPECT_EQ(utf8(clipboard_text()),
            utf8(std::wstring(kSingleFileMagnet) + L"\r\n" + kHybridMagnet));

  // No torrent among them: the clipboard keeps what it held.
  ASSERT_TRUE(set_clipboard_text(L"before"));
  ASSERT_NO_FATAL_FAILURE(check_only({2, 3}));
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCopyMagnets));
  ASSERT_NO_FATAL_FAILURE(expect_box(
      kInfoTitle, L"没有复制任何磁力链接，所选的种子文件不存在或是无效的种子！", BoxIcon::kNone));
  EXPECT_EQ(clipboard_text(), L"before");

  // The keyboard's Shift+F10 opens the menu below the selected row and acts on it.
  ASSERT_NO_FATAL_FAILURE(check_only({}));
  ASSERT_NE(open_menu_on_row(0), nullptr);  // selects row 0 and gives the list the focus
  keys({VK_ESCAPE});
  ASSERT_TRUE(wait_until([&] { return !menu_shown(program_->pid()); }));
  ASSERT_TRUE(bring_to_front(main_));
  keys({VK_SHIFT, VK_F10});
  menu = wait_menu(program_->pid());
  ASSERT_NE(menu, nullptr) << "Shift+F10 opened no menu";
  RECT placed{};
  ::GetWindowRect(menu, &placed);
  EXPECT_GT(placed.top, row_name_point(list(), 0).y);
  EXPECT_LE(placed.top, row_name_point(list(), 1).y);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCopyMagnets));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(kInfoTitle, L"已成功复制 1 个磁力链接到剪贴板！", BoxIcon::kInformation));
  EXPECT_EQ(utf8(clipboard_text()), utf8(kSingleFileMagnet));

  // The menu key as well.
  ASSERT_NE(open_menu_on_row(1), nullptr);
  keys({VK_ESCAPE});
  ASSERT_TRUE(wait_until([&] { return !menu_shown(program_->pid()); }));
  ASSERT_TRUE(bring_to_front(main_));
  keys({VK_APPS});
  ASSERT_NE(wait_menu(program_->pid()), nullptr) << "the menu key opened no menu";
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCopyMagnets));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(kInfoTitle, L"已成功复制 1 个磁力链接到剪贴板！", BoxIcon::kInformation));
  EXPECT_EQ(utf8(clipboard_text()), utf8(kHybridMagnet));
}

// Every kind of file at once: free names, a name taken by a file outside the list and one
// taken by an earlier file of the run, a file named right already, a name code page 936
// cannot write, a read-only file, a file held open, one that holds no torrent and one that
// is gone. No file is replaced, and the rows follow, also after a restart.
TEST_F(CollectionMenuTest, RenamesTheFilesAfterTheirTorrentsAndNeverReplacesOne) {
  add_file(L"3f2a.torrent", "single_file");
  add_file(L"b91c.torrent", "single_file");
  add_file(L"老种子合集.torrent", "gbk_legacy");
  add_file(L"x1.torrent", "multi_file");
  files_.write(L"合集UTF8.torrent", "not in the list");
  files_.write(L"hangul.torrent", hangul_torrent());
  add_file(L"ro.torrent", "v2_single");
  add_file(L"held.torrent", "hybrid");
  add_file(L"bad.torrent", "not_torrent");
  add_file(L"gone.torrent", "padded_v1");
  const std::vector<std::wstring> listed = {
      L"3f2a.torrent", L"b91c.torrent", L"老种子合集.torrent", L"x1.torrent",  L"hangul.torrent",
      L"ro.torrent",   L"held.torrent", L"bad.torrent",        L"gone.torrent"};
  ASSERT_NO_FATAL_FAILURE(list_files(listed));
  ASSERT_TRUE(::DeleteFileW(path_of(L"gone.torrent").c_str()));
  ASSERT_TRUE(::SetFileAttributesW(path_of(L"ro.torrent").c_str(), FILE_ATTRIBUTE_READONLY));
  // Held as a client holds a torrent it has loaded: no sharing of deletes and renames.
  HANDLE held = ::CreateFileW(path_of(L"held.torrent").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::set<std::wstring> before = files_on_disk();

  ASSERT_NO_FATAL_FAILURE(check_only({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kRenameByName));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(L"提示", L"将 9 个种子重命名为种子内的名称？", BoxIcon::kInformation, IDNO));
  ASSERT_NO_FATAL_FAILURE(change_page());  // the program has taken the answer
  EXPECT_EQ(files_on_disk(), before);
  EXPECT_EQ(names_in_list(), listed);

  ASSERT_NO_FATAL_FAILURE(change_page());
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kRenameByName));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(L"提示", L"将 9 个种子重命名为种子内的名称？", BoxIcon::kInformation, IDYES));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(kPromptTitle,
                 L"种子重命名完毕！共重命名了 5 个种子文件。\r\n"
                 L"1 个种子文件的名称已是种子内的名称，未改动。\r\n"
                 L"2 个文件不存在或是无效的种子，未改动。\r\n"
                 L"1 个种子文件改名失败，请确认文件未在使用中或者文件是否存在！",
                 BoxIcon::kInformation));
  ::CloseHandle(held);

  const std::vector<std::wstring> renamed = {L"测试影片.mkv.torrent", L"测试影片.mkv (2).torrent",
                                             L"老种子合集.torrent",   L"合集UTF8 (2).torrent",
                                             L"___ __.torrent",       L"单个文件.mkv.torrent",
                                             L"held.torrent",         L"bad.torrent",
                                             L"gone.torrent"};
  EXPECT_EQ(names_in_list(), renamed);
  EXPECT_EQ(files_on_disk(),
            (std::set<std::wstring>{L"测试影片.mkv.torrent", L"测试影片.mkv (2).torrent",
                                    L"老种子合集.torrent", L"合集UTF8.torrent",
                                    L"合集UTF8 (2).torrent", L"___ __.torrent",
                                    L"单个文件.mkv.torrent", L"held.torrent", L"bad.torrent"}));
  EXPECT_EQ(files_.read(L"合集UTF8.torrent"), "not in the list");
  EXPECT_EQ(files_.read(L"测试影片.mkv (2).torrent"), data_file("samples/single_file.torrent"));
  EXPECT_EQ(files_.read(L"合集UTF8 (2).torrent"), data_file("samples/multi_file.torrent"));
  for (int row = 0; row < row_count(list()); ++row)
    EXPECT_EQ(cell_text(list(), row, 1), files_.path() + L"\\") << row;
  ::SetFileAttributesW(path_of(L"单个文件.mkv.torrent").c_str(), FILE_ATTRIBUTE_NORMAL);

  // The list file keeps the new names.
  HWND close = control(id::kCloseLabel);
  press(close);
  release(close);
  ASSERT_EQ(program_->wait_exit(), 0u);
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(names_in_list(), renamed);
}

TEST_F(CollectionMenuTest, ChecksTheLaterCopiesOfEachTorrentForTheBatchDelete) {
  add_file(L"a.torrent", "single_file");
  add_file(L"b.torrent", "multi_file");
  add_file(L"c.torrent", "single_file");
  add_file(L"d.torrent", "hybrid");
  add_file(L"e.torrent", "multi_file");
  add_file(L"f.torrent", "not_torrent");
  add_file(L"g.torrent", "single_file");
  ASSERT_NO_FATAL_FAILURE(list_files({L"a.torrent", L"b.torrent", L"c.torrent", L"d.torrent",
                                      L"e.torrent", L"f.torrent", L"g.torrent"}));
  const std::wstring found_text =
      L"个重复的种子（与列表中前面的种子相同），点击种子后可在种子管理中'批量永久删除'。";

  // Among the checked rows only.
  ASSERT_NO_FATAL_FAILURE(check_only({1, 2, 4}));
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCheckDuplicates));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(kPromptTitle, L"已勾选 1 " + found_text, BoxIcon::kInformation));
  EXPECT_EQ(checks(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));

  ASSERT_NO_FATAL_FAILURE(check_only({0, 1, 3}));
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCheckDuplicates));
  ASSERT_NO_FATAL_FAILURE(expect_box(kPromptTitle, L"没有发现重复的种子！", BoxIcon::kInformation));
  EXPECT_EQ(checks(), (std::vector<int>(7, 0)));

  // None checked: the whole list.
  ASSERT_NE(open_menu_on_row(5), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCheckDuplicates));
  ASSERT_NO_FATAL_FAILURE(expect_box(
      kPromptTitle, L"已勾选 3 " + found_text + L"\r\n1 个文件不存在或是无效的种子，未参与比较。",
      BoxIcon::kInformation));
  EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1, 0, 1, 0, 1}));

  // The management window's batch delete then takes the copies, and only them.
  click_at(row_name_point(list(), 0));
  HWND manage = manage_window();
  ASSERT_TRUE(wait_until([&] { return ::IsWindowVisible(manage) != 0; }));
  HWND batch = find_control(manage, id::kBatchDeleteLabel);
  ASSERT_TRUE(wait_until([&] { return ::IsWindowVisible(batch) != 0; }));
  click(batch);
  ASSERT_NO_FATAL_FAILURE(expect_box(
      L"警告！",
      L"★真的要永久的从硬盘上删除种子文件吗，而不是只从列表里删除？\r\n点击'是'永久删除; "
      L"点击'否'不删除！",
      BoxIcon::kInformation, IDYES));
  ASSERT_NO_FATAL_FAILURE(expect_box(
      kPromptTitle, L"种子文件删除完毕，如果种子文件已被BT下载软件载入的话，将删除失败！",
      BoxIcon::kInformation));
  EXPECT_EQ(names_in_list(),
            (std::vector<std::wstring>{L"a.torrent", L"b.torrent", L"d.torrent", L"f.torrent"}));
  EXPECT_EQ(files_on_disk(),
            (std::set<std::wstring>{L"a.torrent", L"b.torrent", L"d.torrent", L"f.torrent"}));
}

// On an empty list, and below the rows of a list where nothing is checked, the items that
// have nothing to act on are disabled; choosing one does nothing.
TEST_F(CollectionMenuTest, ItemsWithNothingToActOnAreDisabled) {
  HWND list_view = list();
  RECT bounds{};
  ::GetWindowRect(list_view, &bounds);
  const POINT inside{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  HWND menu = open_menu_at(inside);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ink_pixels(menu), 0) << "an item is enabled on an empty list";
  EXPECT_TRUE(save_screenshot(main_, L"collection-menu-empty-list"));
  keys({VK_DOWN});
  keys({VK_RETURN});
  keys({VK_ESCAPE});
  ASSERT_TRUE(wait_until([&] { return !menu_shown(program_->pid()); }));
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_TRUE(dialogs(program_->pid()).empty());
}

// Ten thousand rows over a few files (a torrent, its copy, another torrent, a file that is
// gone). The tool lets messages through as it reads: a message box asked for meanwhile
// holds it where it is, with nothing checked yet; a list cleared under it leaves it
// nothing to check.
class LongListMenuTest : public CollectionMenuTest {
 protected:
  void SetUp() override {}

  static constexpr int kRows = 10000;

  void start_with_rows() {
    add_file(L"a.torrent", "single_file");
    add_file(L"b.torrent", "single_file");
    add_file(L"c.torrent", "multi_file");
    const std::wstring folder = files_.path() + L"\\";
    const wchar_t* names[] = {L"a.torrent", L"b.torrent", L"c.torrent", L"missing.torrent"};
    std::string text;
    for (int row = 0; row < kRows; ++row) {
      text += platform::wide_to_cp936(names[row % 4]) + "*-*" + platform::wide_to_cp936(folder) +
              "*-*1 KB=-=";
    }
    ASSERT_TRUE(list::write_list_file(platform::wide_to_cp936(folder_.path_of(L"torrentdat.db")),
                                      shell::list_file_password(), text));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(row_count(list()), kRows);
  }

  // The search help's message box, asked for by a message the program takes at its next
  // dispatch.
  void ask_for_a_box() const {
    ::SendNotifyMessageW(main_, WM_COMMAND, MAKEWPARAM(id::kSearchHelp, shell::kLabelPressed), 0);
  }
};

TEST_F(LongListMenuTest, ChecksTheCopiesWhileTheWindowAnswers) {
  ASSERT_NO_FATAL_FAILURE(start_with_rows());
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCheckDuplicates));
  ask_for_a_box();
  HWND box = wait_dialog(program_->pid());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(read_message_box(box).text.substr(0, 6), L"本软件有一个") << "the tool ended first";
  EXPECT_EQ(check_state(list(), 1), 0);
  EXPECT_EQ(check_state(list(), kRows - 3), 0);
  ASSERT_TRUE(answer(box, IDOK));
  ASSERT_NO_FATAL_FAILURE(expect_box(kPromptTitle,
                                     L"已勾选 2500 个重复的种子（与列表中前面的种子相同），"
                                     L"点击种子后可在种子管理中'批量永久删除'。\r\n"
                                     L"2500 个文件不存在或是无效的种子，未参与比较。",
                                     BoxIcon::kInformation));
  // Each look at a row crosses to the program and back: a spread of rows, both ends
  // included, rather than all ten thousand.
  ASSERT_EQ(row_count(list()), kRows);
  for (int row = 0; row < kRows; row += row < 8 || row >= kRows - 8 ? 1 : 37)
    ASSERT_EQ(check_state(list(), row), row % 4 == 1 ? 1 : 0) << row;
}

TEST_F(LongListMenuTest, EndsOnTheListAsItIsWhenClearedUnderIt) {
  ASSERT_NO_FATAL_FAILURE(start_with_rows());
  ASSERT_NE(open_menu_on_row(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(Item::kCheckDuplicates));
  // The management window's clear label, pressed while the tool reads.
  ::SendNotifyMessageW(manage_window(), WM_COMMAND,
                       MAKEWPARAM(id::kClearLabel, shell::kLabelPressed), 0);
  ASSERT_NO_FATAL_FAILURE(
      expect_box(L"提示", L"是否清空列表项目，注意：清空列表不会删除文件本身，只是不在列表中显示",
                 BoxIcon::kInformation, IDYES));
  ASSERT_NO_FATAL_FAILURE(expect_box(
      kPromptTitle, L"没有发现重复的种子！\r\n2500 个文件不存在或是无效的种子，未参与比较。",
      BoxIcon::kInformation));
  EXPECT_EQ(row_count(list()), 0);
  EXPECT_EQ(files_on_disk(), (std::set<std::wstring>{L"a.torrent", L"b.torrent", L"c.torrent"}));
}

}  // namespace
}  // namespace gui
