// The report of the torrent list: for every row, a separator, the row path, a line end
// and the torrent's short description.
#pragma once

#include <functional>
#include <string>

#include "list/list_file.h"

namespace list {

// How far a report has got after `done` of `count` rows, 0 to 100, cut toward zero.
int report_progress(int done, int count);

// Builds the report of the first `count` rows of `rows` (the count is taken once by the
// caller). Each row's cells are read when its turn comes, so a row that has gone by then
// reads as empty texts. `before_row` runs before each row is read (the window lets pending
// messages run there), `after_row` after each row with the progress reached.
std::string build_report_text(const CellSource& rows, int count,
                              const std::function<void()>& before_row,
                              const std::function<void(int progress)>& after_row);

}  // namespace list
