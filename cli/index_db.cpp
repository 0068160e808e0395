/*
 * Opens the collection index for a command and reports why it cannot. open_index finds the path,
 * from --db or else the user's data folder, and each of its failures goes through index_failure,
 * which writes one line to standard error and gives the exit code.
 */
#include "cli/index_db.h"

#include "cli/terminal.h"
#include "platform/data_folder.h"
#include "platform/directory.h"

namespace cli {

int index_failure(const std::string& message) {
  error_text("morvalebt-cli: ");
  error_text(message);
  error_text("\n");
  return kExitIndexUnusable;
}

bool open_index(torrent_index::CollectionIndex& index, const std::string& db,
                torrent_index::OpenMode mode) {
  std::string path = db;
  if (path.empty()) {
    const std::string folder = platform::user_data_folder();
    if (folder.empty()) {
      index_failure("no data folder is known for this user: name the index with --db FILE");
      return false;
    }
    // Only kUpdate makes the folder; a read leaves a missing index for open to report.
    if (mode == torrent_index::OpenMode::kUpdate && !platform::make_folders(folder)) {
      index_failure("the folder " + folder + " cannot be made: name the index with --db FILE");
      return false;
    }
    path = folder + platform::kPathSeparator + "index.sqlite3";
  }
  std::string message;
  if (index.open(path, mode, message) != torrent_index::OpenStatus::kOk) {
    index_failure(message);
    return false;
  }
  return true;
}

}  // namespace cli
