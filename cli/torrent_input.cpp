#include "cli/torrent_input.h"

#include "cli/terminal.h"
#include "platform/file.h"

namespace cli {

// The file's length is taken when it is opened; a read that comes back short (an error, or
// the file cut meanwhile) counts as unreadable. An empty file cannot be a torrent and is
// taken as unreadable, as the description block takes it.
metadata::InfoStatus TorrentInput::load(std::string_view utf8_path, std::string_view& bytes) {
  bytes = {};
  platform::ReadOnlyFile file;
  if (!file.open_utf8(utf8_path)) return metadata::InfoStatus::kMissing;
  const std::int64_t length = file.length();
  if (length <= 0) return metadata::InfoStatus::kMissing;
  const auto size = static_cast<std::size_t>(length);
  // Grown, never shrunk: the bytes past `size` are left as they are, never looked at.
  if (bytes_.size() < size) bytes_.resize(size);
  if (file.read(bytes_.data(), size) != size) return metadata::InfoStatus::kMissing;
  bytes = std::string_view(bytes_.data(), size);
  return metadata::InfoStatus::kOk;
}

metadata::InfoStatus TorrentInput::read(std::string_view utf8_path, metadata::TorrentInfo& info) {
  std::string_view bytes;
  const metadata::InfoStatus status = load(utf8_path, bytes);
  if (status != metadata::InfoStatus::kOk) {
    info = metadata::TorrentInfo();
    return status;
  }
  return metadata::parse_torrent_info(bytes, info, document_);
}

void report_not_torrent(std::string_view utf8_path, metadata::InfoStatus status,
                        std::string_view consequence) {
  error_text("morvalebt-cli: ");
  error_text(utf8_path);
  error_text(status == metadata::InfoStatus::kMissing ? ": cannot be read" : ": holds no torrent");
  if (!consequence.empty()) {
    error_text(", ");
    error_text(consequence);
  }
  error_text("\n");
}

}  // namespace cli
