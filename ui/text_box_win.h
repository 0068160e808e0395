// The program's text box: an editable box like the system's edit box, but made for texts
// of tens of megabytes, whether in a million lines or in one.
//
// The system's box lays out every line of its text whenever the text is set and walks its
// lines from the first one to find the one it paints, so a report of ten thousand torrents
// (a million lines) takes it half a minute to show and seconds for every page it scrolls,
// and a pasted link of ten megabytes in one line freezes it for as long. This box keeps
// the text and where each line starts, and lays out only what it shows or moves through:
// setting the text costs a pass over it, painting and scrolling cost what is on the screen.
//
// Its style chooses its layout as the edit box's does: with ES_MULTILINE its lines wrap at
// its width, or, with ES_AUTOHSCROLL as well, they do not wrap and the box scrolls sideways
// to the caret; without ES_MULTILINE it is one line that scrolls sideways, which takes no
// typed line break and keeps of a pasted text the part before its first break.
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

namespace shell {

// The box as a child of `parent`, at a design-pixel rectangle, with the program's font.
HWND create_text_box(HWND parent, int id, int x, int y, int width, int height, DWORD style);

// Replaces the box's text (taken over, not copied), puts the caret at its start and shows
// its first line, as WM_SETTEXT does.
void set_text_box_text(HWND box, std::wstring text);

// The box's text as it stands, edits included; empty for a window that is not such a box.
const std::wstring& text_box_text(HWND box);

}  // namespace shell
