/*
 * Builds MainWindow, a frameless popup whose background is a bitmap drawn once at the window's
 * size, and routes its messages. create_main_window registers the classes, makes the brush and
 * bitmap, and creates the window. It then creates the face controls, the pages and their contents,
 * and finally runs the creation actions. window_proc dispatches labels by their own pressed and
 * released notification codes, picture buttons by BN_CLICKED, and the result list by double-click.
 * All handlers share the one MainWindowState returned by state().
 */
#include "shell/main_window_win.h"

#include <commctrl.h>

#include <cwctype>
#include <string>

#include "art/artwork.h"
#include "list/manage_window_win.h"
#include "list/report_win.h"
#include "list/torrent_list_win.h"
#include "platform/codepage.h"
#include "search/content_search_win.h"
#include "search/disk_search_win.h"
#include "shell/links_page_win.h"
#include "tools/tools_page_win.h"
#include "ui/app_win.h"
#include "ui/control_ids.h"
#include "ui/controls_win.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"
#include "ui/wait_win.h"

namespace shell {
namespace {

// Passed through ui::scaled before use; the background is drawn with the factor dpi/96, for
// example 1.5 at 144 dpi.
constexpr int kDesignWidth = 500;
constexpr int kDesignHeight = 400;
// create_main_window fills pages 0 (list), 1 (results), 2 (links) and 4 (tools).
constexpr int kPageCount = 5;

// The search box's colours while the local-search help flashes it.
constexpr COLORREF kFlashColour = 0xC080FF;  // red 255, green 128, blue 192
constexpr COLORREF kWhite = 0xFFFFFF;

struct MainWindowState {
  HWND window = nullptr;
  HWND pages = nullptr;
  HBITMAP face = nullptr;  // the background, drawn once at the window's size
  // Kept with its brush: on_control_colour hands both to the search box, and set_search_box_colour
  // replaces both together.
  COLORREF search_box_colour = kWhite;
  HBRUSH search_box_brush = nullptr;
};

// Created on first use and kept until the process ends; nothing here frees its bitmap or brush.
MainWindowState& state() {
  static MainWindowState s;
  return s;
}

// The old brush is deleted before the new one is made. Invalidating and updating the box at once
// makes the new colour visible even while a wait loop runs.
void set_search_box_colour(COLORREF colour) {
  MainWindowState& s = state();
  if (s.search_box_brush) ::DeleteObject(s.search_box_brush);
  s.search_box_colour = colour;
  s.search_box_brush = ::CreateSolidBrush(colour);
  HWND box = control(id::kSearchBox);
  ::InvalidateRect(box, nullptr, TRUE);
  ::UpdateWindow(box);
}

// ---- Handlers ----

// "▽本地搜索": explains the content search, then shows where to type the word by flashing
// the search box four times while the window stays responsive.
void local_search_help() {
  ui::message_box(ui_text(UiText::kLocalSearchHelp), ui_text(UiText::kPromptTitle),
                  MB_OK | MB_ICONINFORMATION);
  // The search box is on page 0, so it must be shown before it flashes.
  show_page(0);
  // Four flashes of 200000 each, with a white gap of the same length between them. The last gap is
  // skipped so the box ends white and gets the focus at once.
  for (int flash = 1; flash <= 4; ++flash) {
    set_search_box_colour(kFlashColour);
    wait_pumping_events(200000);
    set_search_box_colour(kWhite);
    if (flash < 4) wait_pumping_events(200000);
  }
  // All of its text is selected, so typing replaces it.
  HWND box = control(id::kSearchBox);
  ::SetFocus(box);
  ::SendMessageW(box, EM_SETSEL, 0, -1);
}

void search_help() {
  ui::message_box(ui_text(UiText::kSearchHelp), ui_text(UiText::kPromptTitle),
                  MB_OK | MB_ICONINFORMATION);
}

void label_pressed(int id) {
  switch (id) {
    case id::kMinimiseLabel:
      ::ShowWindow(state().window, SW_MINIMIZE);
      return;
    case id::kNavList:
      show_page(0);
      return;
    case id::kNavResults:
      // Switches only when the result list has at least one item; with a count of 0 nothing
      // happens.
      if (::SendMessageW(control(id::kResultList), LB_GETCOUNT, 0, 0) > 0) show_page(1);
      return;
    case id::kNavLocalSearch:
      local_search_help();
      return;
    case id::kNavAbout:
      show_page(2);
      return;
    case id::kSearchHelp:
      search_help();
      return;
    case id::kStopLabel:
      search::stop_disk_search();
      return;
    default:
      // Every other label, including the face's home and suggest labels and the series item, goes
      // to press_link.
      press_link(id);
  }
}

void button_clicked(int id) {
  switch (id) {
    case id::kOpenButton:
      // Switches to the list page first, so the files being opened are seen arriving in the list.
      show_page(0);
      list::open_torrent_files(control(id::kTorrentList));
      return;
    case id::kToolsButton:
      show_page(4);
      return;
    case id::kDecodeButton:
      tools::decode_link_in_page(state().window);
      return;
    case id::kReportButton:
      list::start_report();
      return;
    case id::kDiskSearchButton:
      search::start_disk_search();
      return;
    case id::kSearchButton:
      search::start_content_search();
      return;
  }
}

// LOWORD is the control id and HIWORD the notification code. Ids not handled below are ignored.
void on_command(WPARAM wparam) {
  int id = LOWORD(wparam);
  int code = HIWORD(wparam);
  // The list box's notification codes overlap the labels' ones.
  if (id == id::kResultList) {
    if (code == LBN_DBLCLK) search::locate_selected_result();
    return;
  }
  if (code == kLabelPressed) {
    label_pressed(id);
  } else if (code == kLabelReleased) {
    // The close label alone acts on release (acts_on_release in create_face_controls); every other
    // label acts on press.
    if (id == id::kCloseLabel) shutdown();
  } else if (code == BN_CLICKED) {
    button_clicked(id);
  }
}

// The search box gets its current flash colour, and static or button children get the page colour.
// Everything else gets the stock white brush. None of the returned brushes may be freed by the
// caller.
LRESULT on_control_colour(UINT message, HDC dc, HWND child) {
  int id = ::GetDlgCtrlID(child);
  MainWindowState& s = state();
  if (message == WM_CTLCOLOREDIT && id == id::kSearchBox) {
    ::SetBkColor(dc, s.search_box_colour);
    return reinterpret_cast<LRESULT>(s.search_box_brush);
  }
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    // Radio buttons and plain labels sit on a page.
    ::SetBkColor(dc, controls::page_colour());
    ::SetTextColor(dc, RGB(0x22, 0x22, 0x22));
    return reinterpret_cast<LRESULT>(controls::page_brush());
  }
  return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
}

// Copies the face bitmap onto `dc`, from the top-left corner, at the client area's size. It serves
// WM_PAINT and also kPaintBackground, whose wparam carries the DC.
void paint_face(HDC dc) {
  MainWindowState& s = state();
  RECT client;
  ::GetClientRect(s.window, &client);
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memory, s.face);
  ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

// The window's title is drawn in white bold over the face at a scaled (10, 4), and the DC's
// previous font is restored before EndPaint.
void on_paint() {
  MainWindowState& s = state();
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(s.window, &ps);
  paint_face(dc);
  HGDIOBJ old = ::SelectObject(dc, ui::bold_font());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  std::wstring title = platform::cp936_to_wide(ui_text(UiText::kFaceTitle));
  ::TextOutW(dc, ui::scaled(10), ui::scaled(4), title.c_str(), static_cast<int>(title.size()));
  ::SelectObject(dc, old);
  ::EndPaint(s.window, &ps);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      on_command(wparam);
      return 0;
    // answer_torrent_list gets the first chance to supply a return value. If it declines,
    // torrent_list_notified sees the notification and 0 is returned.
    case WM_NOTIFY: {
      const NMHDR& header = *reinterpret_cast<NMHDR*>(lparam);
      LRESULT answer = 0;
      if (list::answer_torrent_list(header, answer)) return answer;
      list::torrent_list_notified(header);
      return 0;
    }
    case WM_TIMER:
      // Only the disk search's timer is handled; other timer ids are ignored.
      if (wparam == kDiskSearchTimer) search::disk_search_timer_tick();
      return 0;
    case WM_DRAWITEM:
      return controls::draw_picture_button(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return on_control_colour(message, reinterpret_cast<HDC>(wparam),
                               reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND:
      // Nothing is erased, because the face bitmap covers the whole client area in on_paint.
      return 1;
    case WM_PAINT:
      on_paint();
      return 0;
    case controls::kPaintBackground:
      paint_face(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_NCHITTEST: {
      // The top band moves the frameless window.
      LRESULT hit = ::DefWindowProcW(window, message, wparam, lparam);
      // lparam holds screen coordinates as signed 16-bit values. The short casts keep negative
      // positions, such as on a monitor left of the primary one.
      POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ::ScreenToClient(window, &at);
      // Client points less than a scaled 25 from the top report a caption, so dragging there moves
      // the window.
      if (hit == HTCLIENT && at.y < ui::scaled(25)) return HTCAPTION;
      return hit;
    }
    case WM_CLOSE:
      // Alt+F4, the task bar's close: the same shutdown as the close label, so the list
      // is never lost.
      shutdown();
      return 0;
    case WM_QUERYENDSESSION:
      // The session may end; the list is saved on WM_ENDSESSION, and only when wparam says the
      // session really ends.
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) shutdown();
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

void create_face_controls(HWND window) {
  using controls::LabelLook;
  const COLORREF white = RGB(255, 255, 255);
  LabelLook close{white, false, true, true};
  // Sends the released code, which on_command turns into shutdown().
  close.acts_on_release = true;
  controls::create_label(window, id::kCloseLabel, ui_text(UiText::kClose), 478, 4, 16, 16, close);
  controls::create_label(window, id::kMinimiseLabel, ui_text(UiText::kMinimise), 445, 5, 16, 16,
                         LabelLook{white, false, true, true});
  controls::create_label(window, id::kVersionMark, ui_text(UiText::kVersionMark), 152, 5, 40, 13,
                         LabelLook{RGB(0xCF, 0xE8, 0xF5), false, false, true});

  controls::create_picture_button(window, id::kOpenButton, controls::Picture::kOpen,
                                  ui_text(UiText::kOpenCaption), 32, 25, 62, 60);
  controls::create_picture_button(window, id::kDiskSearchButton, controls::Picture::kDiskSearch,
                                  ui_text(UiText::kDiskSearchCaption), 117, 25, 62, 60);
  controls::create_picture_button(window, id::kReportButton, controls::Picture::kReport,
                                  ui_text(UiText::kReportCaption), 208, 25, 62, 60);
  controls::create_picture_button(window, id::kToolsButton, controls::Picture::kTools,
                                  ui_text(UiText::kToolsCaption), 298, 25, 62, 60);
  controls::create_label(window, id::kHomeLabel, ui_text(UiText::kHomeLabel), 408, 32, 56, 16,
                         LabelLook{white, true});
  controls::create_label(window, id::kSuggestLabel, ui_text(UiText::kSuggestLabel), 408, 56, 56,
                         16, LabelLook{white, true});

  // The report's label and progress bar lie under the navigation bar and are seen only
  // while a report hides the bar.
  ui::create_child(window, L"STATIC", ui_text(UiText::kReportLabel), WS_VISIBLE,
                   id::kReportLabel, 24, 88, 144, 18);
  // The range is 0 to 100.
  HWND progress =
      ui::create_child(window, PROGRESS_CLASSW, "", WS_VISIBLE, id::kReportProgress, 174, 91, 296, 12);
  ::SendMessageW(progress, PBM_SETRANGE32, 0, 100);

  // Created after the report label and progress bar and raised to the top, so it covers them.
  HWND nav = controls::create_frame(window, id::kNavBar, 22, 88, 456, 20, controls::FrameLook::kNone);
  ::SetWindowPos(nav, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const COLORREF nav_colour = RGB(0x1A, 0x4F, 0x8A);
  LabelLook nav_link{nav_colour, true};
  controls::create_label(nav, id::kNavList, ui_text(UiText::kNavList), 2, 0, 61, 20, nav_link);
  controls::create_label(nav, id::kNavResults, ui_text(UiText::kNavResults), 88, 0, 72, 20,
                         nav_link);
  controls::create_label(nav, id::kNavLocalSearch, ui_text(UiText::kNavLocalSearch), 185, 0, 61,
                         20, nav_link);
  controls::create_label(nav, id::kNavAbout, ui_text(UiText::kNavAbout), 271, 0, 61, 20, nav_link);
  controls::create_label(nav, id::kNavSeries, ui_text(UiText::kNavSeries), 358, 1, 92, 18,
                         nav_link);

  controls::create_busy_indicator(window, id::kBusyPicture, 2, 374, 24, 24);
  controls::create_label(window, id::kStatusLine, "", 133, 380, 230, 16, LabelLook{RGB(0, 0, 0)});
  HWND stop = controls::create_label(window, id::kStopLabel, ui_text(UiText::kStopLabel), 380, 377,
                                     40, 20, LabelLook{RGB(0xC0, 0x1C, 0x28), true});
  ::ShowWindow(stop, SW_HIDE);
}

// Adds each fixed drive as a letter and colon, in the order GetLogicalDriveStringsW gives. The
// drive of the current directory is selected; for example, with "C:\" and "D:\" fixed and a
// current directory of "d:\work", D: is selected. The box is left empty when the call fails (0) or
// needs more than 511 characters. No item is selected when the current directory is not on a fixed
// drive.
void fill_drive_box(HWND box) {
  wchar_t drives[512] = {};
  DWORD length = ::GetLogicalDriveStringsW(511, drives);
  if (length == 0 || length > 511) return;
  wchar_t current[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, current);
  // Upper-cased because the current directory may begin with a lower-case letter.
  wchar_t current_letter = static_cast<wchar_t>(towupper(current[0]));
  for (const wchar_t* root = drives; *root; root += wcslen(root) + 1) {
    if (::GetDriveTypeW(root) != DRIVE_FIXED) continue;
    std::wstring item{root[0], L':'};
    LRESULT index =
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    if (root[0] == current_letter) ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void create_list_page(HWND page) {
  HWND box = ui::create_child(page, L"EDIT", ui_text(UiText::kSearchBoxPlaceholder),
                              WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, id::kSearchBox,
                              14, 7, 112, 18);
  search::attach_search_box(box);
  controls::create_picture_button(page, id::kSearchButton, controls::Picture::kSearch,
                                  ui_text(UiText::kSearchButtonCaption), 136, 4, 60, 24);
  controls::create_label(page, id::kSearchHelp, ui_text(UiText::kSearchHelpLink), 221, 5, 56, 20,
                         controls::LabelLook{RGB(0x1A, 0x5F, 0xB4), true});
  list::create_torrent_list(page, id::kTorrentList, 7, 31, 469, 207);
  // WS_GROUP starts the radio group that the next button joins. "One drive" is checked at the
  // start.
  ui::create_child(page, L"BUTTON", ui_text(UiText::kAllDrives),
                   WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, id::kAllDrives, 137, 244,
                   80, 16);
  HWND one = ui::create_child(page, L"BUTTON", ui_text(UiText::kOneDrive),
                              WS_VISIBLE | BS_AUTORADIOBUTTON, id::kOneDrive, 248, 244, 73, 16);
  ::SendMessageW(one, BM_SETCHECK, BST_CHECKED, 0);
  HWND drives = ui::create_child(page, WC_COMBOBOXW, "",
                                 WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 id::kDriveBox, 337, 242, 96, 200);
  fill_drive_box(drives);
}

void create_results_page(HWND page) {
  // LBS_NOTIFY makes the box send LBN_DBLCLK, which on_command passes to locate_selected_result.
  ui::create_child(page, L"LISTBOX", "",
                   WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                       LBS_NOINTEGRALHEIGHT,
                   id::kResultList, 16, 15, 451, 200);
  controls::create_label(page, id::kResultLabel, "", 25, 223, 367, 16,
                         controls::LabelLook{RGB(0x22, 0x22, 0x22)});
}

// No background brush is set; all painting comes from on_paint and the WM_ERASEBKGND answer.
void register_main_window_class() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kMainWindowClass;
  wc.hIcon = controls::make_icon(art::app_icon(ui::scaled(32)));
  wc.hIconSm = controls::make_icon(art::app_icon(ui::scaled(16)));
  ::RegisterClassExW(&wc);
}

}  // namespace

HWND create_main_window() {
  INITCOMMONCONTROLSEX common{sizeof common, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                 ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
  ::InitCommonControlsEx(&common);
  controls::register_classes();
  register_main_window_class();

  MainWindowState& s = state();
  // Made before the window, so it exists when the search box first asks for its colour.
  s.search_box_brush = ::CreateSolidBrush(kWhite);
  int width = ui::scaled(kDesignWidth);
  int height = ui::scaled(kDesignHeight);
  // The bitmap is made at the same scaled size the window is created with, so paint_face needs no
  // stretching.
  s.face = controls::make_bitmap(
      art::main_background(width, height, static_cast<double>(ui::dpi()) / 96.0));

  s.window = ::CreateWindowExW(
      WS_EX_APPWINDOW, kMainWindowClass,
      platform::cp936_to_wide(ui_text(UiText::kWindowTitle)).c_str(),
      WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, ui::scaled(50), ui::scaled(50),
      width, height, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // On failure nothing else is created, and wWinMain returns 1.
  if (!s.window) return nullptr;
  // Registered before any child exists, so that control() and show_page can find the window while
  // the pages are built.
  set_main_window(s.window);

  create_face_controls(s.window);
  s.pages = controls::create_pages(s.window, id::kPages, 8, 107, 483, 264, kPageCount);
  set_main_window_pages(s.pages);
  ::SetWindowTextW(controls::page(s.pages, 4),
                   platform::cp936_to_wide(ui_text(UiText::kToolsPageTitle)).c_str());
  create_list_page(controls::page(s.pages, 0));
  create_results_page(controls::page(s.pages, 1));
  create_links_page(controls::page(s.pages, 2));
  // The tools page's controls go inside a bordered frame on page 4.
  tools::create_tools_page(controls::create_frame(controls::page(s.pages, 4), id::kToolsFrame, 8,
                                                  5, 464, 240, controls::FrameLook::kBorder));
  show_page(0);

  // Runs last, because it writes the version text and status line and loads the list into controls
  // that must already exist.
  run_creation_actions();
  return s.window;
}

}  // namespace shell
