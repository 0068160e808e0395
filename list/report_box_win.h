// ReportWindow's text box: a multi-line, editable box with a vertical scroll bar whose
// long lines wrap, as the system's edit box, but made for texts of tens of megabytes.
//
// The system's box lays out every line of its text whenever the text is set and walks its
// lines from the first one to find the one it paints, so a report of ten thousand torrents
// (a million lines) takes it half a minute to show and seconds for every page it scrolls.
// This box keeps the text and where each line starts, and wraps only the lines it shows
// or moves through: setting the text costs a pass over it, painting and scrolling cost the
// lines on the screen.
//
// It answers the edit box's messages that the program and the people using it need: the
// window text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH), the selection (EM_GETSEL,
// EM_SETSEL, EM_REPLACESEL, EM_SCROLLCARET), the clipboard (WM_COPY, WM_CUT, WM_PASTE,
// WM_CLEAR), one step of undo (WM_UNDO, EM_UNDO), the font, the keys of an edit box
// (arrows, Home, End, Page Up and Down with Ctrl and Shift, Backspace, Delete, Enter, Tab,
// Ctrl+A/C/X/V/Z), the mouse (click, drag, Shift+click, double-click, wheel) and its
// context menu.
#pragma once

#include <windows.h>

#include <string>

namespace list {

// The box as a child of `parent`, at a design-pixel rectangle, with the program's font.
HWND create_report_box(HWND parent, int id, int x, int y, int width, int height, DWORD style);

// Replaces the box's text (taken over, not copied), puts the caret at its start and shows
// its first line, as WM_SETTEXT does.
void set_report_box_text(HWND box, std::wstring text);

// The box's text as it stands, edits included; empty for a window that is not such a box.
const std::wstring& report_box_text(HWND box);

}  // namespace list
