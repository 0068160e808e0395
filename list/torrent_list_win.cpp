#include "list/torrent_list_win.h"

#include <commctrl.h>
#include <commdlg.h>

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <deque>
#include <map>
#include <vector>

#include "art/artwork.h"
#include "list/list_file.h"
#include "list/torrent_rows.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "ui/controls_win.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"

namespace list {
namespace {

using shell::UiText;
using shell::ui_text;

// The rows live here, and the list view (an owner-data one) asks for what it shows: the
// texts of the visible rows, their icons and check boxes. So a row goes in or out without
// the control storing anything, and reading a row sends no message. The control keeps only
// the selection and the focus.
constexpr std::size_t kColumns = 3;

struct Row {
  // The cell texts as the control would give them back: up to their first zero byte, and
  // through the system's conversion to Unicode and back.
  std::array<std::string, kColumns> cells;
  int image = I_IMAGENONE;
  unsigned state_image = 1;  // 1 the unchecked box, 2 the checked one
};

struct ListModel {
  std::deque<Row> rows;
  WNDPROC control_proc = nullptr;
};

std::map<HWND, ListModel>& models() {
  static std::map<HWND, ListModel> all;
  return all;
}

ListModel* model_of(HWND list) {
  const auto found = models().find(list);
  return found == models().end() ? nullptr : &found->second;
}

Row* row_of(HWND list, int row) {
  ListModel* model = model_of(list);
  if (!model || row < 0 || static_cast<std::size_t>(row) >= model->rows.size()) return nullptr;
  return &model->rows[static_cast<std::size_t>(row)];
}

std::string shown_text(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(text);
  return platform::wide_to_cp936(platform::cp936_to_wide(text));
}

LRESULT control_message(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  const ListModel* model = model_of(list);
  if (!model || !model->control_proc) return ::DefWindowProcW(list, message, wparam, lparam);
  return ::CallWindowProcW(model->control_proc, list, message, wparam, lparam);
}

void redraw_row(HWND list, int row) {
  ::SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

// The check-box image of a row, or of every row for -1, as a state change asks for it.
bool set_state_image(HWND list, int row, unsigned image) {
  ListModel* model = model_of(list);
  if (!model) return false;
  if (row == -1) {
    for (Row& each : model->rows) each.state_image = image;
    ::InvalidateRect(list, nullptr, FALSE);
    return true;
  }
  Row* target = row_of(list, row);
  if (!target) return false;
  target->state_image = image;
  redraw_row(list, row);
  return true;
}

// What a click on a check box or the space bar does in a list view that keeps its rows:
// the box flips between its two pictures (a row showing neither keeps it).
void toggle_check(HWND list, int row) {
  Row* target = row_of(list, row);
  if (!target || (target->state_image != 1 && target->state_image != 2)) return;
  set_state_image(list, row, target->state_image ^ 3);
}

// The list's window procedure, in front of the control's. The check boxes are the rows'
// own, so the press on a box and the space bar flip them here, before the control sees the
// input and sends its click; a state change sent to the list (by this program or another)
// sets them here too.
LRESULT CALLBACK list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      LVHITTESTINFO hit{};
      hit.pt = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      control_message(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0) toggle_check(list, hit.iItem);
      break;
    }
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) {
        toggle_check(list, static_cast<int>(control_message(list, LVM_GETNEXTITEM,
                                                            static_cast<WPARAM>(-1), LVNI_FOCUSED)));
      }
      break;
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lparam);
      if (!item || (item->stateMask & LVIS_STATEIMAGEMASK) == 0) break;
      const bool set = set_state_image(list, static_cast<int>(wparam),
                                       (item->state & LVIS_STATEIMAGEMASK) >> 12);
      const LRESULT result = control_message(list, message, wparam, lparam);
      return set ? TRUE : result;
    }
    case LVM_SETITEMW:
    case LVM_SETITEMA: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lparam);
      if (!item || (item->mask & LVIF_STATE) == 0 || item->iSubItem != 0 ||
          (item->stateMask & LVIS_STATEIMAGEMASK) == 0)
        break;
      const bool set =
          set_state_image(list, item->iItem, (item->state & LVIS_STATEIMAGEMASK) >> 12);
      const LRESULT result = control_message(list, message, wparam, lparam);
      return set ? TRUE : result;
    }
    case WM_NCDESTROY: {
      const LRESULT result = control_message(list, message, wparam, lparam);
      models().erase(list);
      return result;
    }
  }
  return control_message(list, message, wparam, lparam);
}

// The selected row, or -1. An owner-data list view finds it by looking at each row from
// `after` + 1 on, so the count of selected rows and the focused row, which it knows at once,
// are asked first.
int selected_row_after(HWND list, int after) {
  if (::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0) return -1;
  const int focused = static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused > after &&
      (::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(focused), LVIS_SELECTED) &
       LVIS_SELECTED) != 0)
    return focused;
  return static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), LVNI_SELECTED));
}

// The rows at `at` and below move down by one when a row goes in above them; a list view
// that keeps its rows moves its selection, focus and selection mark with them.
void follow_inserted_row(HWND list, int at) {
  const int selected = selected_row_after(list, at - 1);
  const int focused = static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  const int mark = static_cast<int>(::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
  const auto set_states = [list](int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
  };
  if (selected >= at) {
    set_states(selected, 0, LVIS_SELECTED);
    set_states(selected + 1, LVIS_SELECTED, LVIS_SELECTED);
  }
  if (focused >= at) set_states(focused + 1, LVIS_FOCUSED, LVIS_FOCUSED);
  if (mark >= at) ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, mark + 1);
}

void show_row_count(HWND list) {
  const ListModel* model = model_of(list);
  ::SendMessageW(list, LVM_SETITEMCOUNT, model ? model->rows.size() : 0, LVSICF_NOSCROLL);
}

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
          LVS_NOSORTHEADER | LVS_OWNERDATA,
      id, x, y, width, height);
  models()[list].control_proc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_proc)));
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

  // The check boxes are asked for with the rest of each row.
  ::SendMessageW(list, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);

  add_column(list, 0, UiText::kColumnName, 180);
  add_column(list, 1, UiText::kColumnLocation, 200);
  add_column(list, 2, UiText::kColumnSize, 60);
  return list;
}

int row_count(HWND list) {
  const ListModel* model = model_of(list);
  return model ? static_cast<int>(model->rows.size()) : 0;
}

int column_count(HWND list) {
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string cell_text(HWND list, int row, int column) {
  const Row* target = row_of(list, row);
  if (!target || column < 0 || static_cast<std::size_t>(column) >= kColumns) return {};
  return target->cells[static_cast<std::size_t>(column)];
}

int check_state(HWND list, int row) {
  const Row* target = row_of(list, row);
  return target && target->state_image == 2 ? 1 : 0;
}

int current_row(HWND list) { return selected_row_after(list, -1); }

std::string row_path(HWND list, int row) {
  return cell_text(list, row, 1) + cell_text(list, row, 0);
}

int insert_row(HWND list, int index, std::string_view name) {
  return insert_row(list, index, name, I_IMAGENONE);
}

int insert_row(HWND list, int index, std::string_view name, int image) {
  ListModel* model = model_of(list);
  if (!model) return -1;
  const int at = std::clamp(index, 0, static_cast<int>(model->rows.size()));
  Row row;
  row.cells[0] = shown_text(name);
  row.image = image;
  model->rows.insert(model->rows.begin() + at, std::move(row));
  show_row_count(list);
  follow_inserted_row(list, at);
  return at;
}

void set_icon(HWND list, int row, int image) {
  Row* target = row_of(list, row);
  if (!target) return;
  target->image = image;
  redraw_row(list, row);
}

void set_cell_text(HWND list, int row, int column, std::string_view text) {
  Row* target = row_of(list, row);
  if (!target || column < 0 || static_cast<std::size_t>(column) >= kColumns) return;
  target->cells[static_cast<std::size_t>(column)] = shown_text(text);
  redraw_row(list, row);
}

// The control moves its selection and focus up past a removed row itself.
void remove_row(HWND list, int row) {
  ListModel* model = model_of(list);
  if (!row_of(list, row)) return;
  model->rows.erase(model->rows.begin() + row);
  ::SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

void remove_all_rows(HWND list) {
  if (ListModel* model = model_of(list)) model->rows.clear();
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
}

// The control asks for what it shows of a row, and looks for the row whose name starts
// with the letters typed on it.
bool answer_torrent_list(const NMHDR& header, LRESULT& result) {
  if (!model_of(header.hwndFrom)) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
      result = 0;
      const Row* row = row_of(header.hwndFrom, item.iItem);
      if (!row) return true;
      if ((item.mask & LVIF_TEXT) != 0 && item.pszText && item.cchTextMax > 0) {
        const std::size_t column = static_cast<std::size_t>(item.iSubItem);
        const std::wstring text =
            column < kColumns ? platform::cp936_to_wide(row->cells[column]) : std::wstring();
        const std::size_t length =
            std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
        std::wmemcpy(item.pszText, text.data(), length);
        item.pszText[length] = L'\0';
      }
      if ((item.mask & LVIF_IMAGE) != 0) item.iImage = item.iSubItem == 0 ? row->image : I_IMAGENONE;
      if ((item.mask & LVIF_STATE) != 0) {
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(row->state_image);
      }
      if ((item.mask & LVIF_INDENT) != 0) item.iIndent = 0;
      return true;
    }
    case LVN_ODFINDITEMW: {
      const auto& find = *reinterpret_cast<const NMLVFINDITEMW*>(&header);
      result = -1;
      const ListModel* model = model_of(header.hwndFrom);
      if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || !find.lvfi.psz) return true;
      const std::size_t wanted = std::wcslen(find.lvfi.psz);
      const bool partial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
      const int count = static_cast<int>(model->rows.size());
      const int start = std::clamp(find.iStart, 0, count);
      for (int step = 0; step < count; ++step) {
        const int row = start + step;
        if (row >= count && (find.lvfi.flags & LVFI_WRAP) == 0) break;
        const int at = row % count;
        const std::wstring name =
            platform::cp936_to_wide(model->rows[static_cast<std::size_t>(at)].cells[0]);
        const bool match = partial ? name.size() >= wanted &&
                                         ::_wcsnicmp(name.c_str(), find.lvfi.psz, wanted) == 0
                                   : ::_wcsicmp(name.c_str(), find.lvfi.psz) == 0;
        if (match) {
          result = at;
          break;
        }
      }
      return true;
    }
    case LVN_ODCACHEHINT:
      result = 0;
      return true;
  }
  return false;
}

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

// The rows go into the list's rows and the control is told their number once. A row piece
// without cells gets no icon, as no cell of it set one.
void load_list_file(std::string_view path, HWND list, std::string_view password, int image) {
  const ListFileContent file = read_list_file(path, password);
  ListModel* model = model_of(list);
  if (file.state != ListFileState::kRead || !model) return;
  const int columns = column_count(list);
  for_each_list_row(file.content, [&](const std::vector<std::string>& cells) {
    Row row;
    // Pieces beyond the list's columns have no cell to show them.
    for (std::size_t k = 0; k < cells.size() && static_cast<int>(k) < columns && k < kColumns; ++k)
      row.cells[k] = shown_text(cells[k]);
    if (!cells.empty() && image != -1) row.image = image;
    model->rows.push_back(std::move(row));
  });
  show_row_count(list);
}

bool save_list_file(HWND list, std::string_view path, std::string_view password) {
  ListCells cells(list);
  return write_list_file(path, password, build_list_text(cells));
}

}  // namespace list
