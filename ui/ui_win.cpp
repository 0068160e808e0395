/*
 * Gives the program a code-page-936 view of wide-character windows: texts pass through
 * platform::cp936_to_wide on the way in and wide_to_cp936 on the way out. Positions and sizes are
 * given in 96-dpi design pixels and scaled by the screen's vertical DPI, which is read once and
 * also sets the font heights. Each font is created once and never freed, so every child that
 * create_child makes shares the same handle. limit_to_cp936_bytes subclasses an edit box so that a
 * typed character or a paste is measured in code-page-936 bytes before the box gets it, and a
 * paste that is too long is trimmed to fit.
 */
#include "ui/ui_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace shell::ui {

int dpi() {
  static const int value = [] {
    HDC screen = ::GetDC(nullptr);
    // Without a screen device context, or with a value of zero or less, the scale falls back to
    // 96, so scaled() leaves sizes unchanged.
    int d = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return d > 0 ? d : 96;
  }();
  return value;
}

// MulDiv rounds to the nearest pixel; at 144 dpi, 100 design pixels become 150.
int scaled(int design_pixels) { return ::MulDiv(design_pixels, dpi(), 96); }

namespace {

HFONT make_font(int weight, int tenths_of_points = 90) {
  LOGFONTW lf{};
  // A negative height asks for the character height rather than the cell height. At 96 dpi, 90
  // tenths of a point becomes 90 * 96 / 720 = 12 pixels, and small_font's 75 becomes 10.
  lf.lfHeight = -::MulDiv(tenths_of_points, dpi(), 720);
  lf.lfWeight = weight;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  ::lstrcpynW(lf.lfFaceName, L"\u5B8B\u4F53", LF_FACESIZE);  // 宋体
  return ::CreateFontIndirectW(&lf);
}

}  // namespace

HFONT font() {
  static const HFONT f = make_font(FW_NORMAL);
  return f;
}

HFONT small_font() {
  static const HFONT f = make_font(FW_NORMAL, 75);
  return f;
}

HFONT bold_font() {
  static const HFONT f = make_font(FW_BOLD);
  return f;
}

void set_text(HWND window, std::string_view cp936) {
  ::SetWindowTextW(window, platform::cp936_to_wide(cp936).c_str());
}

std::string get_text(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  int got = ::GetWindowTextW(window, wide.data(), length + 1);
  // GetWindowTextW returns 0 on failure, so the buffer shrinks to the characters actually copied
  // and drops its spare terminator.
  wide.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return platform::wide_to_cp936(wide);
}

int message_box(std::string_view text, std::string_view title, UINT flags) {
  return ::MessageBoxW(nullptr, platform::cp936_to_wide(text).c_str(),
                       platform::cp936_to_wide(title).c_str(), flags);
}

HWND create_child(HWND parent, const wchar_t* window_class, std::string_view text, DWORD style,
                  int id, int x, int y, int width, int height, DWORD ex_style) {
  // WS_CHILD and WS_CLIPSIBLINGS are always added to the caller's style, and the id travels in the
  // HMENU slot, which for a child window is its control id.
  HWND child = ::CreateWindowExW(
      ex_style, window_class, platform::cp936_to_wide(text).c_str(),
      style | WS_CHILD | WS_CLIPSIBLINGS, scaled(x), scaled(y), scaled(width), scaled(height),
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
      nullptr);
  if (child) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
  return child;
}

namespace {

constexpr UINT_PTR kByteLimitSubclass = 1;

std::size_t cp936_bytes(std::wstring_view text) { return platform::wide_to_cp936(text).size(); }

std::wstring window_text(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

// The bytes of the box's text that an insertion keeps: the selection is replaced.
std::size_t bytes_kept(HWND edit) {
  // Selection offsets count UTF-16 units of the wide text, so the text is read as wide and
  // converted only after the erase.
  std::wstring text = window_text(edit);
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The selection is erased because whatever is inserted replaces it. With "ab中" and "b" selected,
  // "a中" remains, which is 3 bytes. An out-of-range selection leaves the text whole.
  if (start <= end && end <= text.size()) text.erase(start, end - start);
  return cp936_bytes(text);
}

// The longest beginning of `text` that fits in `room` bytes, never half a character.
std::wstring fitting_part(std::wstring_view text, std::size_t room) {
  std::size_t used = 0;
  std::size_t taken = 0;
  while (taken < text.size()) {
    // A surrogate pair is measured as one character, so the cut never falls between its halves.
    const std::size_t units = IS_HIGH_SURROGATE(text[taken]) && taken + 1 < text.size() &&
                                      IS_LOW_SURROGATE(text[taken + 1])
                                  ? 2
                                  : 1;
    // Each character is converted on its own to find its byte count. With room for 3 bytes, "a中b"
    // gives a = 1 and 中 = 2, then b would make 4, so "a中" is returned.
    const std::size_t bytes = cp936_bytes(text.substr(taken, units));
    if (used + bytes > room) break;
    used += bytes;
    taken += units;
  }
  return std::wstring(text.substr(0, taken));
}

std::wstring clipboard_text(HWND owner) {
  std::wstring text;
  if (!::OpenClipboard(owner)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

LRESULT CALLBACK byte_limited_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                   DWORD_PTR limit) {
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR: {
      // Control characters (backspace, the editing shortcuts) are the box's own.
      if (wparam < 0x20) break;
      const wchar_t typed = static_cast<wchar_t>(wparam);
      // Returning 0 drops the character; the box never sees it.
      if (bytes_kept(edit) + cp936_bytes(std::wstring_view(&typed, 1)) > limit) return 0;
      break;
    }
    case WM_PASTE: {
      std::wstring text = clipboard_text(edit);
      // A single-line box takes a pasted text up to its first line break.
      text.resize(std::min(text.size(), text.find_first_of(L"\r\n")));
      const std::size_t kept = bytes_kept(edit);
      if (kept + cp936_bytes(text) <= limit) break;
      // The guard stops the subtraction from wrapping when the box already holds more than the
      // limit; the part is then empty. EM_REPLACESEL with TRUE lets undo take back the trimmed
      // paste.
      const std::wstring part = fitting_part(text, limit > kept ? limit - kept : 0);
      ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(part.c_str()));
      return 0;
    }
    // WM_NCDESTROY is the last message a window gets, so the subclass is removed here and the
    // message still goes on to DefSubclassProc.
    case WM_NCDESTROY: ::RemoveWindowSubclass(edit, byte_limited_proc, kByteLimitSubclass); break;
  }
  return ::DefSubclassProc(edit, message, wparam, lparam);
}

// Puts one value on the open clipboard, `bytes` bytes that `fill` writes; true when the
// clipboard took it.
template <class Fill>
bool put_on_open_clipboard(UINT format, std::size_t bytes, Fill fill) {
  // Clipboard data must be movable global memory.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  bool put = false;
  if (void* target = ::GlobalLock(memory)) {
    fill(target);
    ::GlobalUnlock(memory);
    put = ::SetClipboardData(format, memory) != nullptr;
  }
  if (!put) ::GlobalFree(memory);  // the clipboard owns it only once it took it
  return put;
}

}  // namespace

bool put_text_on_clipboard(HWND owner, std::wstring_view text, LCID locale) {
  if (!::OpenClipboard(owner)) return false;
  bool copied = false;
  if (::EmptyClipboard()) {
    copied = put_on_open_clipboard(
        CF_UNICODETEXT, (text.size() + 1) * sizeof(wchar_t), [&](void* target) {
          auto* chars = static_cast<wchar_t*>(target);
          text.copy(chars, text.size());
          chars[text.size()] = L'\0';
        });
    // The locale is added only when the text was placed and a nonzero locale was given; whether
    // this second call succeeds does not change the result.
    if (copied && locale != 0) {
      put_on_open_clipboard(CF_LOCALE, sizeof locale,
                            [&](void* target) { std::memcpy(target, &locale, sizeof locale); });
    }
  }
  ::CloseClipboard();
  return copied;
}

// The byte count is the subclass's reference data. Calling this again on the same box with the
// same proc and id replaces the limit rather than stacking a second subclass.
void limit_to_cp936_bytes(HWND edit, std::size_t bytes) {
  ::SetWindowSubclass(edit, byte_limited_proc, kByteLimitSubclass, bytes);
}

HWND find_control(HWND root, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  ::EnumChildWindows(
      root,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (::GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace shell::ui
