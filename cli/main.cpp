// morvalebt-cli: the program's torrent tools on the command line. This file picks the
// command; each command lives in a file of its own.

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/terminal.h"

#ifdef _WIN32
#include "platform/codepage.h"
#endif

namespace {

int run(const cli::CommandArguments& all) {
  if (all.size() == 0) return cli::usage_error("no command given");
  const std::string& command = all.cp936[0];
  if (command == "--help" || command == "-h" || command == "help") return cli::print_usage();
  cli::CommandArguments rest;
  rest.cp936.assign(all.cp936.begin() + 1, all.cp936.end());
  rest.utf8.assign(all.utf8.begin() + 1, all.utf8.end());
  // A help option asks for the usage wherever it stands, but after "--" it is an operand.
  for (const std::string& arg : rest.cp936) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return cli::print_usage();
  }
  if (command == "describe") return cli::run_describe(rest);
  if (command == "magnet") return cli::run_magnet(rest);
  if (command == "dupes") return cli::run_dupes(rest);
  if (command == "rename") return cli::run_rename(rest);
  if (command == "decode") return cli::run_decode(rest);
  if (command == "search") return cli::run_search(rest);
  if (command == "find") return cli::run_find(rest);
#ifdef MORVALE_HAS_INDEX
  if (command == "index") return cli::run_index(rest);
  if (command == "query") return cli::run_query(rest);
  if (command == "stats") return cli::run_stats(rest);
#else
  if (command == "index" || command == "query" || command == "stats")
    return cli::usage_error("this build has no collection index");
#endif
  return cli::usage_error("unknown command " + all.utf8[0]);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  cli::CommandArguments args;
  for (int i = 1; i < argc; ++i) {
    args.cp936.push_back(platform::wide_to_cp936(argv[i]));
    args.utf8.push_back(platform::wide_to_utf8(argv[i]));
  }
  return run(args);
}
#else
int main(int argc, char** argv) {
  cli::CommandArguments args;
  for (int i = 1; i < argc; ++i) {
    args.cp936.push_back(cli::argument_to_cp936(argv[i]));
    args.utf8.emplace_back(argv[i]);
  }
  return run(args);
}
#endif
