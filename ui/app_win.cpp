/*
 * Keeps the program-wide state and MainWindow's window and page-container handles in
 * function-local statics, and passes control lookup and page switching to the ui and controls
 * helpers through them. set_main_window and set_main_window_pages have to run before control,
 * show_page or current_page can reach anything.
 */
#include "ui/app_win.h"

#include "platform/codepage.h"
#include "text/cp936.h"
#include "ui/controls_win.h"
#include "ui/ui_win.h"

namespace shell {
namespace {

struct MainWindowParts {
  HWND window = nullptr;
  HWND pages = nullptr;
};

MainWindowParts& parts() {
  static MainWindowParts p;
  return p;
}

}  // namespace

ProgramState& program() {
  static ProgramState state;
  return state;
}

std::string program_directory() {
  std::wstring path(MAX_PATH, L'\0');
  // GetModuleFileNameW truncates and returns the full buffer size when the path does not fit, so
  // the buffer doubles (260, 520, …) until the returned length is smaller.
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string cp936 = platform::wide_to_cp936(path);
  std::size_t slash = text::find_last(cp936, '\\');
  return slash == text::npos ? std::string() : cp936.substr(0, slash);
}

void set_main_window(HWND window) { parts().window = window; }

void set_main_window_pages(HWND pages) { parts().pages = pages; }

HWND main_window() { return parts().window; }

HWND control(int id) { return ui::find_control(parts().window, id); }

void show_page(int n) { controls::show_page(parts().pages, n); }

int current_page() { return controls::current_page(parts().pages); }

}  // namespace shell
