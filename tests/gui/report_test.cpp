// The report driven through the real program: the message for an empty list, the
// progress row while it is built, ReportWindow's text, copying it and saving it.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "list/report.h"
#include "tests/gui/listed_torrents.h"

namespace gui {
namespace {

namespace id = shell::id;

constexpr wchar_t kPromptTitle[] = L"Morvale提示";
constexpr wchar_t kSeparator[] = L"=======================================================\r\n∞:";

std::string bencoded(const std::string& text) { return std::to_string(text.size()) + ":" + text; }

// A torrent of `files` files, each under a first folder of its own, so that its short
// description has a line for every file; every 40th folder name is longer than the report
// box is wide. Kept below the size the open command takes.
std::string many_files_torrent(int seed, int files) {
  std::string entries;
  for (int file = 0; file < files; ++file) {
    std::string folder = "目录" + std::to_string(seed) + "-" + std::to_string(file);
    if (file % 40 == 0)
      folder += " " + std::string(200, static_cast<char>('a' + file % 26)) + "长名";
    entries += "d6:lengthi" + std::to_string(1000 + file * 37) + "e4:pathl" + bencoded(folder) +
               bencoded("f.bin") + "ee";
  }
  return "d8:encoding5:UTF-84:infod5:filesl" + entries + "e4:name" +
         bencoded("合集" + std::to_string(seed)) + "12:piece lengthi16384e6:pieces0:ee";
}

// The rows of the program's list as it shows them, for the report the portable code makes.
class ShownRows : public list::CellSource {
 public:
  explicit ShownRows(HWND list) : list_(list) {}
  int row_count() const override { return gui::row_count(list_); }
  int column_count() const override { return 3; }
  std::string cell_text(int row, int column) const override {
    return platform::wide_to_cp936(gui::cell_text(list_, row, column));
  }

 private:
  HWND list_;
};

// Where two long texts first differ, to say so without printing them.
std::string first_difference(const std::wstring& got, const std::wstring& expected) {
  const auto at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  const auto index = static_cast<std::size_t>(at.first - got.begin());
  return "lengths " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at " + std::to_string(index) + ": got \"" +
         utf8(got.substr(index, 40)) + "\", expected \"" + utf8(expected.substr(index, 40)) + "\"";
}

class ReportTest : public ListedTorrentsTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }

  // Every message of the report shows the information icon.
  void expect_box(HWND box, const std::wstring& title, const std::wstring& text) {
    ASSERT_NE(box, nullptr) << "no message box for " << utf8(text);
    const MessageBoxTexts texts = read_message_box(box);
    EXPECT_EQ(utf8(texts.title), utf8(title));
    EXPECT_EQ(utf8(texts.text), utf8(text));
    EXPECT_EQ(describe(texts.icon_kind), describe(BoxIcon::kInformation)) << utf8(text);
    ASSERT_TRUE(answer(box, IDOK));
  }

  int progress() const {
    return static_cast<int>(send_value(control(id::kReportProgress), PBM_GETPOS));
  }

  // Asks the program to show the search help, a message box; sent, not typed, so the
  // program takes it at its next dispatch, inside a running report.
  void ask_for_a_box() const {
    ::SendNotifyMessageW(main_, WM_COMMAND, MAKEWPARAM(id::kSearchHelp, shell::kLabelPressed), 0);
  }

  void press_report_button() const {
    ::SendNotifyMessageW(main_, WM_COMMAND, MAKEWPARAM(id::kReportButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(control(id::kReportButton)));
  }

  HWND report_window() const { return program_->window_of_class(L"MorvaleBT.ReportWindow"); }
  HWND report_item(int control_id) const { return find_control(report_window(), control_id); }

  // ReportWindow's text box once it holds `length` characters or more; nullptr when it does
  // not come to. The program opens the window, makes its controls and then puts the report
  // in, and this process may look in between.
  HWND report_box_holding(std::size_t length, std::chrono::milliseconds deadline = kDeadline) {
    HWND box = nullptr;
    const bool holds = wait_until(
        [&] {
          box = report_window() ? report_item(id::kReportBox) : nullptr;
          return box && static_cast<std::size_t>(send_value(box, WM_GETTEXTLENGTH)) >= length;
        },
        deadline);
    return holds ? box : nullptr;
  }

  // Presses a ReportWindow button whose answer is a message box, and checks the box.
  void press_and_expect(int button, const std::wstring& title, const std::wstring& text) {
    click(report_item(button));
    ASSERT_NO_FATAL_FAILURE(expect_box(wait_dialog(program_->pid()), title, text));
  }

  // Saves the report through the save dialog as `path`.
  void save_as_file(const std::wstring& path, const std::wstring& message) {
    click(report_item(id::kSaveReportButton));
    HWND dialog = wait_dialog(program_->pid());
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    ASSERT_TRUE(save_as(dialog, path));
    ASSERT_NO_FATAL_FAILURE(expect_box(wait_dialog(program_->pid()), kPromptTitle, message));
  }
};

TEST_F(ReportTest, ReportOfTheListWithProgressThenCopiedAndSaved) {
  // An empty list has nothing to report.
  click(control(id::kReportButton));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(wait_dialog(program_->pid()), kPromptTitle,
                 L"种子列表中没有任何文件可生成报表的！请打开文件或点击'自动搜索'"));
  EXPECT_EQ(report_window(), nullptr);

  add_file(L"one.torrent", "single_file");
  add_file(L"gone.torrent", "multi_file");
  add_file(L"种子.torrent", "gbk_legacy");
  ASSERT_NO_FATAL_FAILURE(list_files({L"one.torrent", L"gone.torrent", L"种子.torrent"}));
  ASSERT_TRUE(::DeleteFileW(path_of(L"gone.torrent").c_str()));
  ASSERT_NO_FATAL_FAILURE(change_page());  // the report brings the list page forward
  const std::wstring expected = kSeparator + path_of(L"one.torrent") + L"\r\n" +
                                golden_block("single_file", 0) + kSeparator +
                                path_of(L"gone.torrent") + L"\r\n" + kMissingFileText + kSeparator +
                                path_of(L"种子.torrent") + L"\r\n" + golden_block("gbk_legacy", 0);

  // The report is started and held at its first dispatch by a message box (asked for after
  // the button's click, so the program takes it inside the report): meanwhile the list page
  // shows, the navigation bar is hidden and the timer moves the bar on. How far each row
  // sets the bar is ProgressShowsEachRowOfThreeDone's matter.
  HWND nav = control(id::kNavBar);
  EXPECT_EQ(progress(), 0);
  press_report_button();
  ask_for_a_box();
  HWND pause = wait_dialog(program_->pid(), kPromptTitle);
  ASSERT_NE(pause, nullptr) << "the report never stopped for a message";
  EXPECT_FALSE(::IsWindowVisible(nav)) << "the box came outside the report";
  EXPECT_EQ(shown_page(main_), 0);
  const int held_at = progress();
  EXPECT_TRUE(wait_until([&] { return progress() >= held_at + 2; }))
      << "the timer does not move the bar: " << progress();
  EXPECT_TRUE(save_screenshot(main_, L"report-running"));
  ASSERT_TRUE(answer(pause, IDOK));
  ASSERT_TRUE(wait_until([&] { return ::IsWindowVisible(nav) != 0; }))
      << "the navigation bar did not come back";
  EXPECT_EQ(progress(), 100);

  HWND box = report_box_holding(expected.size());
  ASSERT_NE(box, nullptr) << "no report window with the report";
  HWND window = report_window();
  EXPECT_EQ(text_of(window), L"种子情况报表");
  RECT size{};
  ::GetWindowRect(window, &size);
  EXPECT_EQ(size.right - size.left, 410);
  EXPECT_EQ(size.bottom - size.top, 640);
  EXPECT_EQ(utf8(text_of(box)), utf8(expected));
  EXPECT_EQ(text_of(report_item(id::kCopyReportButton)), L"复制下来");
  EXPECT_EQ(text_of(report_item(id::kSaveReportButton)), L"另存为文件");
  EXPECT_TRUE(save_screenshot(window, L"report-window"));

  // Copy: the text as it stands in the box.
  ASSERT_NO_FATAL_FAILURE(
      press_and_expect(id::kCopyReportButton, L"信息：", L"已成功复制到了剪辑！"));
  EXPECT_EQ(utf8(clipboard_text()), utf8(expected));
  // With the locale whose ANSI code page is 936, whatever keyboard layout was active.
  EXPECT_EQ(clipboard_locale(), 0x0804u);

  // Save: the dialog opens in the program's folder with the proposed name; a name without
  // an extension gets ".TXT"; the file holds the text as code page 936 bytes, no BOM.
  click(report_item(id::kSaveReportButton));
  HWND dialog = wait_dialog(program_->pid());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog_folder(dialog), folder_.path());
  EXPECT_EQ(dialog_file_name(dialog), L"我的种子列表.TXT");
  ASSERT_TRUE(save_as(dialog, files_.path_of(L"report")));
  ASSERT_NO_FATAL_FAILURE(
      expect_box(wait_dialog(program_->pid()), kPromptTitle, L"已成功保存为文本文件！"));
  EXPECT_EQ(files_.read(L"report.TXT"), platform::wide_to_cp936(expected));

  // An edited text is saved as edited, over the earlier file; an empty one gives an empty
  // file.
  const std::wstring edited = L"改过的报表\r\nline 2";
  send_text(box, WM_SETTEXT, 0, edited);
  ASSERT_NO_FATAL_FAILURE(save_as_file(files_.path_of(L"report.TXT"), L"已成功保存为文本文件！"));
  EXPECT_EQ(files_.read(L"report.TXT"), platform::wide_to_cp936(edited));
  send_text(box, WM_SETTEXT, 0, L"");
  ASSERT_NO_FATAL_FAILURE(save_as_file(files_.path_of(L"empty.txt"), L"已成功保存为文本文件！"));
  EXPECT_TRUE(::GetFileAttributesW(files_.path_of(L"empty.txt").c_str()) !=
              INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(files_.read(L"empty.txt"), "");

  // A file another program holds open without sharing cannot be written.
  send_text(box, WM_SETTEXT, 0, edited);
  HANDLE held = ::CreateFileW(files_.path_of(L"held.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_NO_FATAL_FAILURE(
      save_as_file(files_.path_of(L"held.txt"), L"保存文件失败，请确认文件被占用或系统问题！"));
  ::CloseHandle(held);
  EXPECT_EQ(files_.read(L"held.txt"), "");

  // A second report while ReportWindow is open shows the new text there.
  ASSERT_TRUE(::DeleteFileW(path_of(L"one.torrent").c_str()));
  // (ReportWindow lies over the button, so the click is sent as the button would send it.)
  press_report_button();
  const std::wstring second = kSeparator + path_of(L"one.torrent") + L"\r\n" + kMissingFileText +
                              kSeparator + path_of(L"gone.torrent") + L"\r\n" + kMissingFileText +
                              kSeparator + path_of(L"种子.torrent") + L"\r\n" +
                              golden_block("gbk_legacy", 0);
  EXPECT_TRUE(wait_until([&] { return text_of(report_item(id::kReportBox)) == second; }))
      << utf8(text_of(report_item(id::kReportBox)));
  EXPECT_EQ(report_window(), window);
}

// Three rows whose files take a while to read: listed while small (the open command refuses
// large files), then made large. The program reads a file a piece at a time and dispatches
// before each piece, so it answers the bar's position all along; each row's end shows.
TEST_F(ReportTest, ProgressShowsEachRowOfThreeDone) {
  const std::vector<std::wstring> names = {L"p1.torrent", L"p2.torrent", L"p3.torrent"};
  for (const auto& name : names) add_file(name, "single_file");
  ASSERT_NO_FATAL_FAILURE(list_files(names));
  // About a third of a second per row on the development machine; zeros, so no torrent.
  constexpr std::int64_t kLargeFile = 60'000'000;
  for (const auto& name : names) ASSERT_TRUE(files_.write_zeros(name, kLargeFile));

  HWND nav = control(id::kNavBar);
  HWND bar = control(id::kReportProgress);
  const auto position = [&] { return static_cast<int>(send_value(bar, PBM_GETPOS)); };
  ASSERT_TRUE(::IsWindowVisible(nav));
  EXPECT_EQ(position(), 0);
  click(control(id::kReportButton));
  ASSERT_TRUE(wait_until([&] { return !::IsWindowVisible(nav); })) << "the report did not start";

  // Every value read, once for each run of equal ones, until the navigation bar is back.
  std::vector<int> seen;
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (!::IsWindowVisible(nav) && std::chrono::steady_clock::now() < end) {
    const int at = position();
    if (seen.empty() || seen.back() != at) seen.push_back(at);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(seen.empty()) << "the report ended before the first look";
  std::string values;
  for (int value : seen) values += std::to_string(value) + " ";
  std::fprintf(stderr, "the bar showed while the report ran: %s\n", values.c_str());
  ASSERT_TRUE(::IsWindowVisible(nav)) << "the report did not end; the bar showed " << values;
  EXPECT_EQ(position(), 100);

  // The first row ends at 33, the second at 66; a tick of the timer may have come before
  // the next look. The bar never goes back.
  EXPECT_LT(seen.front(), 33) << "the bar moved on before the first row was read: " << values;
  const auto two_thirds = std::find_if(seen.begin(), seen.end(), [](int v) { return v >= 66; });
  EXPECT_TRUE(std::any_of(seen.begin(), two_thirds, [](int v) { return v == 33 || v == 34; }))
      << values;
  EXPECT_TRUE(std::any_of(two_thirds, seen.end(), [](int v) { return v == 66 || v == 67; }))
      << values;
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << values;

  std::wstring expected;
  for (const auto& name : names) expected += kSeparator + path_of(name) + L"\r\n" + kNotTorrentText;
  ASSERT_TRUE(wait_until([&] { return report_window() != nullptr; }));
  EXPECT_TRUE(wait_until([&] { return text_of(report_item(id::kReportBox)) == expected; }))
      << utf8(text_of(report_item(id::kReportBox)));
}

// A report of some seventy thousand lines, some of them wider than the box: ReportWindow
// holds all of it, exactly as the portable code makes it from the rows shown; the end of
// the text takes keys like any other place, the edited text is copied and saved whole, and
// replacing all of it can be undone.
TEST_F(ReportTest, LargeReportIsShownEditedCopiedAndSavedWhole) {
  const std::vector<std::wstring> names = {L"big1.torrent", L"大种子2.torrent", L"big3.torrent",
                                           L"big4.torrent", L"big5.torrent",    L"gone.torrent"};
  for (int i = 0; i < 5; ++i) files_.write(names[i], many_files_torrent(i, 14000));
  add_file(names.back(), "single_file");
  ASSERT_NO_FATAL_FAILURE(list_files(names));
  ASSERT_TRUE(::DeleteFileW(path_of(names.back()).c_str()));
  const ShownRows rows(list());
  const std::wstring expected =
      platform::cp936_to_wide(list::build_report_text(rows, rows.row_count(), nullptr, nullptr));
  ASSERT_GT(expected.size(), 1'500'000u);
  ASSERT_GT(std::count(expected.begin(), expected.end(), L'\n'), 140'000);

  press_report_button();
  HWND box = report_box_holding(expected.size(), 3 * kDeadline);
  ASSERT_NE(box, nullptr) << "no report window with the whole report";
  const auto length = [&] { return static_cast<std::size_t>(send_value(box, WM_GETTEXTLENGTH)); };
  std::wstring shown = text_of(box);
  ASSERT_TRUE(shown == expected) << first_difference(shown, expected);

  // Ctrl+End goes to the end of the text, which shows; a typed character goes there.
  ASSERT_TRUE(bring_to_front(report_window()));
  click(box);
  keys({VK_CONTROL, VK_END});
  type(L"完");
  const std::wstring edited = expected + L"完";
  ASSERT_TRUE(wait_until([&] { return length() == edited.size(); })) << length();
  shown = text_of(box);
  EXPECT_TRUE(shown == edited) << first_difference(shown, edited);
  EXPECT_TRUE(save_screenshot(report_window(), L"report-window-large-end"));

  ASSERT_NO_FATAL_FAILURE(
      press_and_expect(id::kCopyReportButton, L"信息：", L"已成功复制到了剪辑！"));
  const std::wstring copied = clipboard_text();
  EXPECT_TRUE(copied == edited) << first_difference(copied, edited);
  ASSERT_NO_FATAL_FAILURE(save_as_file(files_.path_of(L"large.txt"), L"已成功保存为文本文件！"));
  EXPECT_TRUE(files_.read(L"large.txt") == platform::wide_to_cp936(edited))
      << "the saved file is not the edited report";

  // Ctrl+A and a key replace all of it; Ctrl+Z brings all of it back.
  click(box);
  keys({VK_CONTROL, 'A'});
  type(L"x");
  EXPECT_TRUE(wait_until([&] { return text_of(box) == L"x"; })) << "select all and type";
  keys({VK_CONTROL, 'Z'});
  ASSERT_TRUE(wait_until([&] { return length() == edited.size(); })) << length();
  shown = text_of(box);
  EXPECT_TRUE(shown == edited) << first_difference(shown, edited);
}

}  // namespace
}  // namespace gui
