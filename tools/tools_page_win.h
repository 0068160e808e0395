// The tools page: the download-link decoder's caption, input box, button and output box,
// all inside the page's frame.
#pragma once

#include <windows.h>

namespace tools {

// Creates the decoder's controls inside `frame`.
void create_tools_page(HWND frame);

// The click on "转到普通地址": decodes the input box into the output box, or asks for a
// link when the input box holds none.
void decode_link_in_page(HWND root);

}  // namespace tools
