// The disk search in MainWindow: torrent files found on one drive or on every fixed drive
// fill the torrent list, with the progress in the status line and a stop label.
#pragma once

namespace search {

// 图形按钮搜索 clicked: asks before clearing a list that has rows, then searches.
void start_disk_search();

// 时钟1 ticked: the status line shows the drive and the count found so far, in a new
// colour.
void disk_search_timer_tick();

// 透明标签停止 pressed: the walk ends at its next entry.
void stop_disk_search();

}  // namespace search
