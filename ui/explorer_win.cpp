#include "ui/explorer_win.h"

#include <windows.h>

#include <string>

#include "platform/codepage.h"

namespace shell {

// The path goes onto the command line as it stands: one space after the comma, nothing
// around or after it. The process and thread handles are closed at once; nothing waits.
void locate_in_explorer(std::string_view cp936_path) {
  std::wstring command = L"Explorer /select, " + platform::cp936_to_wide(cp936_path);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
    return;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

}  // namespace shell
