// search: the torrent files whose short block holds a word.
#include "cli/command_line.h"
#include "cli/terminal.h"
#include "search/content_match.h"

namespace cli {

// Arguments are code page 936 texts here. The word is trimmed once: it does not change
// between the files.
int run_search(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.raw = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no WORD given");
  if (parsed.operands.size() < 2) return usage_error("no PATH given");

  const std::string word = search::trim_search_word(args.cp936[parsed.operands[0]]);
  Output out;
  bool found = false;
  for (std::size_t k = 1; k < parsed.operands.size(); ++k) {
    const std::string& path = args.cp936[parsed.operands[k]];
    if (!search::row_reported(path, file_name_of(path, /*cp936=*/true), word)) continue;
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

}  // namespace cli
