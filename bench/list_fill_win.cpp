// Times how fast the window fills its torrent list, through the real program under Wine:
// a one-drive disk search of a tree of small torrent files, or an open of as many files
// chosen at once. bench/list_fill.sh runs it with a display, a Wine prefix and a drive
// letter of its own, the way the GUI tests run.
//
//   list_fill_bench [search|open] [FILES] [RUNS]      (defaults: search 2000 5)
//
// A search is timed from its first status text to its final one, so it includes the
// status line's blinking before the walk (about 0.9 s); an open from the press on the
// dialog's Open button to the last row. Each run's seconds are printed, then their median.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/driver.h"
#include "ui/control_ids.h"

namespace {

namespace id = shell::id;
using Clock = std::chrono::steady_clock;

constexpr int kFilesPerFolder = 50;
constexpr wchar_t kOpenTitle[] = L"请选择欲打开的文件(可多选)：";
constexpr std::chrono::minutes kLongest{10};

bool write_file(const std::wstring& path) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out << 'd';
  return out.good();
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class Bench {
 public:
  Bench() : program_folder_(L"list-fill-bench") {}

  bool start() {
    program_ = std::make_unique<gui::Program>(program_folder_.path());
    if (!program_->started()) return false;
    main_ = program_->wait_main_window();
    return main_ != nullptr;
  }

  HWND control(int control_id) const { return gui::find_control(main_, control_id); }
  int rows() const { return gui::row_count(control(id::kTorrentList)); }
  std::wstring status() const { return gui::text_of(control(id::kStatusLine)); }

  // FILES torrents on the bench's drive, kFilesPerFolder to a folder.
  bool lay_out_drive(const std::wstring& drive, int files) const {
    for (int file = 0; file < files; ++file) {
      const std::wstring folder = drive + L"\\f" + std::to_wstring(file / kFilesPerFolder);
      ::CreateDirectoryW(folder.c_str(), nullptr);
      if (!write_file(folder + L"\\t" + std::to_wstring(file) + L".torrent")) return false;
    }
    return true;
  }

  bool pick_drive(const std::wstring& drive) const {
    HWND box = control(id::kDriveBox);
    const LRESULT index = gui::send_text(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), drive);
    if (index < 0) return false;
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return true;
  }

  // One search of the picked drive, answering Yes to clearing the list; seconds, or -1.
  double search(const std::wstring& drive, int files) const {
    const bool had_rows = rows() > 0;
    gui::click(control(id::kDiskSearchButton));
    if (had_rows) {
      HWND question = gui::wait_dialog(program_->pid());
      if (!question || !gui::answer(question, IDYES)) return -1;
    }
    if (!gui::wait_until([&] { return status() == L"正在搜索请稍后..."; })) return -1;
    const Clock::time_point start = Clock::now();
    const std::wstring finished =
        L"搜索结束..." + drive + L"盘 共找到:" + std::to_wstring(files) + L" 个种子";
    if (!gui::wait_until([&] { return status() == finished; }, kLongest)) return -1;
    return seconds_since(start);
  }

  // One open of every file of `folder`; seconds, or -1. A first open of one file takes the
  // dialog to the folder; the names are then put in its box at once, as typing thousands
  // of them would take minutes.
  double open(const gui::Folder& folder, const std::vector<std::wstring>& names) const {
    gui::click(control(id::kOpenButton));
    HWND dialog = gui::wait_dialog(program_->pid(), kOpenTitle);
    if (!dialog || !gui::choose_files(dialog, folder.path(), {names.front()})) return -1;
    if (!gui::wait_until([&] { return rows() == 1; })) return -1;

    gui::click(control(id::kOpenButton));
    dialog = gui::wait_dialog(program_->pid(), kOpenTitle);
    HWND box = nullptr;
    if (!dialog || !gui::wait_until([&] { return (box = gui::file_name_box(dialog)) != nullptr; }))
      return -1;
    std::wstring chosen;
    for (const std::wstring& name : names)
      chosen += (chosen.empty() ? L"\"" : L" \"") + name + L"\"";
    gui::send_text(box, WM_SETTEXT, 0, chosen);
    const Clock::time_point start = Clock::now();
    gui::click(::GetDlgItem(dialog, IDOK));
    const int count = static_cast<int>(names.size());
    if (!gui::wait_until([&] { return rows() == count; }, kLongest)) return -1;
    return seconds_since(start);
  }

 private:
  gui::Folder program_folder_;
  std::unique_ptr<gui::Program> program_;
  HWND main_ = nullptr;
};

int fail(const char* why) {
  std::fprintf(stderr, "list_fill_bench: %s\n", why);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"search";
  const int files = argc > 2 ? std::max(1, _wtoi(argv[2])) : 2000;
  const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
  if (mode != L"search" && mode != L"open") return fail("the mode is search or open");
  if (gui::program_path().empty()) return fail("MORVALE_GUI_PROGRAM names no program");

  Bench bench;
  const std::wstring drive = gui::test_drive();
  gui::Folder opened(L"list-fill-bench-files");
  std::vector<std::wstring> names;
  if (mode == L"search") {
    if (drive.empty()) return fail("MORVALE_GUI_DRIVE names no drive");
    if (!bench.lay_out_drive(drive, files)) return fail("the files could not be written");
  } else {
    for (int file = 0; file < files; ++file) {
      names.push_back(L"t" + std::to_wstring(file) + L".torrent");
      opened.write(names.back(), "d");
    }
  }
  if (!bench.start()) return fail("the program did not start");
  if (mode == L"search" && !bench.pick_drive(drive)) return fail("the drive box lacks the drive");

  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const double seconds =
        mode == L"search" ? bench.search(drive, files) : bench.open(opened, names);
    if (seconds < 0) return fail("a run did not end as expected");
    std::printf("%ls of %d files, run %d: %.2f s\n", mode.c_str(), files, run + 1, seconds);
    std::fflush(stdout);
    times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  std::printf("median: %.2f s\n", times[times.size() / 2]);
  return 0;
}
