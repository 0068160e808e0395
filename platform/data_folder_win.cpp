#include <shlobj.h>
#include <windows.h>

#include <string>

#include "platform/codepage.h"
#include "platform/data_folder.h"

namespace platform {

// The system's known folder for local application data; its environment variable when the
// system does not answer.
std::string user_data_folder() {
  std::wstring folder;
  PWSTR known = nullptr;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) {
    folder = known;
  }
  ::CoTaskMemFree(known);
  if (folder.empty()) {
    const DWORD room = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (room == 0) return {};
    folder.resize(room);
    const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), room);
    if (length == 0 || length >= room) return {};
    folder.resize(length);
  }
  return wide_to_utf8(folder) + "\\MorvaleBT";
}

// Each folder of the path in turn, from the drive or share down; one that exists already is
// passed over.
bool make_folders(std::string_view utf8_path) {
  const std::wstring path = utf8_to_wide(utf8_path);
  for (std::size_t cut = path.find_first_of(L"\\/", 0);;
       cut = path.find_first_of(L"\\/", cut + 1)) {
    const std::wstring part = path.substr(0, cut);
    if (!part.empty() && part.back() != L':') ::CreateDirectoryW(part.c_str(), nullptr);
    if (cut == std::wstring::npos) break;
  }
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace platform
