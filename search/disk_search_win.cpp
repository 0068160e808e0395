// The disk search's window half: it reads the mode and the drive from the torrent list
// page, runs the walk with the window's message dispatch, and writes the rows, the status
// line and the controls' states. Everything runs on the window thread; the walk dispatches
// pending messages before every directory and entry, which lets the status timer tick and
// the stop label be pressed.
#include "search/disk_search_win.h"

#include <windows.h>

#include <chrono>
#include <cwctype>
#include <random>
#include <string>
#include <vector>

#include "list/torrent_list_win.h"
#include "list/torrent_rows.h"
#include "platform/directory.h"
#include "platform/messages.h"
#include "search/disk_walk.h"
#include "text/number_format.h"
#include "ui/app_win.h"
#include "ui/control_ids.h"
#include "ui/controls_win.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"
#include "ui/wait_win.h"

namespace search {
namespace {

namespace id = shell::id;
using shell::ui_text;
using shell::UiText;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr UINT kStatusPeriodMs = 100;
constexpr std::int32_t kBlinkMicroseconds = 150000;

// The controls that could start another search, an opening, a report or the tools page.
constexpr int kControlsOffDuringSearch[] = {
    id::kDriveBox,     id::kDiskSearchButton, id::kOpenButton, id::kToolsButton,
    id::kReportButton, id::kAllDrives,        id::kOneDrive,   id::kSearchButton,
};

HWND status_line() { return shell::control(id::kStatusLine); }
HWND torrent_list() { return shell::control(id::kTorrentList); }

void show_status(const std::string& text) {
  HWND status = status_line();
  shell::ui::set_text(status, text);
  ::UpdateWindow(status);
}

void set_status_colour(COLORREF colour) {
  HWND status = status_line();
  shell::controls::set_label_colour(status, colour);
  ::UpdateWindow(status);
}

std::string row_count_text() {
  std::string count;
  text::append_uint(count, static_cast<unsigned>(list::row_count(torrent_list())));
  return count;
}

void enable_search_controls(bool enable) {
  for (const int control : kControlsOffDuringSearch)
    ::EnableWindow(shell::control(control), enable ? TRUE : FALSE);
}

// The drive box's letter, upper case: the picked drive, or the process's current drive
// while none is picked. A current directory without a drive letter (a network path) gives
// C, so the walk always starts at a drive root.
char drive_letter() {
  HWND box = shell::control(id::kDriveBox);
  wchar_t letter = 0;
  const LRESULT picked = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
  const LRESULT length = picked == CB_ERR
                             ? CB_ERR
                             : ::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(picked), 0);
  if (length > 0) {
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(picked),
                   reinterpret_cast<LPARAM>(item.data()));
    letter = item[0];
  } else {
    wchar_t current[MAX_PATH] = {};
    if (::GetCurrentDirectoryW(MAX_PATH, current) > 0) letter = current[0];
  }
  letter = static_cast<wchar_t>(std::towupper(letter));
  return letter >= L'A' && letter <= L'Z' ? static_cast<char>(letter) : 'C';
}

// Walks one drive root; every torrent file found becomes the list's first row, so the
// finished list holds them in reverse order of discovery. The list's painting is held
// meanwhile: repainting it for every row would cost far more than the walk. The status
// timer's ticks show the rows found so far. The walk dispatches before every entry, but asks
// the window system for messages every few milliseconds only: asking costs a round trip to
// the window server each time (under Wine most of all), more than the entry's own work.
void walk_drive(const std::string& root) {
  shell::ProgramState& state = shell::program();
  HWND list = torrent_list();
  const list::HeldPainting held(list);
  WalkHooks hooks;
  hooks.dispatch = platform::dispatch_pending_messages_in_long_loop;
  hooks.stop_requested = [&state] { return state.stop_requested; };
  hooks.found = [list](std::string_view directory, std::string_view name, std::int64_t size) {
    const int row = list::insert_row(list, 0, name, 0);
    list::set_cell_text(list, row, 1, directory);
    list::set_cell_text(list, row, 2, list::size_text(size, ui_text(UiText::kFoundSizeSuffix)));
  };
  if (walk_for_torrents(root, hooks)) state.search_stopped = true;
}

void search_one_drive() {
  shell::ProgramState& state = shell::program();
  HWND window = shell::main_window();
  ::SetTimer(window, shell::kDiskSearchTimer, kStatusPeriodMs, nullptr);
  const char letter = drive_letter();
  state.current_search_drive = std::string{letter, ':'};
  walk_drive(state.current_search_drive + '\\');
  ::KillTimer(window, shell::kDiskSearchTimer);
  set_status_colour(kBlack);
  if (state.search_stopped) {
    show_status(ui_text(UiText::kSearchStoppedByUser));
  } else {
    show_status(ui_text(UiText::kSearchEnded) + letter + ui_text(UiText::kDriveFoundTotal) +
                row_count_text() + ui_text(UiText::kTorrentsCount));
  }
  state.search_stopped = false;
}

// The status colour is left as the last tick or stop press set it.
void search_all_drives() {
  shell::ProgramState& state = shell::program();
  HWND window = shell::main_window();
  shell::ui::message_box(ui_text(UiText::kAllDrivesNotice), ui_text(UiText::kPromptTitle),
                         MB_OK | MB_ICONINFORMATION);
  const std::vector<std::string> drives = platform::list_drive_roots();
  ::SetTimer(window, shell::kDiskSearchTimer, kStatusPeriodMs, nullptr);
  for (const std::string& drive : drives) {
    const std::string root = drive + '\\';
    if (!platform::is_fixed_drive(root)) continue;
    state.current_search_drive = drive;
    walk_drive(root);
  }
  ::KillTimer(window, shell::kDiskSearchTimer);
  if (state.search_stopped) {
    show_status(ui_text(UiText::kSearchStoppedByUser));
  } else {
    show_status(ui_text(UiText::kSearchEnded) + ui_text(UiText::kFoundTotal) + row_count_text() +
                ui_text(UiText::kTorrentsCount));
  }
  state.search_stopped = false;
}

void run_disk_search() {
  shell::ProgramState& state = shell::program();
  state.stop_requested = false;
  HWND stop = shell::control(id::kStopLabel);
  ::ShowWindow(stop, SW_SHOW);
  enable_search_controls(false);
  state.current_search_drive.clear();
  list::remove_all_rows(torrent_list());

  show_status(ui_text(UiText::kSearchStarting));
  for (int blink = 0; blink < 3; ++blink) {
    shell::wait_pumping_events(kBlinkMicroseconds);
    set_status_colour(kBlue);
    shell::wait_pumping_events(kBlinkMicroseconds);
    set_status_colour(kBlack);
  }

  HWND busy = shell::control(id::kBusyPicture);
  shell::controls::set_busy(busy, true);
  const bool one_drive =
      ::SendMessageW(shell::control(id::kOneDrive), BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (one_drive) {
    search_one_drive();
  } else {
    search_all_drives();
  }
  ::ShowWindow(stop, SW_HIDE);
  enable_search_controls(true);
  shell::controls::set_busy(busy, false);
}

}  // namespace

void start_disk_search() {
  shell::show_page(0);
  if (list::row_count(torrent_list()) > 0 &&
      shell::ui::message_box(ui_text(UiText::kClearListQuestion), ui_text(UiText::kPromptTitle),
                             MB_YESNO | MB_ICONINFORMATION) != IDYES) {
    return;
  }
  run_disk_search();
}

// Seeded anew from the clock at every tick; the colour has red and green, never blue. The
// rows counted are shown with the count; the ticks go on in any loop that dispatches messages
// inside the walk, so the list is seen to grow then too.
void disk_search_timer_tick() {
  show_status(ui_text(UiText::kSearchingDrive) + shell::program().current_search_drive +
              ui_text(UiText::kDriveFoundSoFar) + row_count_text() +
              ui_text(UiText::kTorrentsCount));
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  set_status_colour(
      static_cast<COLORREF>(std::uniform_int_distribution<unsigned>(0, 65535)(random)));
  list::show_rows(torrent_list());
}

void stop_disk_search() {
  set_status_colour(kBlack);
  shell::program().stop_requested = true;
}

}  // namespace search
