#include "list/report_win.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "art/artwork.h"
#include "list/list_texts.h"
#include "list/report.h"
#include "list/torrent_list_win.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "text/program_texts.h"
#include "ui/app_win.h"
#include "ui/control_ids.h"
#include "ui/controls_win.h"
#include "ui/text_box_win.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"
#include "ui/wait_win.h"

namespace list {
namespace {

namespace id = shell::id;
namespace ui = shell::ui;

constexpr int kDesignWidth = 410;
constexpr int kDesignHeight = 640;
constexpr UINT kTickMs = 600;
constexpr std::size_t kReportBytesPerPiece = 1 << 20;

struct ReportState {
  HWND window = nullptr;  // ReportWindow while it is open
  int builds_running = 0;
  int bar_position = -1;  // where the report left the progress bar, -1 before any report
};

ReportState& state() {
  static ReportState s;
  return s;
}

void inform(const std::string& message, const std::string& title) {
  ui::message_box(message, title, MB_OK | MB_ICONINFORMATION);
}

const std::string& prompt_title() { return shell::ui_text(shell::UiText::kPromptTitle); }

HWND report_box() { return ::GetDlgItem(state().window, id::kReportBox); }

// The box's text, as edited, in code page 936.
std::string report_box_bytes() {
  return platform::wide_to_cp936(shell::text_box_text(report_box()));
}

// The clipboard's locale for the report: Chinese (PRC), whose ANSI code page is 936.
constexpr LCID kChineseLocale = 0x0804;

// "复制下来": the box's text, as edited, goes on the clipboard as Unicode text converted
// from code page 936, with the locale zh-CN beside it. The system offers it as ANSI text
// (CF_TEXT) as well, converted with the code page of the clipboard's locale; without a
// locale of its own that would be the one of the keyboard layout active at the copy, and a
// program that pastes ANSI text would get the Chinese wrong after a copy made with,
// say, an English layout.
void copy_report() {
  const std::wstring text = platform::cp936_to_wide(report_box_bytes());
  if (ui::put_text_on_clipboard(state().window, text, kChineseLocale))
    inform(list_text(ListText::kCopied), text::cp936(text::Text::kInfoTitle));
}

// "另存为文件": the box's text, as edited, is written as code page 936 bytes with no
// byte-order mark into the chosen file, which is created or emptied first.
void save_report() {
  // "description|pattern" becomes the dialog's pairs of texts ended by two zeros.
  std::wstring filter = platform::cp936_to_wide(list_text(ListText::kSaveFilter));
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');
  const std::wstring folder = platform::cp936_to_wide(shell::program_directory());
  const std::wstring extension = platform::cp936_to_wide(list_text(ListText::kSaveExtension));
  std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
  const std::wstring proposed = platform::cp936_to_wide(list_text(ListText::kSaveProposedName));
  proposed.copy(file.data(), file.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = state().window;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (!::GetSaveFileNameW(&dialog)) return;

  const std::string bytes = report_box_bytes();
  const bool saved = platform::write_file_exclusive(std::wstring_view(file.data()), bytes);
  inform(list_text(saved ? ListText::kSaved : ListText::kSaveFailed), prompt_title());
}

LRESULT CALLBACK report_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == id::kCopyReportButton) copy_report();
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == id::kSaveReportButton) save_report();
      return 0;
    case WM_DESTROY:
      if (state().window == window) state().window = nullptr;
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// One ReportWindow at a time: a second report while it is open shows its text there.
HWND open_report_window() {
  ReportState& s = state();
  if (s.window) return s.window;
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = report_window_proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = shell::kReportWindowClass;
    wc.hIcon = shell::controls::make_icon(art::app_icon(ui::scaled(32)));
    wc.hIconSm = shell::controls::make_icon(art::app_icon(ui::scaled(16)));
    return ::RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  s.window = ::CreateWindowExW(
      WS_EX_CONTROLPARENT, shell::kReportWindowClass,
      platform::cp936_to_wide(list_text(ListText::kReportTitle)).c_str(),
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, CW_USEDEFAULT,
      CW_USEDEFAULT, ui::scaled(kDesignWidth), ui::scaled(kDesignHeight), nullptr, nullptr,
      ::GetModuleHandleW(nullptr), nullptr);
  if (!s.window) return nullptr;
  // The box takes a report of tens of megabytes at once and can edit it whole.
  shell::create_text_box(s.window, id::kReportBox, 26, 16, 352, 545,
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE);
  ui::create_child(s.window, L"BUTTON", list_text(ListText::kCopyButton),
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, id::kCopyReportButton, 74, 571, 86, 32);
  ui::create_child(s.window, L"BUTTON", list_text(ListText::kSaveButton),
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, id::kSaveReportButton, 229, 571, 86,
                   32);
  ::ShowWindow(s.window, SW_SHOWNORMAL);
  return s.window;
}

HWND progress_bar() { return shell::control(id::kReportProgress); }

// The report alone moves the bar, so what it set and what its timer added is what the bar
// shows, and a position it already has is not sent again: ten thousand rows take the bar
// through a hundred positions, and every message to it costs.
void set_progress(int position) {
  int& shown = state().bar_position;
  if (position == shown) return;
  ::SendMessageW(progress_bar(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  shown = position;
}

// 时钟2: the bar creeps on while one large file is being described; it stops at 100.
void CALLBACK report_tick(HWND, UINT, UINT_PTR, DWORD) {
  const auto before = static_cast<int>(::SendMessageW(progress_bar(), PBM_DELTAPOS, 1, 0));
  state().bar_position = std::min(before + 1, 100);
}

// The cells of the list control as the report reads them, each when its turn comes (a row
// that has gone reads as empty texts), with one message a cell.
class ReportCells : public CellSource {
 public:
  explicit ReportCells(HWND list) : list_(list), buffer_(260) {}
  int row_count() const override { return list::row_count(list_); }
  int column_count() const override { return list::column_count(list_); }
  std::string cell_text(int row, int column) const override {
    for (;;) {
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = buffer_.data();
      item.cchTextMax = static_cast<int>(buffer_.size());
      const auto length = static_cast<std::size_t>(::SendMessageW(
          list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
      if (length + 1 < buffer_.size())
        return platform::wide_to_cp936(std::wstring_view(buffer_.data(), length));
      buffer_.resize(buffer_.size() * 4);
    }
  }

 private:
  HWND list_;
  mutable std::vector<wchar_t> buffer_;
};

// The navigation bar is hidden while the report is built, which uncovers the progress row
// under it. A report started from inside another one (during its dispatch) leaves the row
// and the timer to the outer one.
void build_report() {
  ReportState& s = state();
  HWND list = shell::control(id::kTorrentList);
  HWND nav = shell::control(id::kNavBar);
  ::ShowWindow(nav, SW_HIDE);
  const int count = row_count(list);
  ++s.builds_running;
  ::SetTimer(shell::main_window(), shell::kReportTimer, kTickMs, report_tick);
  std::string report = build_report_text(
      ReportCells(list), count, [] { shell::wait_pumping_events(1000); }, set_progress);
  if (--s.builds_running == 0) {
    ::KillTimer(shell::main_window(), shell::kReportTimer);
    set_progress(100);
    ::ShowWindow(nav, SW_SHOW);
  }
  // Converted and laid out a part at a time with the messages dispatched between the parts,
  // so the window answers all along; the bytes go before the box lays the text out.
  std::wstring text = platform::cp936_to_wide_in_pieces(
      report, kReportBytesPerPiece, platform::dispatch_pending_messages_in_long_loop);
  std::string().swap(report);
  if (HWND window = open_report_window()) {
    shell::set_text_box_text_in_steps(report_box(), std::move(text),
                                      platform::dispatch_pending_messages_in_long_loop);
    // The window may have been closed meanwhile.
    if (state().window != window) return;
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
  }
}

}  // namespace

void start_report() {
  if (row_count(shell::control(id::kTorrentList)) == 0) {
    inform(list_text(ListText::kEmptyListReport), prompt_title());
    return;
  }
  shell::show_page(0);
  build_report();
}

}  // namespace list
