// The report driven through the real program: the message for an empty list, the
// progress row while it is built, ReportWindow's text, copying it and saving it.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/gui/listed_torrents.h"

namespace gui {
namespace {

namespace id = shell::id;

constexpr wchar_t kPromptTitle[] = L"Morvale提示";
constexpr wchar_t kSeparator[] = L"=======================================================\r\n∞:";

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

  // The report is started and paused at its dispatches by message boxes: while it runs the
  // navigation bar is hidden, the timer moves the bar on, and each finished row sets it to
  // 33 and then 66. The first pause is held long enough for two ticks of the timer.
  HWND nav = control(id::kNavBar);
  EXPECT_EQ(progress(), 0);
  press_report_button();
  ask_for_a_box();
  std::vector<int> seen;
  for (;;) {
    HWND box = wait_dialog(program_->pid(), kPromptTitle);
    ASSERT_NE(box, nullptr);
    const bool running = !::IsWindowVisible(nav);
    const int at = progress();
    if (running && seen.empty()) {
      EXPECT_EQ(shown_page(main_), 0);
      ::Sleep(1400);
      EXPECT_GE(progress(), at + 2) << "the timer does not move the bar";
    }
    ASSERT_TRUE(answer(box, IDOK));
    if (!running) break;
    seen.push_back(at);
    ask_for_a_box();
  }
  ASSERT_FALSE(seen.empty()) << "the report never stopped for a message";
  std::string values;
  for (int value : seen) values += std::to_string(value) + " ";
  std::fprintf(stderr, "progress seen while the report ran: %s\n", values.c_str());
  // Row ends set 33 and 66; the timer may have added a tick since (or, in the first row,
  // the ticks of the long pause).
  int last = 0;
  for (int value : seen) {
    const bool valid =
        (value >= 0 && value <= 4) || value == 33 || value == 34 || value == 66 || value == 67;
    EXPECT_TRUE(valid) << value;
    EXPECT_GE(value, last);
    last = value;
  }
  EXPECT_EQ(progress(), 100);
  EXPECT_TRUE(::IsWindowVisible(nav));

  ASSERT_TRUE(wait_until([&] { return report_window() != nullptr; }));
  HWND window = report_window();
  EXPECT_EQ(text_of(window), L"种子情况报表");
  RECT size{};
  ::GetWindowRect(window, &size);
  EXPECT_EQ(size.right - size.left, 410);
  EXPECT_EQ(size.bottom - size.top, 640);
  HWND box = report_item(id::kReportBox);
  EXPECT_EQ(utf8(text_of(box)), utf8(expected));
  EXPECT_EQ(text_of(report_item(id::kCopyReportButton)), L"复制下来");
  EXPECT_EQ(text_of(report_item(id::kSaveReportButton)), L"另存为文件");
  EXPECT_TRUE(save_screenshot(window, L"report-window"));

  // Copy: the text as it stands in the box.
  ASSERT_NO_FATAL_FAILURE(
      press_and_expect(id::kCopyReportButton, L"信息：", L"已成功复制到了剪辑！"));
  EXPECT_EQ(utf8(clipboard_text()), utf8(expected));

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

}  // namespace
}  // namespace gui
