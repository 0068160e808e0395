// describe: the description block of each torrent, or its structure as JSON.
#include "metadata/describe.h"
#include "cli/command_line.h"
#include "cli/terminal.h"
#include "cli/torrent_input.h"
#include "collection/torrent_json.h"

namespace cli {
namespace {

// One JSON object a line, paths as the user gave them.
int describe_json(const CommandArguments& args, const ParsedArguments& parsed) {
  Output out;
  TorrentInput input;
  metadata::TorrentInfo info;
  std::string line;
  bool all_torrents = true;
  for (const std::size_t i : parsed.operands) {
    const metadata::InfoStatus status = input.read(args.utf8[i], info);
    if (status != metadata::InfoStatus::kOk) all_torrents = false;
    line.clear();
    collection::append_torrent_json(line, args.utf8[i], status, info);
    out.raw(line);
  }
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
