#include "list/torrent_list_win.h"

#include <commctrl.h>
#include <commdlg.h>

#include <iterator>
#include <map>
#include <vector>

#include "art/artwork.h"
#include "list/list_file.h"
#include "list/torrent_rows.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "shell/controls_win.h"
#include "shell/ui_texts.h"
#include "shell/ui_win.h"

namespace list {
namespace {

using shell::UiText;
using shell::ui_text;

HIMAGELIST make_image_list(int size, const std::vector<art::Image>& images) {
  HIMAGELIST list = ::ImageList_Create(size, size, ILC_COLOR32, static_cast<int>(images.size()), 0);
  for (const art::Image& image : images) {
    HBITMAP bitmap = shell::controls::make_bitmap(image);
    ::ImageList_Add(list, bitmap, nullptr);
    ::DeleteObject(bitmap);
  }
  return list;
}

void add_column(HWND list, int index, UiText title, int width) {
  std::wstring text = platform::cp936_to_wide(ui_text(title));
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = text.data();
  column.cx = shell::ui::scaled(width);
  column.iSubItem = index;
  ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

// The number of holds open on each list's painting. A window property would do, but under
// Wine every property call asks the window server, and show_rows runs at every status tick.
std::map<HWND, int>& held_depths() {
  static std::map<HWND, int> depths;
  return depths;
}

int held_depth(HWND list) {
  const auto found = held_depths().find(list);
  return found == held_depths().end() ? 0 : found->second;
}

void set_held_depth(HWND list, int depth) {
  if (depth > 0) {
    held_depths()[list] = depth;
  } else {
    held_depths().erase(list);
  }
}

// Lets the list paint and repaints it at once; the list brings its scroll bar up to date
// when its painting is let go.
void paint_list_now(HWND list) {
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::RedrawWindow(list, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The paths the open dialog returns: one full path, or a folder followed by names.
std::vector<std::wstring> chosen_paths(const std::vector<wchar_t>& buffer) {
  std::vector<std::wstring> parts;
  for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1) parts.emplace_back(p);
  if (parts.size() <= 1) return parts;
  std::wstring folder = parts.front();
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  std::vector<std::wstring> paths;
  for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  return paths;
}

}  // namespace

HWND create_torrent_list(HWND parent, int id, int x, int y, int width, int height) {
  HWND list = shell::ui::create_child(
      parent, WC_LISTVIEWW, "",
      WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
          LVS_NOSORTHEADER,
      id, x, y, width, height);
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  ::SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
  ::SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, RGB(255, 255, 255));
  ::SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(255, 255, 255));

  int icon_size = shell::ui::scaled(16);
  int check_size = shell::ui::scaled(14);
  ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(make_image_list(icon_size, {art::row_icon(icon_size)})));
  // State image 1 is the unchecked box, state image 2 the checked one.
  ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_STATE,
                 reinterpret_cast<LPARAM>(make_image_list(
                     check_size, {art::check_box(false, check_size),
                                  art::check_box(true, check_size)})));

  add_column(list, 0, UiText::kColumnName, 180);
  add_column(list, 1, UiText::kColumnLocation, 200);
  add_column(list, 2, UiText::kColumnSize, 60);
  return list;
}

int row_count(HWND list) {
  return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int column_count(HWND list) {
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string cell_text(HWND list, int row, int column) {
  if (row < 0 || row >= row_count(list)) return {};
  wchar_t first[260];
  std::vector<wchar_t> larger;
  wchar_t* buffer = first;
  std::size_t size = std::size(first);
  for (;;) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(size);
    auto length = static_cast<std::size_t>(::SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    if (length + 1 < size) return platform::wide_to_cp936(std::wstring_view(buffer, length));
    size *= 4;
    larger.assign(size, L'\0');
    buffer = larger.data();
  }
}

int check_state(HWND list, int row) {
  auto state = static_cast<UINT>(
      ::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
  return (state >> 12) == 2 ? 1 : 0;
}

int current_row(HWND list) {
  return static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string row_path(HWND list, int row) {
  return cell_text(list, row, 1) + cell_text(list, row, 0);
}

int insert_row(HWND list, int index, std::string_view name) {
  return insert_row(list, index, name, I_IMAGENONE);
}

// The list view itself appends a row whose index is past the end, so the row count is not
// asked for.
int insert_row(HWND list, int index, std::string_view name, int image) {
  std::wstring text = platform::cp936_to_wide(name);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  item.iItem = index < 0 ? 0 : index;
  item.pszText = text.data();
  item.iImage = image;
  item.state = INDEXTOSTATEIMAGEMASK(1);
  item.stateMask = LVIS_STATEIMAGEMASK;
  return static_cast<int>(
      ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void set_icon(HWND list, int row, int image) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = image;
  ::SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void set_cell_text(HWND list, int row, int column, std::string_view text) {
  std::wstring wide = platform::cp936_to_wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void remove_row(HWND list, int row) {
  if (row < 0 || row >= row_count(list)) return;
  ::SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

void remove_all_rows(HWND list) { ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0); }

// The list view keeps its own painting switch (it does not hide itself the way a plain
// window does), and while it is off the list also skips its scroll bar and the repaints of
// moved rows.
HeldPainting::HeldPainting(HWND list) : list_(list), shown_(std::chrono::steady_clock::now()) {
  const int depth = held_depth(list);
  if (depth == 0) ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  set_held_depth(list, depth + 1);
}

HeldPainting::~HeldPainting() {
  const int depth = held_depth(list_) - 1;
  set_held_depth(list_, depth);
  if (depth <= 0) paint_list_now(list_);
}

void HeldPainting::show_rows_if_due() {
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ < kShowInterval) return;
  show_rows(list_);
  shown_ = now;
}

void show_rows(HWND list) {
  if (held_depth(list) == 0) return;
  paint_list_now(list);
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
}

void open_torrent_files(HWND list) {
  std::wstring title = platform::cp936_to_wide(ui_text(UiText::kOpenDialogTitle));
  // "description|pattern" becomes the dialog's pairs of texts ended by two zeros.
  std::wstring filter = platform::cp936_to_wide(ui_text(UiText::kOpenDialogFilter));
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');

  std::vector<wchar_t> buffer(1 << 20, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                 OFN_HIDEREADONLY;
  if (!::GetOpenFileNameW(&dialog)) return;
  std::vector<std::wstring> paths = chosen_paths(buffer);
  if (paths.empty()) return;

  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  remove_all_rows(list);
  // Painting every row as it goes in would cost more than the rest of the loop.
  HeldPainting held(list);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    platform::dispatch_pending_messages();
    ::Sleep(1);
    held.show_rows_if_due();
    std::string path = platform::wide_to_cp936(paths[i]);
    std::int64_t size = platform::file_size(path);
    RowPathParts parts = split_row_path(path);
    if (!accepts_opened_file(size, parts.name)) continue;
    int row = insert_row(list, static_cast<int>(i), parts.name, 0);
    set_cell_text(list, row, 1, parts.location);
    set_cell_text(list, row, 2, size_text(size, ui_text(UiText::kSizeSuffix)));
  }
}

int ListCells::row_count() const { return list::row_count(list_); }
int ListCells::column_count() const { return list::column_count(list_); }
std::string ListCells::cell_text(int row, int column) const {
  return list::cell_text(list_, row, column);
}

// Each row goes in with one insert that carries its first cell and its icon, and its other
// cells follow; the list is not painted until every row is in. A row piece without cells
// gets no icon, as no cell of it set one.
void load_list_file(std::string_view path, HWND list, std::string_view password, int image) {
  const ListFileContent file = read_list_file(path, password);
  if (file.state != ListFileState::kRead) return;
  const int columns = column_count(list);
  const HeldPainting held(list);
  int next = row_count(list);
  for_each_list_row(file.content, [&](const std::vector<std::string>& cells) {
    const int row_image = cells.empty() || image == -1 ? I_IMAGENONE : image;
    const std::string_view name =
        cells.empty() || columns < 1 ? std::string_view() : std::string_view(cells[0]);
    const int row = insert_row(list, next++, name, row_image);
    // Pieces beyond the list's columns have no cell to show them.
    for (std::size_t k = 1; k < cells.size() && static_cast<int>(k) < columns; ++k)
      set_cell_text(list, row, static_cast<int>(k), cells[k]);
  });
}

bool save_list_file(HWND list, std::string_view path, std::string_view password) {
  ListCells cells(list);
  return write_list_file(path, password, build_list_text(cells));
}

}  // namespace list
