// The torrent list: the list view on the first page and the operations every other part
// of the program uses on it. Rows hold three texts (name, location, size text), an icon
// and a check state, and nothing else.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "list/list_file.h"

namespace list {

HWND create_torrent_list(HWND parent, int id, int x, int y, int width, int height);

int row_count(HWND list);
int column_count(HWND list);
// Empty for a row that does not exist (-1 included).
std::string cell_text(HWND list, int row, int column);
int check_state(HWND list, int row);  // 0 unchecked, 1 checked
// Checks every row for which `checked` holds and unchecks the others, painting them once.
void set_check_states(HWND list, const std::function<bool(int row)>& checked);
int current_row(HWND list);  // the selected row, -1 when none
// Column 1 followed by column 0: the full path of the row's file (empty for no row).
std::string row_path(HWND list, int row);
// Inserts before `index` (at or past the end appends); the new row is unchecked and has
// no icon. Returns its index.
int insert_row(HWND list, int index, std::string_view name);
// The same with the icon `image` (I_IMAGENONE for none) given at once.
int insert_row(HWND list, int index, std::string_view name, int image);
void set_icon(HWND list, int row, int image);
void set_cell_text(HWND list, int row, int column, std::string_view text);
void remove_row(HWND list, int row);
void remove_all_rows(HWND list);

// Answers the list's questions about its rows (what to show, which row a typed name
// starts); false for a notification that is not the torrent list's. MainWindow, where the
// list's notifications arrive, calls it first and returns `result` when it answers.
bool answer_torrent_list(const NMHDR& header, LRESULT& result);

// Holds the list's painting while a loop puts rows in one at a time, which would otherwise
// bring the scroll bar up to date and repaint the moved rows at every insert. Rows still go
// in, are read and are clicked as usual; show_rows paints them as they are. Holds nest (a
// loop can run inside another one's message dispatch): the list paints freely again, at
// once, when the outermost one ends.
class HeldPainting {
 public:
  explicit HeldPainting(HWND list);
  ~HeldPainting();
  HeldPainting(const HeldPainting&) = delete;
  HeldPainting& operator=(const HeldPainting&) = delete;

  // show_rows, when it has not run for kShowInterval.
  void show_rows_if_due();

  // Often enough that the rows are seen coming in; each showing repaints the whole list.
  static constexpr std::chrono::milliseconds kShowInterval{100};

 private:
  HWND list_;
  std::chrono::steady_clock::time_point shown_;
};

// Paints the rows now while the list's painting is held, which it stays; does nothing while
// it is not.
void show_rows(HWND list);

// The cells of the list control, read at the moment they are asked for (by the list file's
// save and by the report).
class ListCells : public CellSource {
 public:
  explicit ListCells(HWND list) : list_(list) {}
  int row_count() const override;
  int column_count() const override;
  std::string cell_text(int row, int column) const override;

 private:
  HWND list_;
};

// The open button: the files chosen in the open dialog replace the list's rows.
void open_torrent_files(HWND list);

// Appends the rows kept in the list file; `image` is the icon each loaded row gets (-1
// for none).
void load_list_file(std::string_view path, HWND list, std::string_view password, int image);
// Writes every row's cell texts to the list file. True when it was written.
bool save_list_file(HWND list, std::string_view path, std::string_view password);

}  // namespace list
