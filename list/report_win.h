// The report button: every row of the torrent list described in one text, shown in
// ReportWindow, from where it can be copied or saved.
#pragma once

namespace list {

// Builds the report of the torrent list while MainWindow's progress row shows how far it
// has got, and shows it in ReportWindow. An empty list gets a message instead.
void start_report();

}  // namespace list
