// A test that runs the program with the tests' own drive letter picked in its drive box.
// The drive is a folder of the build mapped by run_gui_tests.sh; each test empties it and
// lays out its own tree through the drive letter.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/gui/fixture.h"

namespace gui {

class DriveTest : public ProgramTest {
 protected:
  DriveTest() : drive_(test_drive()) {
    if (!drive_.empty()) clear_drive();
  }

  // Empties the drive, starts the program and picks the drive in its drive box.
  void start_on_drive() {
    ASSERT_FALSE(drive_.empty()) << "MORVALE_GUI_DRIVE names no drive";
    ASSERT_EQ(::GetDriveTypeW((drive_ + L"\\").c_str()), static_cast<UINT>(DRIVE_FIXED))
        << utf8(drive_) << " is not a fixed drive";
    ASSERT_NO_FATAL_FAILURE(start());
    HWND box = control(shell::id::kDriveBox);
    const LRESULT index = send_text(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), drive_);
    ASSERT_GE(index, 0) << "the drive box does not list " << utf8(drive_);
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ASSERT_EQ(::SendMessageW(box, CB_GETCURSEL, 0, 0), index);
  }

  void clear_drive() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root(), error)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove_all(entry.path(), error);
    }
  }

  // The path of `relative` on the drive, "M:\a\b.torrent" for "a\b.torrent".
  std::wstring on_drive(std::wstring_view relative) const {
    return root() + std::wstring(relative);
  }
  std::wstring root() const { return drive_ + L"\\"; }

  void write_file(std::wstring_view relative, std::string_view bytes) const {
    const std::filesystem::path path(on_drive(relative));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << utf8(path.wstring());
  }

  void make_directory(std::wstring_view relative) const {
    std::filesystem::create_directories(std::filesystem::path(on_drive(relative)));
  }

  // A press in the box empties it; then the word is typed. The box is on the list page.
  void type_word(std::wstring_view word) {
    ASSERT_TRUE(bring_to_front(main_));
    if (shown_page(main_) != 0) {
      click(control(shell::id::kNavList));
      ASSERT_TRUE(page_shows(0));
    }
    HWND box = control(shell::id::kSearchBox);
    click(box);
    ASSERT_TRUE(wait_until([&] { return text_of(box).empty(); })) << utf8(text_of(box));
    type(word);
    ASSERT_TRUE(wait_until([&] { return text_of(box) == word; })) << utf8(text_of(box));
  }

  void press_enter() { keys({VK_RETURN}); }

  std::string status() const { return utf8(text_of(control(shell::id::kStatusLine))); }

  bool status_becomes(const std::string& expected,
                      std::chrono::milliseconds deadline = kDeadline) const {
    return wait_until([&] { return status() == expected; }, deadline);
  }

  // The final status of a one-drive search on the tests' drive that ran to its end.
  std::string finished_status(int count) const {
    return "搜索结束..." + utf8(drive_) + "盘 共找到:" + std::to_string(count) + " 个种子";
  }

  // Starts a disk search on the tests' drive, answering Yes when the list has rows, and
  // waits for it to end with `count` rows.
  void search_drive_to_end(int count) {
    const bool has_rows = row_count(control(shell::id::kTorrentList)) > 0;
    click(control(shell::id::kDiskSearchButton));
    if (has_rows) {
      HWND question = wait_dialog(program_->pid());
      ASSERT_NE(question, nullptr) << "no clear question";
      ASSERT_TRUE(answer(question, IDYES));
    }
    // The search's first status shows for almost a second, while it blinks.
    ASSERT_TRUE(status_becomes("正在搜索请稍后...")) << "status: " << status();
    ASSERT_TRUE(status_becomes(finished_status(count), std::chrono::minutes(2)))
        << "status: " << status();
  }

  std::wstring drive_;
};

}  // namespace gui
