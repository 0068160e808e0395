// Directory listing on POSIX systems, where file names are UTF-8 and the program's texts
// code page 936. Only the names the disk search keeps are converted.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/codepage.h"
#include "platform/directory.h"

namespace platform {
namespace {

// The pattern "*.torrent" as the Windows file system applies it: any name, the empty one
// included, followed by ".torrent" with its letters in any case.
bool matches_torrent_pattern(const char* name, std::size_t length) {
  static constexpr char kSuffix[] = ".torrent";
  constexpr std::size_t kSuffixLength = sizeof(kSuffix) - 1;
  if (length < kSuffixLength) return false;
  const char* tail = name + length - kSuffixLength;
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != kSuffix[i]) return false;
  }
  return true;
}

enum class Kind { kDirectory, kLink, kOther };

// The entry's own type, from the listing where the file system gives it, else from an
// lstat-like query that does not follow links.
Kind kind_of(int directory_fd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR: return Kind::kDirectory;
    case DT_LNK: return Kind::kLink;
    case DT_UNKNOWN: break;
    default: return Kind::kOther;
  }
  struct stat info {};
  if (::fstatat(directory_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return Kind::kOther;
  if (S_ISDIR(info.st_mode)) return Kind::kDirectory;
  if (S_ISLNK(info.st_mode)) return Kind::kLink;
  return Kind::kOther;
}

// A link named like a torrent counts as a file unless it leads to a directory (a link that
// leads nowhere is still listed, as Windows lists a dangling file link).
bool link_is_directory(int directory_fd, const char* name) {
  struct stat info {};
  return ::fstatat(directory_fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// One pass over the directory fills both lists; links are never entered, so a walk cannot
// go round a cycle of links or list a tree twice through one.
bool list_directory(std::string_view directory, DirectoryEntries& entries) {
  entries.torrent_files.clear();
  entries.directories.clear();
  entries.passed_over = 0;
  DIR* listing = ::opendir(cp936_to_utf8(directory).c_str());
  if (listing == nullptr) return false;
  const int fd = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
      ++entries.passed_over;
      continue;
    }
    const Kind kind = kind_of(fd, *entry);
    if (kind == Kind::kDirectory) {
      entries.directories.push_back(utf8_to_cp936(name));
      continue;
    }
    if (kind == Kind::kLink && link_is_directory(fd, name)) {
      ++entries.passed_over;
      continue;
    }
    const std::size_t length = std::char_traits<char>::length(name);
    if (!matches_torrent_pattern(name, length)) continue;
    entries.torrent_files.push_back(utf8_to_cp936(std::string_view(name, length)));
  }
  ::closedir(listing);
  return true;
}

// Drive letters are a Windows notion.
std::vector<std::string> list_drive_roots() { return {}; }

bool is_fixed_drive(std::string_view) { return false; }

bool is_directory(std::string_view cp936_path) {
  struct stat info {};
  return ::stat(cp936_to_utf8(cp936_path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
