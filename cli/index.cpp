// index: brings the collection index up to date with the torrent files below folders.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cli/command_line.h"
#include "cli/in_order.h"
#include "cli/index_db.h"
#include "cli/terminal.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "platform/file.h"

namespace cli {
namespace {

// The progress line, rewritten in place a few times a second while standard error is a
// terminal.
class Progress {
 public:
  Progress() : shown_(error_is_terminal()), start_(Clock::now()), last_(start_) {}

  void show(const torrent_index::RefreshCounts& counts, bool last = false) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(counts.seen) / seconds : 0;
    char line[160];
    std::snprintf(line, sizeof line, "\r%llu seen, %llu read, %.0f a second   ",
                  static_cast<unsigned long long>(counts.seen),
                  static_cast<unsigned long long>(counts.read), rate);
    error_text(line);
    if (last) error_text("\n");
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool shown_;
  Clock::time_point start_;
  Clock::time_point last_;
};

// A test can make a run stop dead after this many files read, as a killed process stops,
// to see that the index survives it.
std::uint64_t stop_after_files() {
  const char* value = std::getenv("MORVALEBT_INDEX_STOP_AFTER");
  return value == nullptr ? 0 : std::strtoull(value, nullptr, 10);
}

}  // namespace

int run_index(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.db = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no DIR given");

  // Rows keep absolute paths, so the same file is one row however the folder was named.
  std::vector<torrent_index::RefreshRoot> roots;
  for (const std::size_t i : parsed.operands) {
    std::string full = platform::is_directory(args.cp936[i])
                           ? platform::full_path_utf8(args.utf8[i])
                           : std::string();
    if (full.empty()) return usage_error(args.utf8[i] + " is not a folder");
    if (file_name_of(full, /*cp936=*/false).size() != 0) full += platform::kPathSeparator;
    roots.push_back({platform::utf8_to_cp936(full), full});
  }

  torrent_index::CollectionIndex index;
  if (!open_index(index, parsed.db, torrent_index::OpenMode::kUpdate)) return kExitIndexUnusable;

  Progress progress;
  torrent_index::RefreshHooks hooks;
  hooks.progress = [&](const torrent_index::RefreshCounts& counts) { progress.show(counts); };
  const std::uint64_t stop_after = stop_after_files();
  std::uint64_t files_read = 0;
  if (stop_after > 0) {
    hooks.file_read = [&] {
      if (++files_read == stop_after) std::_Exit(3);
    };
  }
  // Files are read and parsed on worker threads, stored in order on this one.
  hooks.read_in_order = [](std::size_t count,
                           const std::function<torrent_index::ReadFunction()>& make_reader,
                           const torrent_index::ReadFunction& store) {
    run_in_order<torrent_index::ReadTorrent>(count, make_reader, store);
  };
  torrent_index::RefreshCounts counts;
  std::string message;
  const bool done = torrent_index::refresh(index, roots, hooks, counts, message);
  progress.show(counts, /*last=*/true);
  if (!done) return index_failure(message);

  char summary[200];
  std::snprintf(
      summary, sizeof summary,
      "%llu seen, %llu read, %llu unchanged, %llu removed, %llu invalid, %llu unreadable\n",
      static_cast<unsigned long long>(counts.seen), static_cast<unsigned long long>(counts.read),
      static_cast<unsigned long long>(counts.unchanged),
      static_cast<unsigned long long>(counts.removed),
      static_cast<unsigned long long>(counts.invalid),
      static_cast<unsigned long long>(counts.unreadable));
  Output out;
  out.raw(summary);
  if (counts.unlisted > 0) {
    out.flush();
    error_text("morvalebt-cli: " + std::to_string(counts.unlisted) +
               " folder(s) could not be listed; what the index held below them is kept\n");
    return 1;
  }
  return 0;
}

}  // namespace cli
