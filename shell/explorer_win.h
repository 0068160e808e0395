// Showing a file in the file explorer.
#pragma once

#include <string_view>

namespace shell {

// Starts the file explorer with `cp936_path` selected, in a normal, activated window, and
// does not wait for it. A failure to start it is not reported.
void locate_in_explorer(std::string_view cp936_path);

}  // namespace shell
