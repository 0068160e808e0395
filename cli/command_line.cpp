/*
 * Turns a command's arguments into a ParsedArguments record, reports bad usage along with the full
 * usage text, and supplies the path and text helpers the commands share. parse_arguments makes one
 * pass over the arguments. It recognizes only the options the command's OptionSet enables, and it
 * records operands by index so that each command can read either the cp936 or the utf8 form of an
 * operand. file_name_of and as_directory look for separators character by character when given
 * code page 936 text. printable masks control bytes before a name reaches the output.
 */
#include "cli/command_line.h"

#include <cstdlib>

#include "cli/terminal.h"
#include "platform/directory.h"
#include "text/cp936.h"

namespace cli {
namespace {

// The one help text, written to standard output by print_usage and after every message from
// usage_error, so an argument error always shows every command's usage.
constexpr std::string_view kUsage =
    "usage: morvalebt-cli describe [--mode N] [--raw] PATH...\n"
    "       morvalebt-cli describe --json PATH...\n"
    "\n"
    "Prints the description block of each torrent file.\n"
    "  --mode N   1 (the default): the full block, with the file list headers and the\n"
    "             tracker servers; any other number: the short block\n"
    "  --raw      write the blocks' code page 936 bytes exactly, nothing added\n"
    "  --json     instead of the block, one JSON object a line (UTF-8) for each PATH:\n"
    "             \"path\", \"status\" (\"ok\", \"missing\" for a file that cannot be read,\n"
    "             \"invalid\" for content that holds no torrent) and, for \"ok\", \"name\",\n"
    "             \"version\" (v1, v2 or hybrid), \"infohash_v1\", \"infohash_v2\" (null when\n"
    "             absent), \"magnet\", \"piece_length\", \"total_size\", \"files\" ([{\"path\",\n"
    "             \"size\"}], padding files left out), \"trackers\", \"web_seeds\", \"private\",\n"
    "             \"creation_date\" (ISO 8601 UTC, null when absent), \"created_by\",\n"
    "             \"comment\", \"encoding\", \"publisher\" and \"text_encoding\" (how the\n"
    "             texts were decoded)\n"
    "\n"
    "Exit status: 0 when every file was read as a torrent, 1 otherwise, 2 for bad usage.\n"
    "\n"
    "usage: morvalebt-cli magnet PATH...\n"
    "\n"
    "Prints the magnet link of each torrent file, one a line: its info hashes, its name and\n"
    "its trackers. A file that holds no torrent prints an empty line.\n"
    "\n"
    "Exit status: 0 when every file was read as a torrent, 1 otherwise, 2 for bad usage.\n"
    "\n"
    "usage: morvalebt-cli dupes [--json] PATH_OR_DIR...\n"
    "       morvalebt-cli dupes --db FILE [--json]\n"
    "\n"
    "Finds the torrent files that hold the same torrent (the same v1 info hash, or for\n"
    "torrents with v2 data only the same v2 info hash) under different names or folders.\n"
    "Each DIR is walked for files matching *.torrent of any size, as find walks it. For\n"
    "each group: a line with the info hash, two spaces and the torrent's name, then its\n"
    "paths, each indented by two spaces; a blank line between groups.\n"
    "  --json     one JSON object a line for each group: {\"infohash\", \"name\", \"paths\"}\n"
    "  --db FILE  answer from the collection index FILE (see index) instead, reading no\n"
    "             torrent file; the paths are those stored, in the order of their text\n"
    "\n"
    "Exit status: 0 when duplicates were found, 1 when none were, 2 for bad usage or an\n"
    "index that cannot be used.\n"
    "\n"
    "usage: morvalebt-cli rename [--dry-run] PATH...\n"
    "\n"
    "Gives each torrent file its torrent's name followed by .torrent, in its own folder.\n"
    "The name is made valid on Windows and on this system: \\ / : * ? \" < > | and control\n"
    "characters become _, trailing dots and spaces go, a device name (CON, PRN, AUX, NUL,\n"
    "COM1 to COM9, LPT1 to LPT9, also before an extension) gets _ after it, and the name\n"
    "is cut at a character so that the whole file name fits 255 bytes of UTF-8 (which is\n"
    "never more than 255 UTF-16 units). An existing file is never replaced: the name gets\n"
    "\" (2)\", \" (3)\", ... instead. A file that has its name already is left as it is;\n"
    "a file that holds no torrent is left alone and reported. Prints \"old<TAB>new\" for\n"
    "each file renamed.\n"
    "  --dry-run  print what would be renamed, rename nothing\n"
    "\n"
    "Exit status: 0 when every file was renamed or had its name already, 1 otherwise, 2\n"
    "for bad usage.\n"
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
    "Exit status: 0 when a torrent was found, 1 when none was, 2 for bad usage.\n"
    "\n"
    "usage: morvalebt-cli index [--db FILE] DIR...\n"
    "\n"
    "Brings the collection index up to date with the torrent files (*.torrent of any size)\n"
    "below each DIR: new files and files whose size or modification time changed are read\n"
    "and stored, files gone from below a DIR are taken out, unchanged files are not\n"
    "opened. Files that hold no torrent are stored as invalid. The index is written in\n"
    "batches, so an interrupted run keeps its work and the next one carries on. Shows its\n"
    "progress when standard error is a terminal, then prints one line: \"N seen, N read,\n"
    "N unchanged, N removed, N invalid, N unreadable\".\n"
    "  --db FILE  the index file (made when missing); by default index.sqlite3 in the\n"
    "             user's data folder: $XDG_DATA_HOME/morvalebt (else\n"
    "             ~/.local/share/morvalebt) on Linux, %LOCALAPPDATA%\\MorvaleBT on Windows,\n"
    "             ~/Library/Application Support/MorvaleBT on macOS\n"
    "\n"
    "Exit status: 0 when the index is up to date, 1 when a folder could not be listed (what\n"
    "the index held below it is kept), 2 for bad usage or an index that cannot be used\n"
    "(not an index, another program's database, busy, read-only).\n"
    "\n"
    "usage: morvalebt-cli query [--db FILE] [--json] [--name] [--file] [--tracker]\n"
    "                           [--hash HEX] WORD...\n"
    "\n"
    "Prints the indexed torrents whose texts (name, file paths, comment, publisher,\n"
    "trackers) hold every WORD, best first (words in the name before words in file\n"
    "paths): the torrent file's path, a tab and the torrent's name. Letter case of Latin\n"
    "letters and full-width or half-width ASCII do not matter. Reads the index only.\n"
    "  --name, --file, --tracker\n"
    "             look in the name, the file paths or the trackers only (together: any\n"
    "             of those given)\n"
    "  --hash HEX the torrents whose v1 or v2 info hash begins with HEX (8 to 64 hex\n"
    "             digits); WORDs may be given too\n"
    "  --json     one JSON object a line: the fields of describe --json and \"matched\",\n"
    "             the fields where the words (or the hash, \"infohash\") were found\n"
    "  --db FILE  the index file, as for index\n"
    "\n"
    "Exit status: 0 when a torrent was found, 1 when none was, 2 for bad usage or an\n"
    "index that cannot be used.\n"
    "\n"
    "usage: morvalebt-cli stats [--db FILE] [--json]\n"
    "\n"
    "Prints counts over the indexed collection: torrents (and files that are invalid or\n"
    "unreadable), files inside them, their total size, torrents by version, by text\n"
    "encoding and by tracker host (the 20 most used), and duplicates (groups of files\n"
    "holding the same torrent).\n"
    "  --json     the same as one JSON object\n"
    "  --db FILE  the index file, as for index\n"
    "\n"
    "Exit status: 0, or 2 for bad usage or an index that cannot be used.\n";

bool parse_mode(const std::string& text, int& mode) {
  // A text that is empty or longer than ten characters is refused before strtol sees it.
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first byte that cannot be part of the number, so "2x" leaves end at 'x'
  // and is refused. "2" reaches the terminator and sets mode to 2.
  if (*end != '\0') return false;
  mode = static_cast<int>(value);
  return true;
}

}  // namespace

// A "--" ends option parsing only the first time it appears; any later "--" is an operand. A lone
// "-" is always an operand, because only texts longer than one byte that start with '-' are taken
// as options. An option the command does not accept falls through to the unknown-option error. On
// the first error, the function returns at once with error set and only the operands seen so far.
// Example: {"--mode", "3", "a.torrent"} gives mode 3, mode_given, and operands {2}.
ParsedArguments parse_arguments(const CommandArguments& args, const OptionSet& accepted) {
  ParsedArguments parsed;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Options are matched against the cp936 form; both forms agree for the ASCII option names.
    const std::string& arg = args.cp936[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && accepted.raw && arg == "--raw") {
      parsed.raw = true;
    } else if (!options_done && accepted.json && arg == "--json") {
      parsed.json = true;
    } else if (!options_done && accepted.dry_run && arg == "--dry-run") {
      parsed.dry_run = true;
    } else if (!options_done &&
               ((accepted.db && arg == "--db") || (accepted.hash && arg == "--hash"))) {
      // The FILE or HEX value is taken and checked in its utf8 form, so an empty following
      // argument counts as a missing value.
      if (i + 1 >= args.size() || args.utf8[i + 1].empty()) {
        parsed.error = arg + (arg == "--db" ? " needs a FILE" : " needs hex digits");
        return parsed;
      }
      (arg == "--db" ? parsed.db : parsed.hash) = args.utf8[i + 1];
      // Skips the value so that it is not read again as an option or an operand.
      ++i;
    } else if (!options_done && accepted.fields && arg == "--name") {
      parsed.fields |= kFieldOptionName;
    } else if (!options_done && accepted.fields && arg == "--file") {
      parsed.fields |= kFieldOptionFile;
    } else if (!options_done && accepted.fields && arg == "--tracker") {
      parsed.fields |= kFieldOptionTracker;
    } else if (!options_done && accepted.mode && arg == "--mode") {
      // Unlike --db, the number is read from the cp936 form. A missing or non-numeric value gives
      // the same message.
      if (i + 1 >= args.size() || !parse_mode(args.cp936[i + 1], parsed.mode)) {
        parsed.error = "--mode needs a whole number";
        return parsed;
      }
      parsed.mode_given = true;
      // Skips N, the argument just consumed as the mode value.
      ++i;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      // The utf8 form is used so the message shows the option as the user typed it.
      parsed.error = "unknown option " + args.utf8[i];
      return parsed;
    } else {
      // Operands are stored as positions rather than text, so the caller picks args.cp936 or
      // args.utf8 for each one.
      parsed.operands.push_back(i);
    }
  }
  return parsed;
}

int usage_error(std::string_view message) {
  // The prefix, the message, a blank line and then the usage, all on standard error.
  error_text("morvalebt-cli: ");
  error_text(message);
  error_text("\n\n");
  error_text(kUsage);
  return kExitBadUsage;
}

int print_usage() {
  Output out;
  // Writes the usage text through Output's raw path, which print_usage exits 0 after.
  out.raw(kUsage);
  return 0;
}

// Separators are looked for character by character in code page 936 text, so a double-byte
// character ending in the byte of "\\" does not cut the name.
std::string_view file_name_of(std::string_view path, bool cp936) {
  // Chooses the scan by encoding. For code page 936, text::find_last walks whole characters, while
  // for UTF-8 a plain byte search is enough because no multibyte sequence contains an ASCII byte.
  const auto last = [&](char separator) {
    return cp936 ? text::find_last(path, separator) : path.rfind(separator);
  };
  std::size_t cut = last(platform::kPathSeparator);
#ifdef _WIN32
  // On Windows, '/' also separates, and whichever separator comes later wins. For "a/b\\c.torrent"
  // the cut is at the backslash, giving "c.torrent".
  const std::size_t slash = last('/');
  if (slash != std::string_view::npos && (cut == std::string_view::npos || slash > cut))
    cut = slash;
#endif
  // With no separator the whole path is the name. With a trailing separator the result is empty.
  // The view points into path, so path must outlive it.
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only single bytes below 0x20 and DEL are replaced, tab and newline included. Bytes of 0x80
    // and above are left alone, so UTF-8 and code page 936 characters survive.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

std::string as_directory(std::string directory) {
  // The check uses text::find_last, so a trailing double-byte character whose second byte equals
  // the separator byte is not taken for a separator and still gets one appended.
  const bool ends_with_separator =
      !directory.empty() &&
      (text::find_last(directory, platform::kPathSeparator) == directory.size() - 1
#ifdef _WIN32
       || text::find_last(directory, '/') == directory.size() - 1
#endif
      );
  // An empty directory becomes the separator alone. On Windows, "C:\\dir" becomes "C:\\dir\\",
  // while "C:\\dir\\" and "C:\\dir/" are returned unchanged.
  if (!ends_with_separator) directory += platform::kPathSeparator;
  return directory;
}

}  // namespace cli
