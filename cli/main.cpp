// morvalebt-cli: the program's torrent tools on the command line.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/terminal.h"
#include "list/torrent_rows.h"
#include "metadata/describe.h"
#include "platform/directory.h"
#include "search/content_match.h"
#include "search/disk_walk.h"
#include "text/cp936.h"
#include "tools/link_decoder.h"

#ifdef _WIN32
#include "platform/codepage.h"
#endif

namespace {

constexpr std::string_view kUsage =
    "usage: morvalebt-cli describe [--mode N] [--raw] PATH...\n"
    "\n"
    "Prints the description block of each torrent file.\n"
    "  --mode N   1 (the default): the full block, with the file list headers and the\n"
    "             tracker servers; any other number: the short block\n"
    "  --raw      write the blocks' code page 936 bytes exactly, nothing added\n"
    "\n"
    "Exit status: 0 when every file was read as a torrent, 1 otherwise, 2 for bad usage.\n"
    "\n"
    "usage: morvalebt-cli decode [--raw] LINK...\n"
    "\n"
    "Turns each encoded download link (thunder:, flashget:, qqdl:, fs2you:) back into the\n"
    "plain address it carries and prints it on a line of its own. A link of any other\n"
    "scheme is printed as given; one too short or malformed for its scheme prints as an\n"
    "empty line.\n"
    "  --raw      take each LINK's bytes as code page 936 text as given and write the\n"
    "             result's bytes exactly, nothing added: results follow each other with\n"
    "             nothing between them, so this is meant for one LINK\n"
    "\n"
    "Exit status: 0, or 2 for bad usage.\n"
    "\n"
    "usage: morvalebt-cli search [--raw] WORD PATH...\n"
    "\n"
    "Prints, one a line, each torrent file PATH whose short description block contains\n"
    "WORD. Spaces (also the full-width space) around WORD are removed; letters must match\n"
    "in case; an empty WORD matches every block. A file that cannot be read is searched\n"
    "through the message given in place of its block. Files named jobs.torrent or\n"
    "mygoods.torrent are never printed.\n"
    "  --raw      write the paths as code page 936 bytes\n"
    "\n"
    "Exit status: 0 when a PATH was printed, 1 when none was, 2 for bad usage.\n"
    "\n"
    "usage: morvalebt-cli find [--raw] [DIR...]\n"
    "\n"
    "Walks each DIR (by default every fixed drive on Windows, the current directory\n"
    "elsewhere) and prints each file matching *.torrent (any letter case, hidden ones\n"
    "too) smaller than 525000 bytes: its full path, a tab and its size in KB. A directory's\n"
    "files come before its subdirectories; links and junctions are not followed; what\n"
    "cannot be read is passed over.\n"
    "  --raw      write the lines as code page 936 bytes\n"
    "\n"
    "Exit status: 0 when a torrent was found, 1 when none was, 2 for bad usage.\n";

constexpr int kExitBadUsage = 2;

int usage_error(std::string_view message) {
  cli::error_text("morvalebt-cli: ");
  cli::error_text(message);
  cli::error_text("\n\n");
  cli::error_text(kUsage);
  return kExitBadUsage;
}

bool parse_mode(const std::string& text, int& mode) {
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  mode = static_cast<int>(value);
  return true;
}

// The options and operands of a subcommand: "--raw", "--mode N" where the subcommand takes
// it, and "--" after which everything is an operand.
struct Arguments {
  bool raw = false;
  int mode = 1;
  std::vector<std::size_t> operands;  // indexes into the arguments
  std::string error;                  // why the arguments are not usable, empty when they are
};

Arguments parse_arguments(const std::vector<std::string>& args,
                          const std::vector<std::string>& shown, bool takes_mode) {
  Arguments parsed;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--raw") {
      parsed.raw = true;
    } else if (!options_done && takes_mode && arg == "--mode") {
      if (i + 1 >= args.size() || !parse_mode(args[i + 1], parsed.mode)) {
        parsed.error = "--mode needs a whole number";
        return parsed;
      }
      ++i;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      parsed.error = "unknown option " + shown[i];
      return parsed;
    } else {
      parsed.operands.push_back(i);
    }
  }
  return parsed;
}

// Arguments are code page 936 texts here; `shown` keeps each path as the user typed it.
int run_describe(const std::vector<std::string>& args, const std::vector<std::string>& shown) {
  const Arguments parsed = parse_arguments(args, shown, /*takes_mode=*/true);
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no PATH given");

  cli::Output out;
  bool all_torrents = true;
  for (const std::size_t i : parsed.operands) {
    const metadata::Description description =
        metadata::describe_torrent_with_status(args[i], parsed.mode);
    if (description.status != metadata::DescribeStatus::kDescribed) all_torrents = false;
    if (parsed.raw) {
      out.raw(description.text);
      continue;
    }
    if (parsed.operands.size() > 1) {
      out.text(args[i]);
      out.raw("\n");
    }
    out.text(description.text);
    if (description.text.empty() || description.text.back() != '\n') out.raw("\n");
  }
  return all_torrents ? 0 : 1;
}

// A link as the bytes it was given in: on POSIX the argument itself, which `shown` keeps
// untouched; on Windows, where arguments arrive as UTF-16, its code page 936 form.
const std::string& given_bytes(const std::vector<std::string>& args,
                               const std::vector<std::string>& shown, std::size_t i) {
#ifdef _WIN32
  static_cast<void>(shown);
  return args[i];
#else
  static_cast<void>(args);
  return shown[i];
#endif
}

// Arguments are code page 936 texts here, converted from the system's encoding; with
// --raw the links are taken as given instead.
int run_decode(const std::vector<std::string>& args, const std::vector<std::string>& shown) {
  const Arguments parsed = parse_arguments(args, shown, /*takes_mode=*/false);
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no LINK given");

  cli::Output out;
  for (const std::size_t i : parsed.operands) {
    if (parsed.raw) {
      out.raw(tools::decode_download_link(given_bytes(args, shown, i)));
      continue;
    }
    out.text(tools::decode_download_link(args[i]));
    out.raw("\n");
  }
  return 0;
}

constexpr int kExitFound = 0;
constexpr int kExitNoneFound = 1;

// The file name part of a path, the text after its last separator; both separators count
// on Windows. Separators are looked for character by character, so a double-byte
// character ending in the byte of "\\" does not cut the name.
std::string_view file_name_of(std::string_view path) {
  std::size_t cut = text::find_last(path, platform::kPathSeparator);
#ifdef _WIN32
  const std::size_t slash = text::find_last(path, '/');
  if (slash != text::npos && (cut == text::npos || slash > cut)) cut = slash;
#endif
  return cut == text::npos ? path : path.substr(cut + 1);
}

// Arguments are code page 936 texts here. The word is trimmed once: it does not change
// between the files.
int run_search(const std::vector<std::string>& args, const std::vector<std::string>& shown) {
  const Arguments parsed = parse_arguments(args, shown, /*takes_mode=*/false);
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no WORD given");
  if (parsed.operands.size() < 2) return usage_error("no PATH given");

  const std::string word = search::trim_search_word(args[parsed.operands[0]]);
  cli::Output out;
  bool found = false;
  for (std::size_t k = 1; k < parsed.operands.size(); ++k) {
    const std::string& path = args[parsed.operands[k]];
    if (!search::row_reported(path, file_name_of(path), word)) continue;
    found = true;
    if (parsed.raw) {
      out.raw(path);
    } else {
      out.text(path);
    }
    out.raw("\n");
  }
  return found ? kExitFound : kExitNoneFound;
}

// A directory text ends with the separator, which the walk puts between it and every name.
std::string as_directory(std::string directory) {
  const bool ends_with_separator =
      !directory.empty() &&
      (text::find_last(directory, platform::kPathSeparator) == directory.size() - 1
#ifdef _WIN32
       || text::find_last(directory, '/') == directory.size() - 1
#endif
      );
  if (!ends_with_separator) directory += platform::kPathSeparator;
  return directory;
}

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

// One line per torrent found, as soon as the walk finds it: the full path, a tab and the
// size text the disk search shows.
int run_find(const std::vector<std::string>& args, const std::vector<std::string>& shown) {
  const Arguments parsed = parse_arguments(args, shown, /*takes_mode=*/false);
  if (!parsed.error.empty()) return usage_error(parsed.error);
  std::vector<std::string> directories;
  for (const std::size_t i : parsed.operands) directories.push_back(as_directory(args[i]));
  if (parsed.operands.empty()) directories = default_find_directories();

  cli::Output out;
  const bool to_terminal = cli::output_is_terminal();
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

int run(const std::vector<std::string>& args, const std::vector<std::string>& shown) {
  if (args.empty()) return usage_error("no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    cli::Output out;
    out.raw(kUsage);
    return 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  const std::vector<std::string> rest_shown(shown.begin() + 1, shown.end());
  // A help option asks for the usage wherever it stands, but after "--" it is an operand.
  for (const std::string& arg : rest) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      cli::Output out;
      out.raw(kUsage);
      return 0;
    }
  }
  if (command == "describe") return run_describe(rest, rest_shown);
  if (command == "decode") return run_decode(rest, rest_shown);
  if (command == "search") return run_search(rest, rest_shown);
  if (command == "find") return run_find(rest, rest_shown);
  return usage_error("unknown command " + shown[0]);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args, shown;
  for (int i = 1; i < argc; ++i) {
    args.push_back(platform::wide_to_cp936(argv[i]));
    shown.push_back(platform::cp936_to_utf8(args.back()));
  }
  return run(args, shown);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args, shown;
  for (int i = 1; i < argc; ++i) {
    args.push_back(cli::argument_to_cp936(argv[i]));
    shown.emplace_back(argv[i]);
  }
  return run(args, shown);
}
#endif
