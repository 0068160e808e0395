// Small helpers for the program's windows: scaling design pixels, the window font, and
// texts crossing the window boundary (code page 936 inside, UTF-16 at the W APIs).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace shell::ui {

// Design pixels (96 DPI) to device pixels at the system DPI the program runs at.
int scaled(int design_pixels);
int dpi();

// "宋体" at 9 points, and its bold form for the face title.
HFONT font();
HFONT bold_font();
// A smaller size, for a label whose text would not fit in the window font.
HFONT small_font();

void set_text(HWND window, std::string_view cp936);
std::string get_text(HWND window);

// A message box with no owner window, as every report of the program is shown.
int message_box(std::string_view text, std::string_view title, UINT flags);

// A child window at a design-pixel rectangle, with the program's font.
HWND create_child(HWND parent, const wchar_t* window_class, std::string_view text, DWORD style,
                  int id, int x, int y, int width, int height, DWORD ex_style = 0);

// Keeps a single-line edit box to at most `bytes` bytes of code page 936 text, as an ANSI
// box with that limit would: a typed character that does not fit is not taken, and a
// pasted text goes in as far as it fits, whole characters only.
void limit_to_cp936_bytes(HWND edit, std::size_t bytes);

// Puts `text` on the clipboard as Unicode text in place of what it held, with `locale`
// beside it when not 0 (the system converts the text with that locale's code page for a
// program that pastes ANSI text). True when the clipboard took the text.
bool put_text_on_clipboard(HWND owner, std::wstring_view text, LCID locale = 0);

// The control with the given id anywhere below `root`.
HWND find_control(HWND root, int id);

}  // namespace shell::ui
