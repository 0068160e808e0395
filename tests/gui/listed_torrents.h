// A test whose torrent list is filled, through the open dialog, with copies of the sample
// torrents in a folder of its own; and the texts the program makes of them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/gui/fixture.h"

namespace gui {

inline std::string data_file(const std::string& relative) {
  std::ifstream in(std::string(MORVALE_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The description block of a sample torrent as the program shows it: mode 0 (short) or 1
// (full), written by hand into the golden files in code page 936.
inline std::wstring golden_block(const std::string& sample, int mode) {
  return platform::cp936_to_wide(
      data_file("golden/" + sample + ".mode" + std::to_string(mode) + ".txt"));
}

inline const std::wstring kMissingFileText = L"\r\n******文件不存在或无法打开******";
inline const std::wstring kNotTorrentText = L"\r\n******无效的种子或假种子******";

class ListedTorrentsTest : public ProgramTest {
 protected:
  ListedTorrentsTest() : files_(test_name() + L"-files") {}

  // Copies a sample torrent into the files' folder under `name`.
  void add_file(const std::wstring& name, const std::string& sample) {
    files_.write(name, data_file("samples/" + sample + ".torrent"));
  }

  HWND list() const { return control(shell::id::kTorrentList); }

  std::vector<std::wstring> names_in_list() const {
    std::vector<std::wstring> names;
    const int count = row_count(list());
    for (int row = 0; row < count; ++row) names.push_back(cell_text(list(), row, 0));
    return names;
  }

  // Opens the files, in this order, and waits until the list shows them.
  void list_files(const std::vector<std::wstring>& names) {
    ASSERT_NO_FATAL_FAILURE(open_files(files_, names));
    ASSERT_TRUE(wait_until([&] { return names_in_list() == names; }));
  }

  std::wstring path_of(const std::wstring& name) const { return files_.path_of(name); }
  bool on_disk(const std::wstring& name) const {
    return ::GetFileAttributesW(path_of(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  Folder files_;
};

}  // namespace gui
