// describe: the description block of each torrent, or its structure as JSON.
#include "metadata/describe.h"
#include "cli/command_line.h"
#include "cli/in_order.h"
#include "cli/terminal.h"
#include "cli/torrent_input.h"
#include "collection/torrent_json.h"

namespace cli {
namespace {

// One JSON object a line, paths as the user gave them. The files are read and described on
// every processor; the lines come out in the order of the paths.
int describe_json(const CommandArguments& args, const ParsedArguments& parsed) {
  struct Described {
    std::string line;
    bool torrent = false;
  };
  Output out;
  bool all_torrents = true;
  run_in_order<Described>(
      parsed.operands.size(),
      [&] {
        return [&args, &parsed, input = TorrentInput(), info = metadata::TorrentInfo()](
                   std::size_t k, Described& described) mutable {
          const std::string& path = args.utf8[parsed.operands[k]];
          const metadata::InfoStatus status = input.read(path, info);
          described.torrent = status == metadata::InfoStatus::kOk;
          described.line.clear();
          collection::append_torrent_json(described.line, path, status, info);
        };
      },
      [&](std::size_t, const Described& described) {
        if (!described.torrent) all_torrents = false;
        out.raw(described.line);
      });
  return all_torrents ? 0 : 1;
}

}  // namespace

// Arguments are code page 936 texts here; the paths headed on the terminal are shown as the
// user typed them.
int run_describe(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {.raw = true, .mode = true, .json = true});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no PATH given");
  if (parsed.json && (parsed.raw || parsed.mode_given))
    return usage_error("--json goes with neither --raw nor --mode");
  if (parsed.json) return describe_json(args, parsed);

  Output out;
  bool all_torrents = true;
  for (const std::size_t i : parsed.operands) {
    const metadata::Description description =
        metadata::describe_torrent_with_status(args.cp936[i], parsed.mode);
    if (description.status != metadata::DescribeStatus::kDescribed) all_torrents = false;
    if (parsed.raw) {
      out.raw(description.text);
      continue;
    }
    if (parsed.operands.size() > 1) {
      out.text(args.cp936[i]);
      out.raw("\n");
    }
    out.text(description.text);
    if (description.text.empty() || description.text.back() != '\n') out.raw("\n");
  }
  return all_torrents ? 0 : 1;
}

}  // namespace cli
