// The content search in MainWindow: listed torrents whose description holds the word in
// the search box, shown on the results page.
#pragma once

#include <windows.h>

namespace search {

// 图形按钮so clicked, or Enter in 编辑框so.
void start_content_search();

// Makes `box` (编辑框so) start the search on Enter and empty itself when the left mouse
// button is pressed in it.
void attach_search_box(HWND box);

// 列表框1 double-clicked: shows the selected torrent file in the file explorer; with no
// line selected, it does nothing.
void locate_selected_result();

}  // namespace search
