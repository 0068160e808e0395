// decode: encoded download links back into plain addresses.
#include "cli/command_line.h"
#include "cli/terminal.h"
#include "tools/link_decoder.h"

namespace cli {
namespace {

// A link as the bytes it was given in: on POSIX the argument itself; on Windows, where
// arguments arrive as UTF-16, its code page 936 form.
const std::string& given_bytes(const CommandArguments& args, std::size_t i) {
#ifdef _WIN32
  return args.cp936[i];
#else
  return args.utf8[i];
#endif
}

}  // namespace

// Arguments are code page 936 texts here, converted from the system's encoding; with --raw
// the links are taken as given instead.
int run_decode(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.raw = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no LINK given");

  Output out;
  for (const std::size_t i : parsed.operands) {
    if (parsed.raw) {
      out.raw(tools::decode_download_link(given_bytes(args, i)));
      continue;
    }
    out.text(tools::decode_download_link(args.cp936[i]));
    out.raw("\n");
  }
  return 0;
}

}  // namespace cli
