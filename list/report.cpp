#include "list/report.h"

#include "list/list_texts.h"
#include "metadata/describe.h"

namespace list {
namespace {

constexpr int kLocationColumn = 1;
constexpr int kNameColumn = 0;

std::string row_path_of(const CellSource& rows, int row) {
  return rows.cell_text(row, kLocationColumn) + rows.cell_text(row, kNameColumn);
}

}  // namespace

int report_progress(int done, int count) {
  if (count <= 0) return 100;
  return static_cast<int>(static_cast<long long>(done) * 100 / count);
}

// Entries follow each other directly: the short block ends with a line end, the text for
// a file that cannot be read does not, and the next separator follows either way. The
// path is read twice, once to describe the file and once for the entry, because describing
// lets pending messages run and the row may change in between; the entry shows the row as
// it is when written.
std::string build_report_text(const CellSource& rows, int count,
                              const std::function<void()>& before_row,
                              const std::function<void(int progress)>& after_row) {
  const std::string& separator = list_text(ListText::kReportSeparator);
  std::string report;
  for (int i = 1; i <= count; ++i) {
    if (before_row) before_row();
    const std::string description = metadata::describe_torrent(row_path_of(rows, i - 1), 0);
    report += separator;
    report += row_path_of(rows, i - 1);
    report += "\r\n";
    report += description;
    if (after_row) after_row(report_progress(i, count));
  }
  return report;
}

}  // namespace list
