// ManageWindow driven through the real program: a click on a row, renaming, deleting one
// file or the checked ones, clearing the list, opening and locating a file, and the window
// refusing to close.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "tests/gui/listed_torrents.h"

namespace gui {
namespace {

namespace id = shell::id;

constexpr wchar_t kInfoTitle[] = L"信息：";
constexpr wchar_t kPromptTitle[] = L"Morvale提示";
constexpr wchar_t kDeleteQuestion[] =
    L"★真的要永久的从硬盘上删除种子文件吗，而不是只从列表里删除？";
constexpr BoxIcon kInfo = BoxIcon::kInformation;
constexpr wchar_t kBatchDone[] =
    L"种子文件删除完毕，如果种子文件已被BT下载软件载入的话，将删除失败！";

// An association of ".torrent" with a command, in HKEY_CLASSES_ROOT of the tests' Wine
// prefix (Wine's shell does not look in the user's Software\Classes), taken away again when
// this goes away. The prefix is the run's own copy, and it has none of its own.
class TorrentAssociation {
 public:
  static constexpr wchar_t kExtension[] = L".torrent";
  static constexpr wchar_t kClass[] = L"MorvaleBT.GuiTest.torrent";

  static bool exists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, kExtension, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    ::RegCloseKey(key);
    return true;
  }

  explicit TorrentAssociation(const std::wstring& open_command) {
    made_ = set_default(kExtension, kClass) &&
            set_default(std::wstring(kClass) + L"\\shell\\open\\command", open_command);
  }
  ~TorrentAssociation() {
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kClass);
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kExtension);
  }
  TorrentAssociation(const TorrentAssociation&) = delete;
  TorrentAssociation& operator=(const TorrentAssociation&) = delete;

  bool made() const { return made_; }

 private:
  static bool set_default(const std::wstring& key_name, const std::wstring& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
      return false;
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const bool set =
        ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         bytes) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return set;
  }

  bool made_ = false;
};

class ManageWindowTest : public ListedTorrentsTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start());
    manage_ = program_->window_of_class(L"MorvaleBT.ManageWindow");
    ASSERT_NE(manage_, nullptr) << "no ManageWindow";
  }

  HWND item(int control_id) const {
    HWND found = find_control(manage_, control_id);
    EXPECT_NE(found, nullptr) << "no control " << control_id << " on ManageWindow";
    return found;
  }
  // Whether the control itself is shown, also while ManageWindow is hidden.
  bool shown(int control_id) const {
    return (::GetWindowLongW(item(control_id), GWL_STYLE) & WS_VISIBLE) != 0;
  }

  // Clicks a row's name and waits for ManageWindow to show that row's old name.
  void click_row(int row, const std::wstring& old_name) {
    click_at(row_name_point(list(), row));
    ASSERT_TRUE(wait_until([&] {
      return ::IsWindowVisible(manage_) && text_of(item(id::kOldNameBox)) == old_name &&
             !text_of(item(id::kDescriptionBox)).empty();
    })) << "ManageWindow did not show row "
        << row;
  }

  // Presses a label of ManageWindow and returns the message box it shows.
  HWND press_for_box(int control_id) {
    click(item(control_id));
    return wait_dialog(program_->pid());
  }

  // Checks the box's title, text and icon, and answers it.
  void expect_box(HWND box, const std::wstring& title, const std::wstring& text, BoxIcon icon,
                  int button) {
    ASSERT_NE(box, nullptr) << "no message box for " << utf8(text);
    const MessageBoxTexts texts = read_message_box(box);
    EXPECT_EQ(utf8(texts.title), utf8(title));
    EXPECT_EQ(utf8(texts.text), utf8(text));
    EXPECT_EQ(describe(texts.icon_kind), describe(icon)) << utf8(text);
    ASSERT_TRUE(answer(box, button));
  }

  HWND manage_ = nullptr;
};

TEST_F(ManageWindowTest, ClickOnARowShowsItBesideThePointerUntilClosedByItsOwnLabel) {
  add_file(L"a.b.torrent", "multi_file");
  add_file(L"种子.torrent", "gbk_legacy");
  EXPECT_FALSE(::IsWindowVisible(manage_));
  EXPECT_FALSE(shown(id::kBatchDeleteLabel));
  EXPECT_TRUE(shown(id::kClearLabel));
  ASSERT_NO_FATAL_FAILURE(list_files({L"a.b.torrent", L"种子.torrent"}));

  const POINT at = row_name_point(list(), 0);
  ASSERT_NO_FATAL_FAILURE(click_row(0, L"a.b"));
  RECT placed{};
  ::GetWindowRect(manage_, &placed);
  EXPECT_EQ(placed.left, at.x + 45);
  EXPECT_EQ(placed.top, at.y + 15);
  EXPECT_EQ(placed.right - placed.left, 320);
  EXPECT_EQ(placed.bottom - placed.top, 270);
  EXPECT_EQ(utf8(text_of(item(id::kDescriptionBox))), utf8(golden_block("multi_file", 1)));
  EXPECT_TRUE(wait_until([&] { return focus_in_thread_of(manage_) == item(id::kNewNameBox); }));
  EXPECT_TRUE(save_screenshot(manage_, L"manage-window"));

  // A second row: the window moves and shows it; a Chinese name keeps its characters.
  ASSERT_NO_FATAL_FAILURE(click_row(1, L"种子"));
  EXPECT_EQ(utf8(text_of(item(id::kDescriptionBox))), utf8(golden_block("gbk_legacy", 1)));
  RECT moved{};
  ::GetWindowRect(manage_, &moved);
  EXPECT_EQ(moved.top, row_name_point(list(), 1).y + 15);

  // Below the last row there is no row: the selection goes, the window stays as it was.
  RECT list_rect{};
  ::GetWindowRect(list(), &list_rect);
  click_at(POINT{at.x, list_rect.bottom - 30});
  ASSERT_TRUE(wait_until([&] { return selected_row(list()) == -1; }));
  ASSERT_NO_FATAL_FAILURE(change_page());
  RECT after{};
  ::GetWindowRect(manage_, &after);
  EXPECT_EQ(after.left, moved.left);
  EXPECT_EQ(after.top, moved.top);
  EXPECT_EQ(text_of(item(id::kOldNameBox)), L"种子");
  EXPECT_TRUE(::IsWindowVisible(manage_));

  // The platform's close requests are refused: Alt+F4 and a plain WM_CLOSE.
  ASSERT_TRUE(bring_to_front(manage_));
  keys({VK_MENU, VK_F4});
  ::PostMessageW(manage_, WM_CLOSE, 0, 0);
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_TRUE(::IsWindowVisible(manage_));
  EXPECT_TRUE(program_->running());

  // "×" hides it and empties the description.
  click(item(id::kManageCloseLabel));
  ASSERT_TRUE(wait_until([&] { return !::IsWindowVisible(manage_); }));
  EXPECT_EQ(text_of(item(id::kDescriptionBox)), L"");
}

TEST_F(ManageWindowTest, RenameTakesGoodNamesOnlyAndNeverReplacesAFile) {
  add_file(L"x.txt", "single_file");
  add_file(L"taken.torrent", "multi_file");
  ASSERT_NO_FATAL_FAILURE(list_files({L"x.txt"}));
  ASSERT_NO_FATAL_FAILURE(click_row(0, L"x"));

  const std::wstring length_message = L"文件名不能为空或长度超过255位！";
  const std::wstring character_message = L"文件名中不得含有:\\ / : * ? \" < > | 这几个字符！";
  const std::wstring failure_message = L"种子文件改名失败，请确认该文件未在使用中或者文件是否存在!";
  // Only the length message shows the information icon.
  struct Refused {
    std::wstring name;
    std::wstring message;
    BoxIcon icon;
  } refused[] = {
      {L"", length_message, BoxIcon::kInformation},
      {L"a|b", character_message, BoxIcon::kNone},
      {L"a\\b", character_message, BoxIcon::kNone},
      {L"what?", character_message, BoxIcon::kNone},
      {L"taken", failure_message, BoxIcon::kNone},  // taken.torrent is there already
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(utf8(r.name));
    ASSERT_TRUE(enter_text(item(id::kNewNameBox), r.name));
    click(item(id::kRenameButton));
    ASSERT_NO_FATAL_FAILURE(
        expect_box(wait_dialog(program_->pid()), kInfoTitle, r.message, r.icon, IDOK));
    EXPECT_EQ(cell_text(list(), 0, 0), L"x.txt");
    EXPECT_TRUE(on_disk(L"x.txt"));
  }
  EXPECT_EQ(files_.read(L"taken.torrent"), data_file("samples/multi_file.torrent"));

  // The box holds at most 255 bytes of code page 936 text: typed characters stop there,
  // and a pasted text goes in as far as it fits, whole characters only.
  HWND new_name = item(id::kNewNameBox);
  std::wstring chinese_127;  // 254 bytes
  for (int i = 0; i < 127; ++i) chinese_127 += L"种";
  ASSERT_TRUE(enter_text(new_name, L""));
  type(chinese_127 + L"种ab");
  EXPECT_TRUE(wait_until([&] { return text_of(new_name) == chinese_127 + L"a"; }))
      << text_of(new_name).size();
  ASSERT_TRUE(set_clipboard_text(chinese_127 + L"种种"));
  ASSERT_TRUE(enter_text(new_name, L"ab"));
  keys({VK_END});
  keys({VK_CONTROL, 'V'});
  EXPECT_TRUE(wait_until([&] { return text_of(new_name) == L"ab" + chinese_127.substr(1); }))
      << text_of(new_name).size();
  keys({VK_HOME});
  keys({VK_CONTROL, 'V'});  // nothing fits in the one byte left
  type(L"种");
  type(L"c");
  EXPECT_TRUE(wait_until([&] { return text_of(new_name) == L"cab" + chinese_127.substr(1); }))
      << text_of(new_name).size();

  // Accepted names: ".torrent" is always added. 昞 and 貄 end in the bytes of "\" and "|";
  // 127 Chinese characters and one letter make exactly 255 bytes.
  std::wstring bytes_255;
  for (int i = 0; i < 127; ++i) bytes_255 += L"种";
  bytes_255 += L"a";
  const std::wstring names[] = {L"y", L"昞貄", L"abc.torrent", bytes_255};
  std::wstring current = L"x.txt";
  for (const std::wstring& name : names) {
    SCOPED_TRACE(utf8(name));
    ASSERT_TRUE(enter_text(item(id::kNewNameBox), name));
    click(item(id::kRenameButton));
    const std::wstring renamed = name + L".torrent";
    ASSERT_TRUE(wait_until([&] { return cell_text(list(), 0, 0) == renamed; }));
    EXPECT_TRUE(wait_until([&] { return text_of(item(id::kNewNameBox)).empty(); }));
    EXPECT_FALSE(on_disk(current));
    EXPECT_EQ(files_.read(renamed), data_file("samples/single_file.torrent"));
    EXPECT_TRUE(dialogs(program_->pid()).empty());
    current = renamed;
  }
  EXPECT_EQ(cell_text(list(), 0, 1), files_.path() + L"\\");
}

TEST_F(ManageWindowTest, DeleteAsksAndOnYesRemovesTheFileAndTheRow) {
  add_file(L"keep.torrent", "single_file");
  add_file(L"drop.torrent", "multi_file");
  ASSERT_NO_FATAL_FAILURE(list_files({L"keep.torrent", L"drop.torrent"}));
  ASSERT_NO_FATAL_FAILURE(click_row(1, L"drop"));

  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kDeleteLabel), L"警告", kDeleteQuestion, kInfo, IDNO));
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_TRUE(on_disk(L"drop.torrent"));
  EXPECT_EQ(names_in_list(), (std::vector<std::wstring>{L"keep.torrent", L"drop.torrent"}));

  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kDeleteLabel), L"警告", kDeleteQuestion, kInfo, IDYES));
  ASSERT_TRUE(
      wait_until([&] { return names_in_list() == std::vector<std::wstring>{L"keep.torrent"}; }));
  EXPECT_FALSE(on_disk(L"drop.torrent"));
  EXPECT_TRUE(on_disk(L"keep.torrent"));
  EXPECT_TRUE(::IsWindowVisible(manage_));
  EXPECT_TRUE(dialogs(program_->pid()).empty());
}

TEST_F(ManageWindowTest, BatchDeleteRemovesExactlyTheCheckedFilesAndRows) {
  const std::vector<std::wstring> names = {L"r0.torrent", L"r1.torrent", L"r2.torrent",
                                           L"r3.torrent", L"r4.torrent"};
  for (const auto& name : names) add_file(name, "single_file");
  ASSERT_NO_FATAL_FAILURE(list_files(names));

  // Real clicks on the check boxes: each release over the list updates the two labels.
  for (int row : {1, 3, 4}) {
    click_at(row_check_point(list(), row));
    ASSERT_TRUE(wait_until([&] { return check_state(list(), row) == 1; })) << "row " << row;
  }
  ASSERT_NO_FATAL_FAILURE(click_row(0, L"r0"));
  EXPECT_TRUE(wait_until([&] { return shown(id::kBatchDeleteLabel) && shown(id::kClearLabel); }));
  EXPECT_TRUE(save_screenshot(manage_, L"manage-window-checked-rows"));

  const std::wstring question =
      std::wstring(kDeleteQuestion) + L"\r\n点击'是'永久删除; 点击'否'不删除！";
  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kBatchDeleteLabel), L"警告！", question, kInfo, IDNO));
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_EQ(names_in_list(), names);

  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kBatchDeleteLabel), L"警告！", question, kInfo, IDYES));
  HWND done = wait_dialog(program_->pid());
  ASSERT_NE(done, nullptr);
  EXPECT_FALSE(::IsWindowEnabled(list())) << "the list takes input during the batch delete";
  EXPECT_EQ(names_in_list(), (std::vector<std::wstring>{L"r0.torrent", L"r2.torrent"}));
  ASSERT_NO_FATAL_FAILURE(expect_box(done, kPromptTitle, kBatchDone, kInfo, IDOK));
  EXPECT_TRUE(wait_until([&] { return ::IsWindowEnabled(list()) != 0; }));
  EXPECT_EQ(files_.names(), (std::vector<std::wstring>{L"r0.torrent", L"r2.torrent"}));

  // The label stays until the next click on the list; with none checked the batch delete
  // still asks, deletes nothing and says it is done.
  EXPECT_TRUE(shown(id::kBatchDeleteLabel));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kBatchDeleteLabel), L"警告！", question, kInfo, IDYES));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(wait_dialog(program_->pid()), kPromptTitle, kBatchDone, kInfo, IDOK));
  EXPECT_EQ(names_in_list(), (std::vector<std::wstring>{L"r0.torrent", L"r2.torrent"}));
  EXPECT_EQ(files_.names(), (std::vector<std::wstring>{L"r0.torrent", L"r2.torrent"}));

  // A click on a row with nothing checked hides both labels; the release of a click that
  // checks a row shows both again.
  ASSERT_NO_FATAL_FAILURE(change_page());  // back to the list
  ASSERT_NO_FATAL_FAILURE(click_row(1, L"r2"));
  EXPECT_TRUE(wait_until([&] { return !shown(id::kBatchDeleteLabel) && !shown(id::kClearLabel); }));
  click_at(row_check_point(list(), 0));
  ASSERT_TRUE(wait_until([&] { return check_state(list(), 0) == 1; }));
  EXPECT_TRUE(wait_until([&] { return shown(id::kBatchDeleteLabel) && shown(id::kClearLabel); }));
}

// The batch delete label stays shown when the last row goes by a single delete (only a click
// on the list changes it); pressed then, it finds no files.
TEST_F(ManageWindowTest, BatchDeleteOnAnEmptiedListSaysThereAreNoFiles) {
  add_file(L"only.torrent", "single_file");
  ASSERT_NO_FATAL_FAILURE(list_files({L"only.torrent"}));
  click_at(row_check_point(list(), 0));
  ASSERT_TRUE(wait_until([&] { return check_state(list(), 0) == 1; }));
  ASSERT_NO_FATAL_FAILURE(click_row(0, L"only"));
  ASSERT_TRUE(wait_until([&] { return shown(id::kBatchDeleteLabel); }));

  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kDeleteLabel), L"警告", kDeleteQuestion, kInfo, IDYES));
  ASSERT_TRUE(wait_until([&] { return row_count(list()) == 0; }));
  EXPECT_FALSE(on_disk(L"only.torrent"));
  EXPECT_TRUE(::IsWindowVisible(manage_));
  EXPECT_TRUE(shown(id::kBatchDeleteLabel));

  ASSERT_NO_FATAL_FAILURE(expect_box(press_for_box(id::kBatchDeleteLabel), kInfoTitle,
                                     L"当前没有文件", BoxIcon::kNone, IDOK));
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_TRUE(dialogs(program_->pid()).empty()) << "the batch delete went on";
  EXPECT_EQ(row_count(list()), 0);
}

TEST_F(ManageWindowTest, ClearingEmptiesTheListHidesTheWindowAndKeepsTheFiles) {
  add_file(L"one.torrent", "single_file");
  add_file(L"two.torrent", "multi_file");
  ASSERT_NO_FATAL_FAILURE(list_files({L"one.torrent", L"two.torrent"}));
  click_at(row_check_point(list(), 0));
  ASSERT_TRUE(wait_until([&] { return check_state(list(), 0) == 1; }));
  ASSERT_NO_FATAL_FAILURE(click_row(1, L"two"));
  ASSERT_TRUE(wait_until([&] { return shown(id::kClearLabel); }));

  const std::wstring question =
      L"是否清空列表项目，注意：清空列表不会删除文件本身，只是不在列表中显示";
  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kClearLabel), L"提示", question, kInfo, IDNO));
  ASSERT_NO_FATAL_FAILURE(change_page());
  EXPECT_EQ(row_count(list()), 2);
  EXPECT_TRUE(::IsWindowVisible(manage_));

  ASSERT_NO_FATAL_FAILURE(
      expect_box(press_for_box(id::kClearLabel), L"提示", question, kInfo, IDYES));
  EXPECT_TRUE(wait_until([&] { return row_count(list()) == 0 && !::IsWindowVisible(manage_); }));
  EXPECT_EQ(files_.names(), (std::vector<std::wstring>{L"one.torrent", L"two.torrent"}));
}

// 打开种子 hands the row's file to the program that opens torrents (here a command that writes
// the path it was given into a file); 定位种子 shows it in the file explorer, which comes up
// on the file's folder in a process of its own.
TEST_F(ManageWindowTest, OpenHandsTheFileToItsProgramAndLocateShowsItInTheExplorer) {
  ASSERT_FALSE(TorrentAssociation::exists()) << "the prefix has an association for .torrent";
  const std::wstring marker = files_.path_of(L"opened.txt");
  TorrentAssociation association(L"cmd.exe /c echo \"%1\">\"" + marker + L"\"");
  ASSERT_TRUE(association.made());
  add_file(L"film.torrent", "single_file");
  add_file(L"other.torrent", "multi_file");
  ASSERT_NO_FATAL_FAILURE(list_files({L"other.torrent", L"film.torrent"}));
  ASSERT_NO_FATAL_FAILURE(click_row(1, L"film"));

  const std::string handed = "\"" + utf8(path_of(L"film.torrent")) + "\"\r\n";
  click(item(id::kOpenTorrentLabel));
  EXPECT_TRUE(wait_until([&] { return files_.read(L"opened.txt") == handed; }))
      << "the command was given: " << files_.read(L"opened.txt");
  EXPECT_TRUE(dialogs(program_->pid()).empty());

  std::set<HWND> before;
  for (HWND window : all_windows()) before.insert(window);
  click(item(id::kLocateLabel));
  HWND explorer = nullptr;
  ASSERT_TRUE(wait_until([&] {
    for (HWND window : all_windows())
      if (!before.count(window) && class_of(window) == L"ExplorerWClass") explorer = window;
    return explorer != nullptr;
  })) << "no explorer window";
  const std::wstring& folder = files_.path();
  EXPECT_EQ(utf8(text_of(explorer)), utf8(folder.substr(folder.rfind(L'\\') + 1)));
  EXPECT_NE(process_of(explorer), program_->pid());
  EXPECT_TRUE(save_screenshot(explorer, L"manage-window-located"));
  // The program did not wait for the explorer: it answers while the explorer is open.
  EXPECT_EQ(text_of(item(id::kOldNameBox)), L"film");
  ::PostMessageW(explorer, WM_CLOSE, 0, 0);
  EXPECT_TRUE(wait_until([&] { return !::IsWindow(explorer); }));
}

}  // namespace
}  // namespace gui
