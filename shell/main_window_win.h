// MainWindow: the frameless main window with its tool bar, navigation bar, pages, status
// line and busy indicator.
#pragma once

#include <windows.h>

namespace shell {

// Creates MainWindow and its controls and runs its creation actions; it is shown by the
// caller. The pages reach it through ui/app_win.h, which this fills in.
HWND create_main_window();

// Fills MainWindow once its controls exist, before the user can act on it.
void run_creation_actions();

// Saves the list, lets pending messages run, and ends the process with exit code 0. A
// second request while one is running (from inside its dispatch) is ignored.
void shutdown();

}  // namespace shell
