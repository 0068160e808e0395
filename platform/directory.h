// Listing directories and drives for the disk search. Paths are code page 936 texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The separator that ends a directory text: a backslash on Windows, a slash elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// What one directory holds for the disk search, each list in the order the file system
// gives the entries.
struct DirectoryEntries {
  // Entries matching "*.torrent" that are not directories, hidden and system ones included.
  std::vector<std::string> torrent_files;
  // Subdirectories, hidden and system ones included; "." and "..", symbolic links and
  // other reparse points (junctions) are left out, so a walk never follows a link.
  std::vector<std::string> directories;
  // The other directory entries of the listing, which a walk does not enter: "." and ".."
  // (a drive's root has none) and the links. Counted, so a walk can still take each of
  // them as an entry of the folder.
  std::size_t passed_over = 0;
};

// Lists `directory`, which ends with kPathSeparator. A directory that cannot be listed
// (missing, no access, a path too long) gives two empty lists and false.
bool list_directory(std::string_view directory, DirectoryEntries& entries);

// The drives of the computer as a letter and a colon ("C:"), in the system's order; empty
// where the system has no drive letters.
std::vector<std::string> list_drive_roots();

// Whether a directory has this name (a link to one counts).
bool is_directory(std::string_view cp936_path);

// Whether the system reports `root` (a letter, a colon and a backslash) as a fixed drive.
bool is_fixed_drive(std::string_view root);

}  // namespace platform
