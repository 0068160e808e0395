// Times how fast the window starts with a long list and how fast it closes, through the
// real program under Wine. bench/start_close.sh runs it with a display and a Wine prefix of
// its own, the way the GUI tests run.
//
//   start_close_bench [ROWS] [RUNS]      (defaults: 10000 3)
//
// The list file of ROWS rows is written once by the program's own list-file code. Each run
// starts the program and times until MainWindow shows, until its list holds every row and
// until the first row is drawn, and its memory; then closes it and times until the process has
// ended, by "×", Alt+F4 and the task bar's close (WM_CLOSE) in turn. Each figure's median is
// printed.
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "list/list_file.h"
#include "platform/codepage.h"
#include "tests/gui/driver.h"
#include "ui/control_ids.h"
#include "ui/program_values.h"

namespace {

namespace id = shell::id;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::minutes kLongest{5};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rows as a large collection gives them: Chinese and ASCII names, a few hundred folders,
// sizes in the open command's form.
std::string list_text(int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    const std::wstring name = (row % 3 == 0 ? L"[电影]合集第" : L"Series.S01E") +
                              std::to_wstring(row) + L".1080p.torrent";
    const std::wstring location = L"D:\\下载\\种子收藏\\" + std::to_wstring(row / 40) + L"\\";
    text += platform::wide_to_cp936(name) + "*-*" + platform::wide_to_cp936(location) + "*-*" +
            std::to_string(row % 900) + "." + std::to_string(row % 10) + "KB=-=";
  }
  return text;
}

enum class CloseBy { kCloseLabel, kAltF4, kWmClose };

const wchar_t* name_of(CloseBy by) {
  switch (by) {
    case CloseBy::kCloseLabel: return L"close by ×";
    case CloseBy::kAltF4: return L"close by Alt+F4";
    case CloseBy::kWmClose: return L"close by WM_CLOSE";
  }
  return L"";
}

// The program's private memory in MB (what it has committed), or -1 when not known.
double private_megabytes(DWORD pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) return -1;
  PROCESS_MEMORY_COUNTERS counters{};
  const bool known = ::GetProcessMemoryInfo(process, &counters, sizeof counters) != FALSE;
  ::CloseHandle(process);
  return known ? static_cast<double>(counters.PagefileUsage) / 1e6 : -1;
}

int fail(const char* why) {
  std::fprintf(stderr, "start_close_bench: %s\n", why);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rows = argc > 1 ? std::max(0, _wtoi(argv[1])) : 10000;
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
  if (gui::program_path().empty()) return fail("MORVALE_GUI_PROGRAM names no program");

  gui::Folder folder(L"start-close-bench");
  const std::string list_path = list::list_file_path(platform::wide_to_cp936(folder.path()));
  const std::string text = list_text(rows);

  std::map<std::wstring, std::vector<double>> figures;
  const CloseBy ways[] = {CloseBy::kCloseLabel, CloseBy::kAltF4, CloseBy::kWmClose};
  for (int run = 0; run < runs; ++run) {
    for (const CloseBy by : ways) {
      if (!list::write_list_file(list_path, shell::list_file_password(), text))
        return fail("the list file could not be written");
      const Clock::time_point start = Clock::now();
      gui::Program program(folder.path());
      if (!program.started()) return fail("the program did not start");
      HWND main = nullptr;
      if (!gui::wait_until([&] { return (main = program.wait_main_window()) != nullptr; },
                           kLongest))
        return fail("MainWindow did not show");
      const double shown = seconds_since(start);
      HWND list = gui::find_control(main, id::kTorrentList);
      if (!gui::wait_until([&] { return gui::row_count(list) == rows; }, kLongest))
        return fail("the list did not get every row");
      const double filled = seconds_since(start);
      if (rows > 0 && !gui::wait_until([&] { return gui::row_name_drawn(list, 0); }, kLongest))
        return fail("the first row was not drawn");
      const double drawn = seconds_since(start);
      figures[L"memory with the rows (MB)"].push_back(private_megabytes(program.pid()));
      figures[L"start: window shows"].push_back(shown);
      figures[L"start: every row listed"].push_back(filled);
      figures[L"start: first row drawn"].push_back(drawn);

      ::Sleep(500);
      const Clock::time_point closing = Clock::now();
      switch (by) {
        case CloseBy::kCloseLabel: {
          HWND close = gui::find_control(main, id::kCloseLabel);
          gui::press(close);
          gui::release(close);
          break;
        }
        case CloseBy::kAltF4:
          if (!gui::bring_to_front(main)) return fail("MainWindow did not come to the front");
          gui::keys({VK_MENU, VK_F4});
          break;
        case CloseBy::kWmClose: ::PostMessageW(main, WM_CLOSE, 0, 0); break;
      }
      if (program.wait_exit(kLongest) != 0) return fail("the program did not end with 0");
      figures[name_of(by)].push_back(seconds_since(closing));
      std::printf("run %d: shown %.2f s, listed %.2f s, drawn %.2f s, %ls %.2f s\n", run + 1, shown,
                  filled, drawn, name_of(by), figures[name_of(by)].back());
      std::fflush(stdout);
      list::ListFileContent back = list::read_list_file(list_path, shell::list_file_password());
      if (back.state != list::ListFileState::kRead || back.content != text + '\0')
        return fail("the saved list differs from the one loaded");
    }
  }
  std::printf("with %d rows (%.1f MB of list text), medians of %d runs:\n", rows,
              static_cast<double>(text.size()) / 1e6, runs);
  for (auto& [name, times] : figures) {
    std::sort(times.begin(), times.end());
    std::printf("  %-26ls %.2f\n", name.c_str(), times[times.size() / 2]);
  }
  return 0;
}
