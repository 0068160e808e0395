#include "list/collection_menu_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "collection/duplicates.h"
#include "collection/rename_rules.h"
#include "list/list_texts.h"
#include "list/torrent_list_win.h"
#include "metadata/torrent_info.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "text/cp936.h"
#include "text/program_texts.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"

namespace list {
namespace {

namespace ui = shell::ui;

enum : UINT { kCopyMagnets = 1, kRenameByName, kCheckDuplicates };

// The tools running now. Each lets messages through while it reads the files, so the menu
// could be opened again meanwhile; its items stay disabled until the tool has finished.
int g_tools_running = 0;

class ToolRunning {
 public:
  ToolRunning() { ++g_tools_running; }
  ~ToolRunning() { --g_tools_running; }
  ToolRunning(const ToolRunning&) = delete;
  ToolRunning& operator=(const ToolRunning&) = delete;
};

// A row a tool acts on, as it was when the tool began: the file it names then is the file
// the tool reads and renames, whatever the list holds by the time it gets there.
struct Target {
  int row = -1;
  std::string name;      // column 0
  std::string location;  // column 1, the folder with its trailing backslash
  std::string path() const { return location + name; }
};

Target target_of(HWND list, int row) {
  return Target{row, cell_text(list, row, 0), cell_text(list, row, 1)};
}

bool any_row_checked(HWND list) {
  const int count = row_count(list);
  for (int row = 0; row < count; ++row)
    if (check_state(list, row) == 1) return true;
  return false;
}

std::vector<Target> checked_targets(HWND list) {
  std::vector<Target> targets;
  const int count = row_count(list);
  for (int row = 0; row < count; ++row)
    if (check_state(list, row) == 1) targets.push_back(target_of(list, row));
  return targets;
}

// The checked rows, or else the clicked row (none when the click met no row). A row without
// a name names no file.
std::vector<Target> chosen_targets(HWND list, const std::optional<Target>& clicked) {
  std::vector<Target> targets = checked_targets(list);
  if (targets.empty() && clicked) targets.push_back(*clicked);
  std::erase_if(targets, [](const Target& target) { return target.name.empty(); });
  return targets;
}

// The row that shows the target's file now: the same row unless the list changed while
// messages went through, else the first row with the same name and folder; -1 when none
// does any more.
int row_now(HWND list, const Target& target) {
  const auto shows = [&](int row) {
    return cell_text(list, row, 0) == target.name && cell_text(list, row, 1) == target.location;
  };
  if (shows(target.row)) return target.row;
  const int count = row_count(list);
  for (int row = 0; row < count; ++row)
    if (shows(row)) return row;
  return -1;
}

// Windows paths differ by letter case only in spelling: two rows spelling one file
// differently name the same file. ASCII letters are folded; the second byte of a
// double-byte character is left as it is.
std::string path_key(std::string_view cp936_path) {
  std::string key(cp936_path);
  for (std::size_t i = 0; i < key.size(); i = text::next_char(key, i)) {
    if (key[i] >= 'A' && key[i] <= 'Z') key[i] = static_cast<char>(key[i] - 'A' + 'a');
  }
  return key;
}

void inform(const std::string& message, const std::string& title, UINT icon) {
  ui::message_box(message, title, MB_OK | icon);
}

const std::string& info_title() { return text::cp936(text::Text::kInfoTitle); }
const std::string& prompt_title() { return shell::ui_text(shell::UiText::kPromptTitle); }

// ---- The tools ----
// Each reads the files one after the other and lets the waiting messages through before
// each, so the window answers however long the list; whatever it writes into the list is
// written to the row that shows the file at that moment.

// "复制磁力链接": the magnet links of the files that hold a torrent, one a line.
void copy_magnet_links(HWND list, const std::vector<Target>& targets) {
  ToolRunning running;
  std::string links;
  long long copied = 0;
  long long skipped = 0;
  metadata::TorrentInfo info;
  for (const Target& target : targets) {
    platform::dispatch_pending_messages_in_long_loop();
    if (metadata::read_torrent_info(target.path(), info) != metadata::InfoStatus::kOk) {
      ++skipped;
      continue;
    }
    if (copied++ > 0) links += "\r\n";
    links += metadata::magnet_link(info);
  }
  if (copied == 0) {
    inform(list_text(ListText::kNoMagnetCopied), info_title(), 0);
    return;
  }
  if (!ui::put_text_on_clipboard(::GetAncestor(list, GA_ROOT), platform::utf8_to_wide(links))) {
    inform(list_text(ListText::kMagnetCopyFailed), info_title(), 0);
    return;
  }
  std::string message = list_text(ListText::kMagnetsCopied, copied);
  if (skipped > 0) message += "\r\n" + list_text(ListText::kSkippedNotTorrents, skipped);
  inform(message, info_title(), MB_ICONINFORMATION);
}

// "按种子名称重命名": each file takes its torrent's name, as the command line's rename gives
// it, held to what code page 936 can write, since the list's rows are code page 936 and the
// row must name the file it shows. A file is never replaced: a name that is taken passes to
// the next choice, " (2)" and on.
void rename_by_torrent_name(HWND list, const std::vector<Target>& targets) {
  ToolRunning running;
  const std::string question =
      list_text(ListText::kRenameByNameQuestion, static_cast<long long>(targets.size()));
  if (ui::message_box(question, list_text(ListText::kRenameByNameTitle),
                      MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  long long renamed = 0;
  long long named_right = 0;
  long long not_torrents = 0;
  long long failed = 0;
  long long left_out = 0;
  metadata::TorrentInfo info;
  for (const Target& target : targets) {
    platform::dispatch_pending_messages_in_long_loop();
    // A file whose row has gone meanwhile (the list cleared, the file deleted) is left
    // alone: the list no longer offers it.
    const int row = row_now(list, target);
    if (row < 0) {
      ++left_out;
      continue;
    }
    const std::string path = target.path();
    if (metadata::read_torrent_info(path, info) != metadata::InfoStatus::kOk) {
      ++not_torrents;
      continue;
    }
    const std::optional<std::string> name = collection::rename_after_torrent(
        target.name,
        [&](unsigned number) { return collection::torrent_file_name_cp936(info.name, number); },
        [&](const std::string& candidate) {
          const std::string new_path = target.location + candidate;
          // The move refuses a name that exists, so a file that appears between a look and
          // the move is never replaced.
          if (platform::move_file(path, new_path)) return collection::NameTaking::kTaken;
          return platform::file_exists(new_path) ? collection::NameTaking::kOccupied
                                                 : collection::NameTaking::kFailed;
        });
    if (!name) {
      ++failed;
    } else if (name->empty()) {
      ++named_right;
    } else {
      ++renamed;
      // Nothing was dispatched since the row was found.
      set_cell_text(list, row, 0, *name);
    }
  }
  std::string message = list_text(ListText::kRenamedByName, renamed);
  if (named_right > 0) message += "\r\n" + list_text(ListText::kNamedRightAlready, named_right);
  if (not_torrents > 0)
    message += "\r\n" + list_text(ListText::kNotRenamedNotTorrents, not_torrents);
  if (failed > 0) message += "\r\n" + list_text(ListText::kRenameByNameFailed, failed);
  if (left_out > 0) message += "\r\n" + list_text(ListText::kNoLongerListed, left_out);
  inform(message, prompt_title(), MB_ICONINFORMATION);
}

// "勾选重复的种子": among the checked rows, or every row when none is checked, the rows whose
// file holds a torrent that an earlier row's file (another file) holds too are checked and
// every other row is unchecked, ready for the batch delete. A file listed twice is one file:
// its second row is no copy of the first, so the delete never takes the only file of a
// torrent.
void check_duplicates(HWND list) {
  ToolRunning running;
  std::vector<Target> targets = checked_targets(list);
  if (targets.empty()) {
    const int count = row_count(list);
    for (int row = 0; row < count; ++row) targets.push_back(target_of(list, row));
  }
  std::vector<collection::TorrentIdentity> torrents;
  long long not_torrents = 0;
  metadata::TorrentInfo info;
  for (const Target& target : targets) {
    platform::dispatch_pending_messages_in_long_loop();
    if (target.name.empty() ||
        metadata::read_torrent_info(target.path(), info) != metadata::InfoStatus::kOk) {
      ++not_torrents;
      continue;
    }
    torrents.push_back({path_key(target.path()), info.infohash_v1, info.infohash_v2, {}});
  }
  const std::vector<std::string> copies = collection::later_copies(torrents);
  const std::unordered_set<std::string> copy_keys(copies.begin(), copies.end());
  // The rows as they are now: each is checked when it shows one of the copies.
  long long checked = 0;
  set_check_states(list, [&](int row) {
    const std::string name = cell_text(list, row, 0);
    const bool copy =
        !name.empty() && copy_keys.count(path_key(cell_text(list, row, 1) + name)) != 0;
    if (copy) ++checked;
    return copy;
  });
  std::string message = checked > 0 ? list_text(ListText::kDuplicatesChecked, checked)
                                    : list_text(ListText::kNoDuplicates);
  if (not_torrents > 0)
    message += "\r\n" + list_text(ListText::kNotComparedNotTorrents, not_torrents);
  inform(message, prompt_title(), MB_ICONINFORMATION);
}

// The row under a screen point, -1 for none.
int row_at(HWND list, POINT screen) {
  LVHITTESTINFO hit{};
  hit.pt = screen;
  ::ScreenToClient(list, &hit.pt);
  ::SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return (hit.flags & LVHT_ONITEM) != 0 ? hit.iItem : -1;
}

// Where the keyboard's menu opens: below the start of the row's name, when the row is in
// sight; else at the list's top left corner.
POINT keyboard_menu_point(HWND list, int row) {
  RECT client{};
  ::GetClientRect(list, &client);
  POINT at{client.left, client.top};
  RECT bounds{};
  bounds.left = LVIR_LABEL;
  if (row >= 0 && ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(&bounds)) != 0) {
    RECT shown{};
    if (::IntersectRect(&shown, &bounds, &client)) at = POINT{bounds.left, bounds.bottom};
  }
  ::ClientToScreen(list, &at);
  return at;
}

}  // namespace

void show_collection_menu(HWND list, LPARAM lparam) {
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const bool from_keyboard = at.x == -1 && at.y == -1;
  const int clicked_row = from_keyboard ? current_row(list) : row_at(list, at);
  if (from_keyboard) at = keyboard_menu_point(list, clicked_row);
  // The clicked row's file, taken now: the list may change while the menu is open.
  std::optional<Target> clicked;
  if (clicked_row >= 0 && clicked_row < row_count(list)) clicked = target_of(list, clicked_row);

  const bool idle = g_tools_running == 0;
  const bool has_rows = row_count(list) > 0;
  const bool has_target = any_row_checked(list) || (clicked && !clicked->name.empty());
  HMENU menu = ::CreatePopupMenu();
  const auto add = [&](UINT item, ListText text, bool enabled) {
    ::AppendMenuW(menu, MF_STRING | (enabled && idle ? MF_ENABLED : MF_GRAYED), item,
                  platform::cp936_to_wide(list_text(text)).c_str());
  };
  add(kCopyMagnets, ListText::kMenuCopyMagnets, has_target);
  add(kRenameByName, ListText::kMenuRenameByName, has_target);
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kCheckDuplicates, ListText::kMenuCheckDuplicates, has_rows);
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, list, nullptr));
  ::DestroyMenu(menu);
  if (chosen == 0 || g_tools_running != 0) return;

  // The rows are taken as they are now: the menu let messages through while it was open.
  switch (chosen) {
    case kCopyMagnets: {
      const std::vector<Target> targets = chosen_targets(list, clicked);
      if (!targets.empty()) copy_magnet_links(list, targets);
      return;
    }
    case kRenameByName: {
      const std::vector<Target> targets = chosen_targets(list, clicked);
      if (!targets.empty()) rename_by_torrent_name(list, targets);
      return;
    }
    case kCheckDuplicates:
      if (row_count(list) > 0) check_duplicates(list);
      return;
  }
}

}  // namespace list
