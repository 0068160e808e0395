#include "shell/explorer_win.h"

#include <windows.h>

#include <string>

#include "platform/codepage.h"

namespace shell {

// The command line is "Explorer /select, " followed by the path as it is, with nothing
// after it: the explorer takes everything after the comma as the item to select.
void locate_in_explorer(std::string_view cp936_path) {
  std::wstring command = L"Explorer /select, " + platform::cp936_to_wide(cp936_path);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
}

}  // namespace shell
