// Driving the real program from another process: starting it in a folder of its own,
// finding its windows and controls, real mouse and keyboard input, reading its list view,
// answering its message boxes and open dialog, and screenshots.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/image.h"

namespace gui {

// Long enough for a slow machine running Wine; every wait polls until its condition holds.
inline constexpr std::chrono::milliseconds kDeadline{20000};

// Polls `condition` until it holds or the deadline passes; returns its last value.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = kDeadline);

std::string utf8(std::wstring_view wide);
std::wstring wide(std::string_view utf8_text);

// The program under test and the folder for screenshots, from MORVALE_GUI_PROGRAM and
// MORVALE_GUI_SCREENSHOTS (empty when not set).
std::wstring program_path();
std::wstring screenshot_folder();
// The drive letter mapped to an empty folder for the tests, from MORVALE_GUI_DRIVE ("M:").
std::wstring test_drive();

// A fresh, empty folder under the temporary folder, removed with everything in it.
class Folder {
 public:
  explicit Folder(std::wstring_view name);
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::wstring& path() const { return path_; }  // no trailing backslash
  std::wstring path_of(std::wstring_view name) const;
  void write(std::wstring_view name, std::string_view bytes) const;
  // Replaces the file's content by `size` zero bytes, made at once: where the file system
  // allows, the file is sparse and takes no room on the disk. True when it has that size.
  bool write_zeros(std::wstring_view name, std::int64_t size) const;
  std::string read(std::wstring_view name) const;
  std::vector<std::wstring> names() const;  // the files in it

 private:
  std::wstring path_;
};

// One run of the program, from a copy of its executable in `folder` (so that the list
// file beside it is the folder's own). The process is ended when this goes away.
class Program {
 public:
  explicit Program(const std::wstring& folder);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD pid() const { return pid_; }
  bool running() const;
  // Waits for the process to end; its exit code, or STILL_ACTIVE when it did not.
  DWORD wait_exit(std::chrono::milliseconds deadline = kDeadline) const;
  // The visible MainWindow of this process, waiting for it to show; nullptr if it did not.
  HWND wait_main_window() const;
  // Visible top-level windows of this process.
  std::vector<HWND> windows() const;
  // The top-level window of this process with the given class, shown or hidden; nullptr
  // when there is none.
  HWND window_of_class(std::wstring_view class_name) const;
  void terminate();

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

// Controls.
HWND find_control(HWND root, int id);  // at any depth below root
std::wstring text_of(HWND window);
std::wstring class_of(HWND window);
DWORD process_of(HWND window);
// The page of the main window's page container that is shown, or -1 when none or several.
int shown_page(HWND main_window);
// The window that has the keyboard focus in the thread of `window`.
HWND focus_in_thread_of(HWND window);
// An edit box's selection as {start, end}.
std::pair<int, int> selection_of(HWND edit);
// Sends a message whose lParam is a text (the system carries it to the other process).
LRESULT send_text(HWND window, UINT message, WPARAM wparam, std::wstring_view text);
// Sends a message whose parameters are plain values; 0 when the window does not answer.
LRESULT send_value(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
// Replaces an edit box's text by typing it (set directly if the keys do not arrive).
bool enter_text(HWND box, std::wstring_view value);

// Real input at a control's screen position (its centre unless told otherwise).
POINT centre_of(HWND window);
void move_mouse(POINT at);
void press(HWND window);    // left button down over it
void release(HWND window);  // left button up over it
void click(HWND window);
void click_at(POINT at);
void double_click(POINT at);
void left_button(bool down);  // at the mouse's current position
void right_click_at(POINT at);
void key(WORD virtual_key, bool down);
void keys(std::initializer_list<WORD> chord);  // pressed in order, released in reverse
void type(std::wstring_view text);
// Visible top-level windows of every process.
std::vector<HWND> all_windows();
// Brings a top-level window to the front so that keys reach it; true when it got there.
bool bring_to_front(HWND window);

// The popup menu the process shows (its visible "#32768" window), waiting for it to show;
// nullptr if it did not.
HWND wait_menu(DWORD pid);
// Whether the process shows a popup menu now.
bool menu_shown(DWORD pid);

// The program's dialogs and message boxes: visible "#32770" windows of the process.
std::vector<HWND> dialogs(DWORD pid);
HWND wait_dialog(DWORD pid, std::wstring_view title = {});
// The system's message-box icons, told apart by their pixels.
enum class BoxIcon { kNone, kInformation, kQuestion, kWarning, kError, kOther };
std::string describe(BoxIcon icon);
struct MessageBoxTexts {
  std::wstring title;
  std::wstring text;
  bool icon = false;                   // it shows an icon (information, warning, ...)
  BoxIcon icon_kind = BoxIcon::kNone;  // which one
};
MessageBoxTexts read_message_box(HWND box);
// Clicks the box's button with the given id (IDOK, IDYES, ...); true when it went away.
bool answer(HWND box, int button_id);

// The folder a file dialog shows, and the name in its file name box.
std::wstring dialog_folder(HWND dialog);
std::wstring dialog_file_name(HWND dialog);
// The save dialog: types `path` (a full path) as the file name and presses Save. True
// when the dialog closed.
bool save_as(HWND dialog, const std::wstring& path);

// The text on the clipboard as Unicode text; nothing when it holds none.
std::wstring clipboard_text();
// The locale the clipboard's text was put there with (CF_LOCALE); 0 when it holds none.
DWORD clipboard_locale();
// Replaces the clipboard's content with the text, as Unicode text; true when it took it.
bool set_clipboard_text(std::wstring_view text);

// The open dialog's box for the file names; nullptr while it has none.
HWND file_name_box(HWND dialog);
// The multi-select open dialog: goes to `folder`, then chooses `names` in that order and
// presses Open. True when the dialog closed.
bool choose_files(HWND dialog, const std::wstring& folder, const std::vector<std::wstring>& names);

// The list view of another process.
struct ListRow {
  std::vector<std::wstring> cells;
  int check = -1;  // 0 unchecked, 1 checked
  int image = -1;
};
int row_count(HWND list);
std::wstring cell_text(HWND list, int row, int column);
int check_state(HWND list, int row);
int image_of(HWND list, int row);
bool set_check(HWND list, int row, bool checked);
int selected_row(HWND list);  // -1 when none
// Selects and focuses the row, as the control's own state; true when the list took it.
bool select_row(HWND list, int row);
// Screen points on a row: the middle of its name, and its check box.
POINT row_name_point(HWND list, int row);
POINT row_check_point(HWND list, int row);
std::vector<ListRow> read_rows(HWND list, int columns);
// Whether the row's name is drawn on the screen: dark text in its label's rectangle.
bool row_name_drawn(HWND list, int row);
// Rows as readable lines ("name | folder | size | check 0, image 0"), for comparisons
// whose failures show what differs.
std::string describe(const ListRow& row);
std::vector<std::string> describe(const std::vector<ListRow>& rows);

// The lines of another process's list box.
std::vector<std::wstring> list_box_lines(HWND list_box);

// Pixels on the screen: the window's rectangle as it is shown.
art::Image capture(HWND window);
// The same once its drawing has settled (two looks in a row agree).
art::Image settled_capture(HWND window);
// Writes the window's picture as `name`.png in the screenshot folder, once its drawing has
// settled; true when written.
bool save_screenshot(HWND window, std::wstring_view name);

}  // namespace gui
