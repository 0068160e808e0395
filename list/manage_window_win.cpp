#include "list/manage_window_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "art/artwork.h"
#include "list/list_texts.h"
#include "list/manage_rules.h"
#include "list/torrent_list_win.h"
#include "metadata/describe.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "text/program_texts.h"
#include "ui/control_ids.h"
#include "ui/controls_win.h"
#include "ui/explorer_win.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"
#include "ui/wait_win.h"

namespace list {
namespace {

namespace id = shell::id;
namespace controls = shell::controls;
namespace ui = shell::ui;

constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 270;
constexpr int kBandHeight = 40;  // the dark band at the top, which also moves the window
// Where the window goes, from the pointer.
constexpr int kRightOfPointer = 45;
constexpr int kBelowPointer = 15;
constexpr COLORREF kOldNameColour = RGB(245, 245, 245);

struct ManageState {
  HWND window = nullptr;
  HWND list = nullptr;
  HBITMAP face = nullptr;
  HBRUSH old_name_brush = nullptr;
  int batch_deletes_running = 0;
};

ManageState& state() {
  static ManageState s;
  return s;
}

HWND item(int control_id) { return ::GetDlgItem(state().window, control_id); }

const std::string& info_title() { return text::cp936(text::Text::kInfoTitle); }

void inform(ListText message, UINT icon) {
  ui::message_box(list_text(message), info_title(), MB_OK | icon);
}

bool ask(ListText question, ListText title) {
  return ui::message_box(list_text(question), list_text(title), MB_YESNO | MB_ICONINFORMATION) ==
         IDYES;
}

void show_control(int control_id, bool shown) {
  ::ShowWindow(item(control_id), shown ? SW_SHOWNA : SW_HIDE);
}

bool any_row_checked(HWND list) {
  const int count = row_count(list);
  for (int row = 0; row < count; ++row)
    if (check_state(list, row) == 1) return true;
  return false;
}

int first_checked_row(HWND list) {
  const int count = row_count(list);
  for (int row = 0; row < count; ++row)
    if (check_state(list, row) == 1) return row;
  return -1;
}

// ---- Handlers ----

// A left click on the list: the window moves beside the pointer and describes the current
// row. Every step reads the list afresh, because the wait lets other handlers run.
void show_manage_window() {
  ManageState& s = state();
  const int row = current_row(s.list);
  if (row < 0 || cell_text(s.list, row, 0).empty()) return;

  POINT pointer{};
  ::GetCursorPos(&pointer);
  ::SetWindowPos(s.window, nullptr, pointer.x + ui::scaled(kRightOfPointer),
                 pointer.y + ui::scaled(kBelowPointer), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  HWND description = item(id::kDescriptionBox);
  ::SetWindowTextW(description, L"");
  shell::wait_pumping_events(100);  // the window paints before the file is read

  ui::set_text(description, metadata::describe_torrent(row_path(s.list, current_row(s.list)), 1));
  ::ShowWindow(s.window, SW_SHOW);
  // Describing dispatches messages too, so the old name is read from the row current now.
  ui::set_text(item(id::kOldNameBox), old_name_of(cell_text(s.list, current_row(s.list), 0)));
  ::SetFocus(item(id::kNewNameBox));
  show_control(id::kBatchDeleteLabel, any_row_checked(s.list));
}

// The left button released over the list: both list-wide labels follow the check states.
void update_batch_labels() {
  const bool checked = any_row_checked(state().list);
  show_control(id::kBatchDeleteLabel, checked);
  show_control(id::kClearLabel, checked);
}

// The file of the current row gets the new name followed by ".torrent", in its own folder.
// The move never replaces an existing file.
void rename_torrent() {
  ManageState& s = state();
  HWND box = item(id::kNewNameBox);
  const std::string name = ui::get_text(box);
  switch (check_new_name(name)) {
    case NameCheck::kEmptyOrTooLong: inform(ListText::kBadNameLength, MB_ICONINFORMATION); return;
    case NameCheck::kForbiddenCharacter: inform(ListText::kForbiddenCharacter, 0); return;
    case NameCheck::kAccepted: break;
  }
  // With no current row there is no file to rename: an empty old path would name none, and
  // a new path without a folder would land in the working folder.
  const int row = current_row(s.list);
  const std::string location = cell_text(s.list, row, 1);
  const std::string new_file_name = renamed_file_name(name);
  if (row < 0 || !platform::move_file(row_path(s.list, row), location + new_file_name)) {
    inform(ListText::kRenameFailed, 0);
    return;
  }
  set_cell_text(s.list, row, 0, new_file_name);
  ::SetWindowTextW(box, L"");
}

// The row goes even when its file could not be deleted (a client may hold it open).
void delete_torrent() {
  if (!ask(ListText::kDeleteQuestion, ListText::kDeleteTitle)) return;
  ManageState& s = state();
  const int row = current_row(s.list);  // the row chosen now, after the question
  if (row < 0) return;
  platform::delete_file(row_path(s.list, row));
  remove_row(s.list, row);
}

// Opening or locating with no current row would hand the shell an empty path, which names
// no torrent: nothing is started then.
void open_torrent() {
  ManageState& s = state();
  const int row = current_row(s.list);
  if (row < 0) return;
  const std::wstring path = platform::cp936_to_wide(row_path(s.list, row));
  ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void locate_torrent() {
  ManageState& s = state();
  const int row = current_row(s.list);
  if (row < 0) return;
  shell::locate_in_explorer(row_path(s.list, row));
}

// The list is disabled while the checked rows go, so their checks and the selection stay
// as they were; messages are dispatched between two removals. A batch delete started from
// inside another one (during that dispatch) leaves the list disabled until the outer one
// ends.
void delete_checked_torrents() {
  ManageState& s = state();
  if (row_count(s.list) == 0) {
    inform(ListText::kNoFiles, 0);
    return;
  }
  if (!ask(ListText::kBatchDeleteQuestion, ListText::kBatchDeleteTitle)) return;
  ++s.batch_deletes_running;
  ::EnableWindow(s.list, FALSE);
  for (int row = 0; row < row_count(s.list); ++row)
    if (check_state(s.list, row) == 1) platform::delete_file(row_path(s.list, row));
  while (first_checked_row(s.list) >= 0) {
    ::Sleep(10);
    platform::dispatch_pending_messages();
    // Found again after the dispatch, so a stale index never removes an unchecked row.
    remove_row(s.list, first_checked_row(s.list));
  }
  ui::message_box(list_text(ListText::kBatchDeleteDone),
                  shell::ui_text(shell::UiText::kPromptTitle), MB_OK | MB_ICONINFORMATION);
  if (--s.batch_deletes_running == 0) ::EnableWindow(s.list, TRUE);
}

void clear_torrent_list() {
  if (!ask(ListText::kClearQuestion, ListText::kClearTitle)) return;
  ManageState& s = state();
  remove_all_rows(s.list);
  ::ShowWindow(s.window, SW_HIDE);
}

void hide_manage_window() {
  ::ShowWindow(state().window, SW_HIDE);
  ::SetWindowTextW(item(id::kDescriptionBox), L"");
}

void label_pressed(int control_id) {
  switch (control_id) {
    case id::kRenameLabel: ::SetFocus(item(id::kNewNameBox)); return;
    case id::kDeleteLabel: delete_torrent(); return;
    case id::kOpenTorrentLabel: open_torrent(); return;
    case id::kLocateLabel: locate_torrent(); return;
    case id::kBatchDeleteLabel: delete_checked_torrents(); return;
    case id::kClearLabel: clear_torrent_list(); return;
    case id::kManageCloseLabel: hide_manage_window(); return;
  }
}

// ---- The window ----

void paint_face(HDC dc) {
  RECT client;
  ::GetClientRect(state().window, &client);
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memory, state().face);
  ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

LRESULT on_control_colour(HDC dc, HWND child) {
  if (::GetDlgCtrlID(child) == id::kOldNameBox) {
    ::SetBkColor(dc, kOldNameColour);
    return reinterpret_cast<LRESULT>(state().old_name_brush);
  }
  // The description box is read-only but reads best on white, like the new-name box.
  ::SetBkColor(dc, RGB(255, 255, 255));
  return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == shell::kLabelPressed) {
        label_pressed(LOWORD(wparam));
      } else if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == id::kRenameButton) {
        rename_torrent();
      }
      return 0;
    case WM_DRAWITEM:
      return controls::draw_picture_button(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return on_control_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(window, &ps);
      paint_face(dc);
      ::EndPaint(window, &ps);
      return 0;
    }
    case controls::kPaintBackground: paint_face(reinterpret_cast<HDC>(wparam)); return 0;
    case WM_NCHITTEST: {
      // The top band moves the frameless window.
      LRESULT hit = ::DefWindowProcW(window, message, wparam, lparam);
      POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ::ScreenToClient(window, &at);
      if (hit == HTCLIENT && at.y < ui::scaled(kBandHeight)) return HTCAPTION;
      return hit;
    }
    case WM_CLOSE: return 0;  // it lives until the program ends; only "×" hides it
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// The list view follows the mouse in a loop of its own after a button press (on Windows)
// and takes the release there, so the release is looked for both when it arrives and when
// the press returns with the button up. The click notification comes during the press for
// a click on a check box and during the release for a click on a row (as Wine 8 delivers
// them); the release is handled after it either way, and it comes after the click's check
// toggle. The labels depend only on the check states, so any order leaves them right.
// The list's own procedure is replaced rather than subclassed through the common controls:
// those look their chain up in the window's properties at every message, which under Wine
// asks the window server each time and made every row read or written cost tens of
// microseconds.
WNDPROC g_list_proc = nullptr;

LRESULT list_default(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  return ::CallWindowProcW(g_list_proc, list, message, wparam, lparam);
}

LRESULT CALLBACK list_subclass(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      LRESULT result = list_default(list, message, wparam, lparam);
      POINT pointer{};
      RECT bounds{};
      ::GetCursorPos(&pointer);
      ::GetWindowRect(list, &bounds);
      if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0 && ::PtInRect(&bounds, pointer))
        update_batch_labels();
      return result;
    }
    case WM_LBUTTONUP: {
      LRESULT result = list_default(list, message, wparam, lparam);
      POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      RECT client{};
      ::GetClientRect(list, &client);
      if (::PtInRect(&client, at)) update_batch_labels();
      return result;
    }
  }
  return list_default(list, message, wparam, lparam);
}

void create_controls(HWND window) {
  using controls::LabelLook;
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF ink = RGB(0x22, 0x22, 0x22);
  const COLORREF link =
      RGB((art::kLinkColour >> 16) & 0xFF, (art::kLinkColour >> 8) & 0xFF, art::kLinkColour & 0xFF);
  controls::create_label(window, id::kRenameLabel, list_text(ListText::kRenameLabel), 16, 19, 64,
                         18, LabelLook{white, true});
  controls::create_label(window, id::kClearLabel, list_text(ListText::kClearLabel), 93, 19, 64, 18,
                         LabelLook{white, true});
  HWND batch =
      controls::create_label(window, id::kBatchDeleteLabel, list_text(ListText::kBatchDeleteLabel),
                             170, 19, 88, 18, LabelLook{white, true});
  ::ShowWindow(batch, SW_HIDE);
  LabelLook close{white, true, true, true};
  controls::create_label(window, id::kManageCloseLabel, shell::ui_text(shell::UiText::kClose), 295,
                         6, 16, 16, close);

  controls::create_label(window, id::kOldNameCaption, list_text(ListText::kOldNameCaption), 14, 46,
                         32, 16, LabelLook{ink});
  HWND old_name =
      ui::create_child(window, L"EDIT", "", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY,
                       id::kOldNameBox, 48, 44, 216, 18);
  ::SendMessageW(old_name, EM_SETLIMITTEXT, 0, 0);
  controls::create_label(window, id::kNewNameCaption, list_text(ListText::kNewNameCaption), 14, 69,
                         32, 16, LabelLook{ink});
  HWND new_name =
      ui::create_child(window, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                       id::kNewNameBox, 48, 67, 216, 18);
  ::SendMessageW(new_name, EM_SETLIMITTEXT, 255, 0);
  controls::create_picture_button(window, id::kRenameButton, controls::Picture::kRename, "", 272,
                                  46, 36, 36);

  HWND description = ui::create_child(window, L"EDIT", "",
                                      WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL |
                                          ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                      id::kDescriptionBox, 10, 100, 300, 139);
  ::SendMessageW(description, EM_SETLIMITTEXT, 0, 0);

  controls::create_label(window, id::kOpenTorrentLabel, list_text(ListText::kOpenLabel), 15, 246,
                         56, 20, LabelLook{link, true});
  controls::create_label(window, id::kLocateLabel, list_text(ListText::kLocateLabel), 89, 246, 54,
                         20, LabelLook{link, true});
  controls::create_label(window, id::kDeleteLabel, list_text(ListText::kDeleteLabel), 159, 246, 48,
                         20, LabelLook{RGB(0xC0, 0x1C, 0x28), true});
}

}  // namespace

HWND create_manage_window(HWND owner, HWND torrent_list) {
  ManageState& s = state();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = shell::kManageWindowClass;
  ::RegisterClassExW(&wc);

  const int width = ui::scaled(kDesignWidth);
  const int height = ui::scaled(kDesignHeight);
  s.list = torrent_list;
  s.old_name_brush = ::CreateSolidBrush(kOldNameColour);
  s.face = controls::make_bitmap(
      art::manage_background(width, height, static_cast<double>(ui::dpi()) / 96.0));
  s.window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, shell::kManageWindowClass,
                               platform::cp936_to_wide(list_text(ListText::kManageTitle)).c_str(),
                               WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, 0, 0, width, height, owner,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!s.window) return nullptr;
  create_controls(s.window);
  g_list_proc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      torrent_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_subclass)));
  return s.window;
}

void torrent_list_notified(const NMHDR& header) {
  if (header.code == static_cast<UINT>(NM_CLICK) && header.hwndFrom == state().list)
    show_manage_window();
}

}  // namespace list
