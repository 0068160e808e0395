// Files named by code page 936 paths: reading, whole-file saves and renames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A regular file opened for reading only, shared with other processes for reading and
// writing (and, on Windows, deleting and renaming). Directories, devices and pipes do not open:
// they have nothing to read and a read from some of them would block.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool open(std::string_view cp936_path);
  // The same for a path in UTF-8 (see the UTF-8 calls below).
  bool open_utf8(std::string_view utf8_path);
  // Length in bytes at the time of the call; 0 when not open.
  std::int64_t length() const;
  // Reads up to `size` bytes at the current position; returns how many were read.
  std::size_t read(char* buffer, std::size_t size);
  void close();

 private:
#ifdef _WIN32
  bool open_wide(const std::wstring& wide);
  void* handle_ = nullptr;
#else
  int fd_ = -1;
  std::int64_t length_ = 0;  // taken when the file is opened
#endif
};

// Whole-file calls. Files are opened in binary mode and shared with other processes for
// reading and writing (and, on Windows, deleting and renaming).

// The whole content of a regular file; nothing when it is missing, cannot be opened or a
// read fails.
std::optional<std::string> read_whole_file(std::string_view cp936_path);

// Writes `bytes` to "<path>.tmp" beside the file, flushes it to the disk and puts it in the
// file's place in one step. On failure the temporary file is removed, an existing file is
// left as it was, and the result is false.
bool write_file_replacing(std::string_view cp936_path, std::string_view bytes);

// Renames a file; fails when something already has the name `to`.
bool move_file(std::string_view from, std::string_view to);

// Deletes a file for good (no recycle bin); false when it is missing or cannot be deleted.
bool delete_file(std::string_view cp936_path);

// Creates the file, or empties an existing one, and writes `bytes` into it, holding it
// without sharing (on Windows) while it writes. False when it cannot be created or written;
// what was written up to a failure stays.
bool write_file_exclusive(std::string_view cp936_path, std::string_view bytes);
#ifdef _WIN32
// The same for a path as the system gives it (a file dialog's answer), so that a folder or
// a name that code page 936 cannot hold is written exactly where the user chose.
bool write_file_exclusive(std::wstring_view path, std::string_view bytes);
#endif

// True when a file or a directory has this name.
bool file_exists(std::string_view cp936_path);

// Size in bytes of a regular file; -1 when it cannot be read.
std::int64_t file_size(std::string_view cp936_path);

// What tells a regular file's content changed without reading it: its size and the time of
// its last change (in the system's own units, only ever compared for equality).
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified = 0;
};
// False when the file is missing, is not a regular file or cannot be asked.
bool file_stamp(std::string_view cp936_path, FileStamp& stamp);

// The same calls for paths in UTF-8, for the command line's collection tools, which name
// files after a torrent's Unicode name (code page 936 cannot hold every name).
bool move_file_utf8(std::string_view from, std::string_view to);
bool file_exists_utf8(std::string_view utf8_path);
// The absolute form of a path, as the system resolves it from the current directory;
// empty when it cannot be resolved (on POSIX the path must exist).
std::string full_path_utf8(std::string_view utf8_path);

}  // namespace platform
