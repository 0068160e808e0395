/*
 * Builds the links page and opens the addresses behind link labels. create_links_page lays out a
 * motto, a heading, a rule, and an about frame. The frame holds a picture with a see-through
 * hotspot label over it and a version line, and link labels sit beside it. press_link maps a
 * pressed label's id to an address and opens it with the shell's "open" verb. It also serves
 * labels made on MainWindow's face and navigation bar, because label_pressed forwards every id it
 * does not handle.
 */
#include "shell/links_page_win.h"

#include <shellapi.h>

#include <string>

#include "platform/codepage.h"
#include "ui/app_win.h"
#include "ui/control_ids.h"
#include "ui/controls_win.h"
#include "ui/program_values.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"

namespace shell {
namespace {

// One colour for every link label on this page.
constexpr COLORREF kLinkColour = RGB(0x1A, 0x5F, 0xB4);

// The address is the site base from program() with `suffix` appended as is; no separator is added
// between them.
void open_site_page(std::string_view suffix, int show_mode) {
  std::string address = program().site_base_address;
  address += suffix;
  open_link(address, show_mode);
}

}  // namespace

void create_links_page(HWND page) {
  using controls::LabelLook;
  controls::create_label(page, id::kMottoLabel, ui_text(UiText::kMotto), 32, 6, 304, 18,
                         LabelLook{RGB(0x0E, 0x6E, 0x8C), false, true});
  controls::create_label(page, id::kLinksHeading, ui_text(UiText::kLinksHeading), 360, 7, 88, 16,
                         LabelLook{RGB(0x33, 0x33, 0x33), false, true});
  controls::create_frame(page, id::kRule, 16, 23, 440, 1, controls::FrameLook::kRule);

  HWND frame =
      controls::create_frame(page, id::kAboutFrame, 16, 32, 326, 175, controls::FrameLook::kBorder);
  HWND picture = controls::create_picture_button(frame, id::kAboutPicture, controls::Picture::kAbout,
                                                 "", 8, 5, 310, 139);
  // The text-less label lies over the picture; the picture paints under it.
  ::SetWindowLongPtrW(picture, GWL_STYLE,
                      ::GetWindowLongPtrW(picture, GWL_STYLE) & ~LONG_PTR{WS_CLIPSIBLINGS});
  // An empty, see-through link label over the picture's upper part, raised to the top so that
  // presses there reach it rather than the picture.
  LabelLook hotspot;
  hotspot.see_through = true;
  hotspot.link = true;
  HWND hot = controls::create_label(frame, id::kAboutHotspot, "", 120, 15, 184, 32, hotspot);
  ::SetWindowPos(hot, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Left empty here; run_creation_actions fills it with the unscrambled version text.
  controls::create_label(frame, id::kVersionText, "", 8, 152, 312, 14,
                         LabelLook{RGB(0x55, 0x5F, 0x6D)});

  LabelLook link{kLinkColour, true};
  controls::create_label(page, id::kHomeLink, ui_text(UiText::kHomeLink), 380, 45, 62, 14, link);
  controls::create_label(page, id::kManualLink, ui_text(UiText::kManualLink), 378, 77, 66, 14,
                         link);
  controls::create_label(page, id::kFeedbackLink, ui_text(UiText::kFeedbackLink), 380, 109, 62,
                         14, link);
  controls::create_label(page, id::kSeriesLink, ui_text(UiText::kSeriesLink), 367, 142, 88, 14,
                         link);
  controls::create_label(page, id::kContactLink, ui_text(UiText::kContactLink), 24, 217, 72, 16,
                         link);
  controls::create_label(page, id::kCustomLink, ui_text(UiText::kCustomLink), 132, 217, 100, 16,
                         link);
}

// The parameters and directory are empty, and ShellExecuteW's result is ignored, so a failure to
// open is not reported.
void open_link(std::string_view address, int show_mode) {
  ::ShellExecuteW(nullptr, L"open", platform::cp936_to_wide(address).c_str(), L"", L"",
                  show_mode);
}

// Returns true when `id` is one of the links below, after opening its address, and false
// otherwise, so unknown ids are simply ignored.
bool press_link(int id) {
  switch (id) {
    // The face's home label and this page's home and manual links all open the same address.
    case id::kHomeLabel:
    case id::kHomeLink:
    case id::kManualLink:
      open_link(program().home_page_address, SW_SHOWNORMAL);
      return true;
    case id::kSuggestLabel:
    case id::kFeedbackLink:
      open_site_page("ly", SW_SHOWNORMAL);
      return true;
    case id::kAboutHotspot:
      // The only link opened with SW_HIDE as its show mode.
      open_site_page("yw", SW_HIDE);
      return true;
    case id::kCustomLink:
      open_site_page("yw/5.htm", SW_SHOWNORMAL);
      return true;
    case id::kNavSeries:
    case id::kSeriesLink:
      open_link(series_page_address(), SW_SHOWNORMAL);
      return true;
    case id::kContactLink:
      open_link(contact_address(), SW_SHOWNORMAL);
      return true;
    default:
      return false;
  }
}

}  // namespace shell
