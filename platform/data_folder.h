// Where the program keeps the data it makes for this user (the collection index), and
// making folders for it. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The program's own folder among the user's data: "$XDG_DATA_HOME/morvalebt" (else
// "~/.local/share/morvalebt") on Linux and other POSIX systems, "~/Library/Application
// Support/MorvaleBT" on macOS, "%LOCALAPPDATA%\MorvaleBT" on Windows. Empty when the
// system names no such place. The folder may not exist yet.
std::string user_data_folder();

// Creates the folder and any missing folders above it; true when it exists afterwards.
bool make_folders(std::string_view utf8_path);

}  // namespace platform
