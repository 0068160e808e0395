// ManageWindow: the small window beside the pointer that describes the clicked torrent
// and renames, deletes, opens and locates torrent files, deletes the checked ones and
// clears the list. Created once, hidden; it lives until the program ends.
#pragma once

#include <windows.h>

namespace list {

// Creates ManageWindow hidden, owned by `owner`, acting on `torrent_list`, and follows the
// list's left-button releases.
HWND create_manage_window(HWND owner, HWND torrent_list);

// A notification from the torrent list: a left click shows ManageWindow for the current
// row.
void torrent_list_notified(const NMHDR& header);

}  // namespace list
