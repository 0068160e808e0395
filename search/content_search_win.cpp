// The content search's window half: the checks on the search box, the search over the
// torrent list's rows and the results page. It runs to its end on the window thread and
// dispatches no messages of its own between rows.
#include "search/content_search_win.h"

#include <string>

#include "list/torrent_list_win.h"
#include "metadata/describe.h"
#include "platform/codepage.h"
#include "search/content_match.h"
#include "text/number_format.h"
#include "ui/app_win.h"
#include "ui/control_ids.h"
#include "ui/explorer_win.h"
#include "ui/program_values.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"
#include "ui/unscramble.h"

namespace search {
namespace {

namespace id = shell::id;
using shell::ui_text;
using shell::UiText;

constexpr wchar_t kEnter = L'\r';

void notice(UiText text) {
  shell::ui::message_box(ui_text(text), ui_text(UiText::kPromptTitle), MB_OK | MB_ICONINFORMATION);
}

int result_count(HWND results) {
  return static_cast<int>(::SendMessageW(results, LB_GETCOUNT, 0, 0));
}

// Every row's description is read afresh, and the box is read again for every row, so a
// word changed while a large file is read applies from the next row on. Rows removed
// meanwhile (reading a file lets other handlers run) are not searched: they have no path,
// and an empty line would be reported for them.
void search_listed_torrents() {
  shell::show_page(1);
  HWND list = shell::control(id::kTorrentList);
  HWND box = shell::control(id::kSearchBox);
  HWND results = shell::control(id::kResultList);
  HWND label = shell::control(id::kResultLabel);
  const int rows = list::row_count(list);
  for (int row = 0; row < rows && row < list::row_count(list); ++row) {
    const std::string name = list::cell_text(list, row, 0);
    const std::string path = list::cell_text(list, row, 1) + name;
    const std::string searched = metadata::describe_torrent(path, 0);
    const std::string word = trim_search_word(shell::ui::get_text(box));
    if (!word_found(searched, word) || is_excluded_name(name)) continue;
    const std::wstring line = platform::cp936_to_wide(path);
    ::SendMessageW(results, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    std::string count = ui_text(UiText::kResultCountStart);
    text::append_uint(count, static_cast<unsigned>(result_count(results)));
    count += ui_text(UiText::kResultCountEnd);
    shell::ui::set_text(label, count);
    ::UpdateWindow(label);
  }
  if (result_count(results) == 0) notice(UiText::kNothingFound);
}

// Enter is the box's own key (the dialog navigation of the message loop would otherwise
// take it), and its character starts the search; a press of the left button empties the
// box before the edit places the caret. The box's window procedure is replaced directly
// rather than through the common controls' subclassing, which looks its chain up in the
// window's properties for every message: the search reads the box for every row it
// searches, and under Wine each such look-up is a round trip to the window server.
WNDPROC g_search_box_proc = nullptr;

LRESULT CALLBACK search_box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = ::CallWindowProcW(g_search_box_proc, box, message, wparam, lparam);
      const auto* msg = reinterpret_cast<const MSG*>(lparam);
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_CHAR:
      if (wparam == kEnter) {
        start_content_search();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: ::SetWindowTextW(box, L""); break;
  }
  return ::CallWindowProcW(g_search_box_proc, box, message, wparam, lparam);
}

}  // namespace

void start_content_search() {
  shell::show_page(0);
  HWND box = shell::control(id::kSearchBox);
  const std::string box_text = shell::ui::get_text(box);
  const SearchStart start =
      check_search_start(box_text, list::row_count(shell::control(id::kTorrentList)),
                         shell::hidden_search_word(), ui_text(UiText::kSearchBoxPlaceholder));
  switch (start) {
    case SearchStart::kHiddenWord:
      shell::ui::set_text(box, "");
      shell::ui::message_box(
          shell::unscramble_text(shell::scrambled_hidden_message(), shell::unscramble_alphabet()),
          ui_text(UiText::kPromptTitle), MB_OK | MB_ICONINFORMATION);
      return;
    case SearchStart::kNoRows: notice(UiText::kNoRowsToSearch); return;
    case SearchStart::kTooShort: notice(UiText::kSearchWordTooShort); return;
    case SearchStart::kPlaceholder: notice(UiText::kSearchWordMissing); return;
    case SearchStart::kSearch: break;
  }
  ::SendMessageW(shell::control(id::kResultList), LB_RESETCONTENT, 0, 0);
  search_listed_torrents();
}

void attach_search_box(HWND box) {
  g_search_box_proc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(search_box_proc)));
}

void locate_selected_result() {
  HWND results = shell::control(id::kResultList);
  const LRESULT selected = ::SendMessageW(results, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  const LRESULT length = ::SendMessageW(results, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length == LB_ERR) return;
  std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = ::SendMessageW(results, LB_GETTEXT, static_cast<WPARAM>(selected),
                                     reinterpret_cast<LPARAM>(line.data()));
  line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  shell::locate_in_explorer(platform::wide_to_cp936(line));
}

}  // namespace search
