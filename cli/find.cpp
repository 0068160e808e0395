// find: the torrent files below directories, as the window's disk search finds them.
#include "cli/command_line.h"
#include "cli/terminal.h"
#include "list/torrent_rows.h"
#include "platform/directory.h"
#include "search/disk_walk.h"

namespace cli {
namespace {

// The directories to walk when none is given: every fixed drive where there are drive
// letters, the current directory elsewhere.
std::vector<std::string> default_find_directories() {
  std::vector<std::string> directories;
#ifdef _WIN32
  for (const std::string& drive : platform::list_drive_roots()) {
    const std::string root = drive + "\\";
    if (platform::is_fixed_drive(root)) directories.push_back(root);
  }
#else
  directories.emplace_back("./");
#endif
  return directories;
}

}  // namespace

// One line per torrent found, as soon as the walk finds it: the full path, a tab and the
// size text the disk search shows.
int run_find(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.raw = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  std::vector<std::string> directories;
  for (const std::size_t i : parsed.operands) directories.push_back(as_directory(args.cp936[i]));
  if (parsed.operands.empty()) directories = default_find_directories();

  Output out;
  const bool to_terminal = output_is_terminal();
  bool found = false;
  std::string line;
  search::WalkHooks hooks;
  hooks.found = [&](std::string_view directory, std::string_view name, std::int64_t size) {
    found = true;
    line.assign(directory);
    line += name;
    line += '\t';
    line += list::size_text(size, " KB");
    line += '\n';
    if (parsed.raw) {
      out.raw(line);
    } else {
      out.text(line);
    }
    if (to_terminal) out.flush();  // a person watching sees each torrent as it is found
  };
  for (const std::string& directory : directories) search::walk_for_torrents(directory, hooks);
  return found ? kExitFound : kExitNoneFound;
}

}  // namespace cli
