// The torrent list's context menu: the collection tools (magnet links, naming files after
// their torrents, finding the duplicates) for the people who use the window. Its items act
// on the checked rows, or on the clicked row when no row is checked.
#pragma once

#include <windows.h>

namespace list {

// The list's WM_CONTEXTMENU: `lparam` is the screen point of a right click, or -1 when the
// keyboard asked (the menu key, Shift+F10), which opens the menu at the selected row.
void show_collection_menu(HWND list, LPARAM lparam);

}  // namespace list
