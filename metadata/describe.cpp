#include "metadata/describe.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "metadata/torrent_reader.h"
#include "metadata/torrent_v1_view.h"
#include "platform/messages.h"
#include "text/program_texts.h"

namespace metadata {

namespace {

// The size of content past which describing dispatches between its steps (a torrent of
// about ten thousand files): each step then takes tens of milliseconds.
constexpr std::size_t kLongContent = std::size_t{1} << 20;

Description describe_loaded(TorrentReader& reader, int mode) {
  using text::cp936;
  using text::Text;

  Description result;
  if (reader.decode() == -1) {
    result.text = cp936(Text::kMissingFile);
    result.status = DescribeStatus::kUnreadable;
    return result;
  }
  // Decoding megabytes and summarizing them are long steps; the window's messages are
  // dispatched between them (a description asked for meanwhile has a reader of its own).
  if (reader.content().size() >= kLongContent) platform::dispatch_pending_messages_in_long_loop();
  // A torrent with v2 keys or padding files is described by its v1 view, so that its files
  // pair with their own sizes and its padding stays out of the list; any other torrent by
  // its bytes as they are. Decoding tells which torrents can need a view at no extra pass.
  if (reader.may_need_v1_view()) {
    if (std::optional<std::string> view = torrent_v1_view(reader.content())) {
      reader.set_content(*view);
      reader.decode();
    }
  }
  // Content that does not open a dictionary, or from which decoding took no known key at
  // all, is no torrent: a block of empty fields would only mislead.
  if (reader.content()[0] != 'd' || reader.marker_count() == 0) {
    result.text = cp936(Text::kInvalidTorrent);
    result.status = DescribeStatus::kNotTorrent;
    return result;
  }

  // Only the full block shows the servers.
  const TorrentSummary summary =
      reader.summarize(mode == 1 ? TorrentReader::Servers::kRead : TorrentReader::Servers::kSkip);
  const std::string time_text = datetime_to_text(summary.creation_time);
  const std::string& publisher =
      summary.publisher.empty() ? cp936(Text::kAnonymous) : summary.publisher;
  std::string& block = result.text;
  block.reserve(summary.name.size() + summary.files_listing.size() + summary.servers.size() +
                summary.created_by.size() + summary.encoding.size() + publisher.size() + 256);
  block += cp936(Text::kBlockStart);
  block += summary.name;
  if (mode == 1) {
    block += cp936(Text::kFilesHeader);
    block += summary.files_listing;
    block += cp936(Text::kExtraHeaderAndTime);
  } else {
    block += summary.files_listing;
    block += cp936(Text::kTimeLabel);
  }
  block += time_text;
  block += cp936(Text::kPieceLengthLabel);
  block += summary.piece_length_text;
  block += cp936(Text::kCreatorLabel);
  block += summary.created_by;
  block += cp936(Text::kEncodingLabel);
  block += summary.encoding;
  block += cp936(Text::kPublisherLabel);
  block += publisher;
  if (mode == 1) {
    block += cp936(Text::kServersHeader);
    block += summary.servers;
  } else {
    block += "\r\n";
  }
  return result;
}

// Torrents are mostly described many in a row (a content search, a report, the command
// line): the last reader is kept with its buffers, so that the next file takes no new room
// for its bytes and its key text. A description asked for while another is being made (a
// window message dispatched during a read) finds none kept and uses a reader of its own.
// A reader that grew beyond the limit on a huge file lets its room go instead.
constexpr std::size_t kKeptRoomLimit = std::size_t{4} << 20;
thread_local std::unique_ptr<TorrentReader> t_kept_reader;

class KeptReader {
 public:
  KeptReader() : reader_(std::move(t_kept_reader)) {
    if (!reader_) reader_ = std::make_unique<TorrentReader>();
  }
  ~KeptReader() {
    if (reader_->room() <= kKeptRoomLimit) t_kept_reader = std::move(reader_);
  }
  KeptReader(const KeptReader&) = delete;
  KeptReader& operator=(const KeptReader&) = delete;

  TorrentReader& operator*() { return *reader_; }
  TorrentReader* operator->() { return reader_.get(); }

 private:
  std::unique_ptr<TorrentReader> reader_;
};

}  // namespace

Description describe_torrent_with_status(std::string_view path, int mode) {
  KeptReader reader;
  reader->load(path);
  return describe_loaded(*reader, mode);
}

Description describe_content(std::string content, int mode) {
  KeptReader reader;
  reader->set_content(content);
  return describe_loaded(*reader, mode);
}

}  // namespace metadata
