// Program-wide state, and MainWindow as the pages below it see it: its window, its
// controls, its pages and its window timers. MainWindow fills this in as it is created,
// so the pages never include it.
#pragma once

#include <windows.h>

#include <string>

namespace shell {

struct ProgramState {
  std::string home_page_address;
  std::string site_base_address;
  bool stop_requested = false;  // the disk search's stop request
  bool search_stopped = false;
  std::string current_search_drive;
};

ProgramState& program();

// The folder of the program's executable, without a trailing backslash.
std::string program_directory();

// The window timers of MainWindow: disk-search progress and report progress.
inline constexpr UINT_PTR kDiskSearchTimer = 1;  // 时钟1
inline constexpr UINT_PTR kReportTimer = 2;      // 时钟2

// Set by MainWindow: its window as soon as it exists, its pages once they exist.
void set_main_window(HWND window);
void set_main_window_pages(HWND pages);

HWND main_window();
// The control with the given id anywhere on MainWindow.
HWND control(int id);

// Brings page n of MainWindow forward.
void show_page(int n);
int current_page();

}  // namespace shell
