// What every command of morvalebt-cli shares: its arguments, option parsing, usage errors
// and paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr int kExitBadUsage = 2;
inline constexpr int kExitFound = 0;
inline constexpr int kExitNoneFound = 1;

// A command's arguments, each in two forms: `cp936` as code page 936 text (converted from
// the system's encoding), the form the program's core takes; and `utf8` as the user typed it
// (on POSIX the argument's own bytes, on Windows converted from UTF-16), for messages and for
// the commands that name files in Unicode.
struct CommandArguments {
  std::vector<std::string> cp936;
  std::vector<std::string> utf8;
  std::size_t size() const { return cp936.size(); }
};

// The options a command takes beside "--", after which everything is an operand.
struct OptionSet {
  bool raw = false;      // --raw
  bool mode = false;     // --mode N
  bool json = false;     // --json
  bool dry_run = false;  // --dry-run
  bool db = false;       // --db FILE
  bool fields = false;   // --name, --file, --tracker
  bool hash = false;     // --hash HEX
};

// The fields --name, --file and --tracker restrict a search to, as bits.
inline constexpr unsigned kFieldOptionName = 1;
inline constexpr unsigned kFieldOptionFile = 2;
inline constexpr unsigned kFieldOptionTracker = 4;

struct ParsedArguments {
  bool raw = false;
  int mode = 1;
  bool mode_given = false;
  bool json = false;
  bool dry_run = false;
  std::string db;                     // UTF-8; empty when --db was not given
  unsigned fields = 0;                // kFieldOption bits; 0 when none was given
  std::string hash;                   // as given; empty when --hash was not given
  std::vector<std::size_t> operands;  // indexes into the arguments
  std::string error;                  // why the arguments are not usable, empty when they are
};

ParsedArguments parse_arguments(const CommandArguments& args, const OptionSet& accepted);

// Writes the message and the usage to standard error; returns kExitBadUsage.
int usage_error(std::string_view message);
// Writes the usage to standard output; returns 0.
int print_usage();

// The file name part of a path, the text after its last separator; both separators count on
// Windows. `cp936` says the path is code page 936 text, whose double-byte characters may end
// in the byte of "\\"; otherwise it is UTF-8.
std::string_view file_name_of(std::string_view path, bool cp936);

// The text with every control character as "?", so that a torrent's name cannot move the
// terminal's cursor or break a line of the output.
std::string printable(std::string_view text);

// The directory text ending with the separator, which the walk puts between it and every
// name (code page 936).
std::string as_directory(std::string directory);

int run_describe(const CommandArguments& args);
int run_decode(const CommandArguments& args);
int run_search(const CommandArguments& args);
int run_find(const CommandArguments& args);
int run_magnet(const CommandArguments& args);
int run_dupes(const CommandArguments& args);
int run_rename(const CommandArguments& args);
int run_index(const CommandArguments& args);
int run_query(const CommandArguments& args);
int run_stats(const CommandArguments& args);

}  // namespace cli
