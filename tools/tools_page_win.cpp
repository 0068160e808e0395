#include "tools/tools_page_win.h"

#include <string>

#include "platform/codepage.h"
#include "text/program_texts.h"
#include "tools/link_decoder.h"
#include "ui/control_ids.h"
#include "ui/controls_win.h"
#include "ui/text_box_win.h"
#include "ui/ui_win.h"

namespace tools {
namespace {

namespace id = shell::id;
namespace ui = shell::ui;
using text::Text;

// A link or an address is one line, and it can be long: the boxes scroll sideways and take
// any length. They are the program's own text boxes, which lay out only what they show: the
// system's edit box lays out a pasted 10 MB line whole, for tens of seconds, as it takes it
// and every time it repaints. The input box also keeps the line breaks of a link pasted from
// a text that wrapped it, which decoding removes; a one-line box would keep only the text
// before the first break.
HWND create_link_box(HWND frame, int control_id, std::string_view initial, int y,
                     DWORD lines_style) {
  HWND box =
      shell::create_text_box(frame, control_id, 12, y, 440, 22,
                             WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | lines_style);
  shell::set_text_box_text(box, platform::cp936_to_wide(initial));
  return box;
}

}  // namespace

void create_tools_page(HWND frame) {
  shell::controls::create_label(frame, id::kToolsCaption, text::cp936(Text::kLinkDecoderCaption),
                                12, 24, 440, 32, shell::controls::LabelLook{RGB(0x22, 0x22, 0x22)});
  create_link_box(frame, id::kLinkInput, text::cp936(Text::kLinkInputPrompt), 72,
                  ES_MULTILINE | ES_AUTOVSCROLL);
  ui::create_child(frame, L"BUTTON", text::cp936(Text::kLinkDecodeButton),
                   WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, id::kDecodeButton, 172, 112, 120, 26);
  create_link_box(frame, id::kLinkOutput, "", 156, 0);
}

void decode_link_in_page(HWND root) {
  const std::string link =
      platform::wide_to_cp936(shell::text_box_text(ui::find_control(root, id::kLinkInput)));
  if (is_missing_link_input(link)) {
    ui::message_box(text::cp936(Text::kNoLinkGiven), text::cp936(Text::kInfoTitle), MB_OK);
    return;
  }
  // The decoder dispatches window messages as it goes, so find the output box afterwards.
  const std::string address = decode_download_link(link);
  shell::set_text_box_text(ui::find_control(root, id::kLinkOutput),
                           platform::cp936_to_wide(address));
}

}  // namespace tools
