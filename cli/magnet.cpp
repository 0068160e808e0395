// magnet: the magnet link of each torrent.
#include "cli/command_line.h"
#include "cli/terminal.h"
#include "cli/torrent_input.h"

namespace cli {

// One link a line; a file that holds no torrent gets an empty line, so the lines still
// pair with the paths, and is reported.
int run_magnet(const CommandArguments& args) {
  const ParsedArguments parsed = parse_arguments(args, {});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.operands.empty()) return usage_error("no PATH given");

  Output out;
  TorrentInput input;
  metadata::TorrentInfo info;
  bool all_torrents = true;
  for (const std::size_t i : parsed.operands) {
    const metadata::InfoStatus status = input.read(args.utf8[i], info);
    if (status == metadata::InfoStatus::kOk) {
      out.raw(metadata::magnet_link(info));
    } else {
      all_torrents = false;
      report_not_torrent(args.utf8[i], status, "");
    }
    out.raw("\n");
  }
  return all_torrents ? 0 : 1;
}

}  // namespace cli
