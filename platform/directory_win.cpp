// Directory listing and drives on Windows, through the wide file APIs with paths
// converted from code page 936.
#include <windows.h>

#include <string>

#include "platform/codepage.h"
#include "platform/directory.h"

namespace platform {
namespace {

// Calls `keep` with every entry the system lists for `pattern`, in the system's order.
template <class Keep>
void find_entries(const std::wstring& pattern, Keep keep) {
  WIN32_FIND_DATAW data{};
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    keep(data);
  } while (::FindNextFileW(search, &data));
  ::FindClose(search);
}

bool is_dot_entry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

// Two listings, as the system's patterns give them: "*.torrent" for the files (so the
// file system decides what matches, upper-case extensions included), then "*.*" for the
// subdirectories. Paths are not given the "\\?\" prefix: a directory deeper than the
// classic path limit is not listed, so no row ever holds a path that the rest of the
// program could not open.
void list_directory(std::string_view directory, DirectoryEntries& entries) {
  entries.torrent_files.clear();
  entries.directories.clear();
  const std::wstring wide = cp936_to_wide(directory);
  find_entries(wide + L"*.torrent", [&](const WIN32_FIND_DATAW& data) {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      entries.torrent_files.push_back(wide_to_cp936(data.cFileName));
    }
  });
  find_entries(wide + L"*.*", [&](const WIN32_FIND_DATAW& data) {
    const DWORD attributes = data.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return;
    // Junctions and directory links can lead back up the tree or into another listed one.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return;
    if (is_dot_entry(data.cFileName)) return;
    entries.directories.push_back(wide_to_cp936(data.cFileName));
  });
}

// Room for four characters ("C:\" and its zero) for each of the 26 letters, plus the zero
// that ends the list. A result longer than the room given means the strings were not
// written; the list is then empty.
std::vector<std::string> list_drive_roots() {
  constexpr DWORD kRoom = 26 * 4;
  wchar_t buffer[kRoom + 1] = {};
  const DWORD length = ::GetLogicalDriveStringsW(kRoom, buffer);
  std::vector<std::string> roots;
  if (length == 0 || length > kRoom) return roots;
  for (DWORD start = 0; start < kRoom;) {
    DWORD end = start;
    while (end < kRoom && buffer[end] != L'\0') ++end;
    if (end > start) {
      roots.push_back(
          wide_to_cp936(std::wstring_view(buffer + start, end - start < 2 ? end - start : 2)));
    }
    start = end + 1;
  }
  return roots;
}

bool is_fixed_drive(std::string_view root) {
  return ::GetDriveTypeW(cp936_to_wide(root).c_str()) == DRIVE_FIXED;
}

}  // namespace platform
