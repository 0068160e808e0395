// rename: each torrent file named after its torrent, in its own folder.
#include <optional>
#include <set>

#include "cli/command_line.h"
#include "cli/terminal.h"
#include "cli/torrent_input.h"
#include "collection/rename_rules.h"
#include "platform/file.h"

namespace cli {
namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// On Windows and macOS file names do not differ by letter case: a file may take a name
// that differs from its own only in case, which the system then reports as existing.
constexpr bool kNamesIgnoreCase =
#if defined(_WIN32) || defined(__APPLE__)
    true;
#else
    false;
#endif

// The renames of one run. With --dry-run nothing moves, so the names that earlier files of
// the run would take, and those they would leave, are kept here: what is printed is what
// the run without --dry-run would do.
class Renamer {
 public:
  explicit Renamer(bool dry_run) : dry_run_(dry_run) {}

  // The new path of the file, or empty when it keeps its name (`renamed` false) or cannot
  // be renamed (`failed` set, reported).
  std::string rename(const std::string& path, std::string_view torrent_name, bool& failed) {
    std::string_view old_name = file_name_of(path, /*cp936=*/false);
#ifdef _WIN32
    // "C:name.torrent" is in the current folder of drive C:, which the new name keeps.
    if (old_name.size() == path.size() && path.size() > 2 && path[1] == ':')
      old_name.remove_prefix(2);
#endif
    const std::string folder = path.substr(0, path.size() - old_name.size());
    const auto name_for = [&](unsigned number) {
      return collection::torrent_file_name(torrent_name, number);
    };
    const std::optional<std::string> name =
        collection::rename_after_torrent(old_name, name_for, [&](const std::string& candidate) {
          const std::string target = folder + candidate;
          if (dry_run_) {
            const bool same_file =
                kNamesIgnoreCase && equal_ignoring_ascii_case(candidate, old_name);
            if (!same_file && taken(target)) return collection::NameTaking::kOccupied;
            planned_.insert(target);
            vacated_.insert(path);
            return collection::NameTaking::kTaken;
          }
          // The move itself refuses a name that exists, so a file that appears between a
          // look and the move is never replaced.
          if (platform::move_file_utf8(path, target)) return collection::NameTaking::kTaken;
          // Refused while nothing holds the name: the move failed for itself.
          return platform::file_exists_utf8(target) ? collection::NameTaking::kOccupied
                                                    : collection::NameTaking::kFailed;
        });
    if (name) return name->empty() ? std::string() : folder + *name;
    failed = true;
    error_text("morvalebt-cli: ");
    error_text(path);
    error_text(": cannot be renamed\n");
    return {};
  }

 private:
  bool taken(const std::string& target) const {
    if (planned_.count(target) != 0) return true;
    return platform::file_exists_utf8(target) && vacated_.count(target) == 0;
  }

  bool dry_run_;
  std::set<std::string> planned_;
  std::set<std::string> vacated_;
};

}  // namespace

int run_rename(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.dry_run = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no PATH given");

  Output out;
  TorrentInput input;
  metadata::TorrentInfo info;
  Renamer renamer(parsed.dry_run);
  bool all_right = true;
  std::string line;
  for (const std::size_t i : parsed.operands) {
    const std::string& path = args.utf8[i];
    const metadata::InfoStatus status = input.read(path, info);
    if (status != metadata::InfoStatus::kOk) {
      all_right = false;
      report_not_torrent(path, status, "left alone");
      continue;
    }
    bool failed = false;
    const std::string target = renamer.rename(path, info.name, failed);
    if (failed) all_right = false;
    if (target.empty()) continue;
    line = printable(path);
    line += '\t';
    line += printable(target);
    line += '\n';
    out.utf8_text(line);
    // The line is out before the next file is touched, so an interrupted run has told of
    // every rename it made.
    out.flush();
  }
  return all_right ? 0 : 1;
}

}  // namespace cli
