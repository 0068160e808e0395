// Directory listing and drives on Windows, through the wide file APIs with paths
// converted from code page 936.
#include <windows.h>

#include <string>

#include "platform/codepage.h"
#include "platform/directory.h"

namespace platform {
namespace {

// Calls `keep` with every entry the system lists for `pattern`, in the system's order.
// False when the directory cannot be listed; a pattern that matches nothing is no failure.
template <class Keep>
bool find_entries(const std::wstring& pattern, Keep keep) {
  WIN32_FIND_DATAW data{};
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    keep(data);
  } while (::FindNextFileW(search, &data));
  ::FindClose(search);
  return true;
}

bool is_dot_entry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// A directory that stands for another one: a junction, a mounted volume or a symbolic link
// (the system marks such reparse points as name surrogates; Wine shows a Unix link as a
// reparse point without a tag). They can lead back up the tree or into a folder that is
// walked anyway. Other reparse points, such as the placeholders of a cloud-synced folder,
// hold their own files and are walked.
bool is_directory_link(const WIN32_FIND_DATAW& data) {
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  const DWORD tag = data.dwReserved0;
  return tag == 0 || IsReparseTagNameSurrogate(tag);
}

}  // namespace

// Two listings, as the system's patterns give them: "*.torrent" for the files (so the
// file system decides what matches, upper-case extensions included), then "*.*" for the
// subdirectories. Paths are not given the "\\?\" prefix, like every other path the program
// opens: a directory beyond the classic path limit cannot be listed and yields nothing, and
// a file whose own name takes its path beyond the limit is listed without a size.
bool list_directory(std::string_view directory, DirectoryEntries& entries) {
  entries.torrent_files.clear();
  entries.directories.clear();
  entries.passed_over = 0;
  const std::wstring wide = cp936_to_wide(directory);
  bool listed = find_entries(wide + L"*.torrent", [&](const WIN32_FIND_DATAW& data) {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      entries.torrent_files.push_back(wide_to_cp936(data.cFileName));
    }
  });
  listed = find_entries(wide + L"*.*",
                        [&](const WIN32_FIND_DATAW& data) {
                          if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return;
                          if (is_directory_link(data) || is_dot_entry(data.cFileName)) {
                            ++entries.passed_over;
                            return;
                          }
                          entries.directories.push_back(wide_to_cp936(data.cFileName));
                        }) &&
           listed;
  return listed;
}

// Room for four characters ("C:\" and its zero) for each of the 26 letters, plus the zero
// that ends the list, and all of it is offered: a computer with every letter in use needs
// the last one too, and a smaller room would make the system write nothing at all. A
// result longer than the room means the strings were not written; the list is then empty.
std::vector<std::string> list_drive_roots() {
  constexpr DWORD kRoom = 26 * 4;
  wchar_t buffer[kRoom + 1] = {};
  const DWORD length = ::GetLogicalDriveStringsW(kRoom + 1, buffer);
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

bool is_directory(std::string_view cp936_path) {
  const DWORD attributes = ::GetFileAttributesW(cp936_to_wide(cp936_path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace platform
