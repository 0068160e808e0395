/*
 * Finds the program's per-user data folder from HOME or XDG_DATA_HOME, and creates a folder path
 * one level at a time.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/data_folder.h"

namespace platform {

std::string user_data_folder() {
  const char* home = std::getenv("HOME");
#ifdef __APPLE__
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/Library/Application Support/MorvaleBT";
#else
  // The XDG base directory rules: a relative XDG_DATA_HOME is to be ignored.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/morvalebt";
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share/morvalebt";
#endif
}

bool make_folders(std::string_view utf8_path) {
  const std::string path(utf8_path);
  // Searching from index 1 keeps a leading slash with the first part; "/a/b" makes "/a", then
  // "/a/b" when slash reaches npos.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // EEXIST is passed over even for a non-folder; the final stat check rejects that case.
    if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
