// Showing a file in the file explorer.
#pragma once

#include <string_view>

namespace shell {

// Starts "Explorer /select, " followed by the path as a new process with a normal,
// activated window and does not wait for it. A failure to start is not reported.
void locate_in_explorer(std::string_view cp936_path);

}  // namespace shell
