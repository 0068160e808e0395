/*
 * Implements the program's own window classes and the drawing they share. Labels, frames and the
 * busy indicator keep their creation data in GWLP_USERDATA through window_data, which deletes it
 * at WM_NCDESTROY; picture buttons instead live in a static list that WM_DRAWITEM searches by
 * window. Transparent faces are painted through a memory bitmap, starting from
 * paint_parent_background, which sends kPaintBackground to the parent with a shifted origin so the
 * parent fills in what lies beneath. The page containers and frames forward commands,
 * notifications and colour requests to the root window. register_classes must run before any of
 * the custom classes is created.
 */
#include "ui/controls_win.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "ui/control_ids.h"
#include "ui/ui_win.h"

namespace shell::controls {
namespace {

// Copies the font's LOGFONT and changes only the underline flag, so the new font keeps the face
// and size; the caller owns the returned handle.
HFONT underlined(HFONT font) {
  LOGFONTW lf{};
  ::GetObjectW(font, sizeof lf, &lf);
  lf.lfUnderline = TRUE;
  return ::CreateFontIndirectW(&lf);
}

// Created on first use and kept for the life of the process, shared by every link label.
HFONT link_font() {
  static const HFONT f = underlined(ui::font());
  return f;
}

HFONT small_link_font() {
  static const HFONT f = underlined(ui::small_font());
  return f;
}

// Events of child controls, and the colours of the standard ones, are all handled by
// MainWindow; containers pass them up.
bool forward_to_root(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      // GA_ROOT skips any depth of nested pages and frames, so MainWindow gets the control's own
      // wparam and lparam unchanged, and its reply becomes this window's result.
      result = ::SendMessageW(::GetAncestor(window, GA_ROOT), message, wparam, lparam);
      return true;
    default:
      return false;
  }
}

// Paints a window's own face through a memory bitmap, so transparent controls never
// flicker while their text changes.
template <typename Paint>
void paint_buffered(HWND window, Paint&& paint) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  RECT client;
  ::GetClientRect(window, &client);
  HDC memory = ::CreateCompatibleDC(dc);
  // The bitmap covers the client area from its origin, so the lambda draws in client coordinates
  // and one blit puts the whole face on screen.
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  paint(memory, client);
  ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::EndPaint(window, &ps);
}

// A picture made into a bitmap once, when its control is created, and drawn from it at
// every paint.
struct Picture32 {
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;

  // An image with zero width or height gets no bitmap, and draw_picture32 then draws nothing for
  // it.
  explicit Picture32(const art::Image& image)
      : bitmap(image.width > 0 && image.height > 0 ? make_bitmap(image) : nullptr),
        width(image.width),
        height(image.height) {}
  ~Picture32() {
    if (bitmap) ::DeleteObject(bitmap);
  }
  // Copying is deleted because the destructor deletes the bitmap, which a copy would then delete a
  // second time.
  Picture32(const Picture32&) = delete;
  Picture32& operator=(const Picture32&) = delete;
};

void draw_picture32(HDC dc, const Picture32& picture, int x, int y) {
  if (!picture.bitmap) return;
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memory, picture.bitmap);
  // AC_SRC_ALPHA makes AlphaBlend use each pixel's own alpha, which it treats as premultiplied;
  // the constant alpha of 255 leaves that unscaled.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(dc, x, y, picture.width, picture.height, memory, 0, 0, picture.width,
               picture.height, blend);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

// The data a control is created with (CreateWindowEx's last argument) is kept with the
// window and deleted with it. Returns it for the message being handled; nullptr once the
// window is gone.
template <typename Data>
Data* window_data(HWND window, UINT message, LPARAM lparam) {
  // WM_NCCREATE is the first message to carry the creation parameter, so it is stored here; any
  // message handled before it sees nullptr.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* data = reinterpret_cast<Data*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // The pointer is deleted as Data, so whatever was passed at creation must be of this type;
  // zeroing the slot means later reads get nullptr.
  if (message == WM_NCDESTROY) {
    delete data;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return nullptr;
  }
  return data;
}

// ---- Labels ----

struct LabelData {
  LabelLook look;
};

// Reads the data from outside the window procedure; gives nullptr when nothing was stored or the
// slot was already cleared.
LabelData* label_data(HWND window) {
  return reinterpret_cast<LabelData*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Control id in the low word and code in the high word, the layout standard controls use, so
// MainWindow can tell which label sent it.
void notify_root(HWND control, int code) {
  ::SendMessageW(::GetAncestor(control, GA_ROOT), WM_COMMAND,
                 MAKEWPARAM(::GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

LRESULT CALLBACK label_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* data = window_data<LabelData>(window, message, lparam);
  switch (message) {
    // WM_PAINT draws the whole background itself, so erasing is skipped to avoid a flash.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      // A see-through label validates its area without drawing, so whatever its parent painted
      // there remains visible.
      if (data && data->look.see_through) {
        ::ValidateRect(window, nullptr);
        return 0;
      }
      paint_buffered(window, [&](HDC dc, RECT client) {
        paint_parent_background(window, dc);
        int length = ::GetWindowTextLengthW(window);
        // Empty text or missing data leaves only the parent's background.
        if (length <= 0 || !data) return;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        // GetWindowTextW returns the count copied without the terminator, so the string is trimmed
        // to the real text.
        text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
        // The link look takes precedence over bold.
        HFONT f = data->look.link ? link_font() : data->look.bold ? ui::bold_font() : ui::font();
        HGDIOBJ old = ::SelectObject(dc, f);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, data->look.colour);
        UINT format = DT_NOPREFIX | (data->look.centred ? DT_CENTER : DT_LEFT);
        TEXTMETRICW metrics;
        ::GetTextMetricsW(dc, &metrics);
        // A client height under two text lines counts as one line: with 14-pixel text, a 20-pixel
        // label (20 < 28) is single-line, a 30-pixel one wraps.
        if (client.bottom < 2 * metrics.tmHeight) {
          // A one-line label: centred on its height, and in a smaller font when the
          // window's font (which differs between systems) would not fit its width.
          format |= DT_SINGLELINE | DT_VCENTER;
          RECT needed = client;
          ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                      format | DT_CALCRECT);
          // DT_CALCRECT only measures; the smaller font replaces the first, and `old` still holds
          // the font from before both selections, so it is restored correctly.
          if (needed.right > client.right)
            ::SelectObject(dc, data->look.link ? small_link_font() : ui::small_font());
        } else {
          format |= DT_WORDBREAK;
        }
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
        ::SelectObject(dc, old);
      });
      return 0;
    case WM_SETTEXT: {
      LRESULT result = ::DefWindowProcW(window, message, wparam, lparam);
      ::InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    // Only link labels set the hand cursor; others fall through to DefWindowProcW and the class's
    // arrow.
    case WM_SETCURSOR:
      if (data && data->look.link) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    // The press is reported for every label; the capture lets the release arrive here even if the
    // pointer has left the label.
    case WM_LBUTTONDOWN:
      if (data && data->look.acts_on_release) ::SetCapture(window);
      notify_root(window, kLabelPressed);
      return 0;
    case WM_LBUTTONUP:
      // The GetCapture check ignores a release whose press did not start on this label.
      if (data && data->look.acts_on_release && ::GetCapture() == window) {
        ::ReleaseCapture();
        // Coordinates go through short because a captured release can lie left of or above the
        // label: 5 pixels left gives 0xFFFB, which becomes -5 and fails PtInRect.
        POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        RECT client;
        ::GetClientRect(window, &client);
        if (::PtInRect(&client, at)) notify_root(window, kLabelReleased);
      }
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// ---- Pages and frames ----

struct FrameData {
  FrameLook look;
};

// Serves both the container and each page, so both fill with the page colour and pass child events
// up to the root.
LRESULT CALLBACK pages_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (forward_to_root(window, message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      ::GetClientRect(window, &client);
      ::FillRect(reinterpret_cast<HDC>(wparam), &client, page_brush());
      return 1;
    }
    // paint_parent_background has already shifted the origin, so filling this window's client
    // rectangle covers exactly the asking child's area.
    case kPaintBackground: {
      RECT client;
      ::GetClientRect(window, &client);
      ::FillRect(reinterpret_cast<HDC>(wparam), &client, page_brush());
      return 0;
    }
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// kNone draws nothing; kRule fills the whole client area, so a rule is as thick as the frame is
// tall; kBorder outlines it one pixel wide.
void draw_frame(HWND window, HDC dc, FrameLook look) {
  RECT client;
  ::GetClientRect(window, &client);
  if (look == FrameLook::kRule) {
    HBRUSH line = ::CreateSolidBrush(RGB(0xC8, 0xD3, 0xE0));
    ::FillRect(dc, &client, line);
    ::DeleteObject(line);
  } else if (look == FrameLook::kBorder) {
    HBRUSH line = ::CreateSolidBrush(RGB(0xD5, 0xDE, 0xEA));
    ::FrameRect(dc, &client, line);
    ::DeleteObject(line);
  }
}

LRESULT CALLBACK frame_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // window_data runs before forwarding so the FrameData is stored and freed whatever the message.
  auto* data = window_data<FrameData>(window, message, lparam);
  LRESULT result = 0;
  if (forward_to_root(window, message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint_buffered(window, [&](HDC dc, RECT) {
        paint_parent_background(window, dc);
        if (data) draw_frame(window, dc, data->look);
      });
      return 0;
    // A frame has no fill of its own, so a child asking for its background gets what lies under
    // the frame, from the frame's own parent.
    case kPaintBackground:
      paint_parent_background(window, reinterpret_cast<HDC>(wparam));
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// ---- Picture buttons ----

struct PictureButton {
  // Matched against DRAWITEMSTRUCT::hwndItem to find the button being drawn.
  HWND window;
  Picture picture;
  // Both states are rendered once at creation at the scaled size and reused at every draw.
  std::unique_ptr<Picture32> normal;
  std::unique_ptr<Picture32> pressed;
  std::wstring caption;
};

// Holds the data of every picture button created, for the life of the process.
std::vector<std::unique_ptr<PictureButton>>& picture_buttons() {
  static std::vector<std::unique_ptr<PictureButton>> buttons;
  return buttons;
}

// Height of the strip at the bottom of the four toolbar pictures where the caption is written;
// other pictures get 0.
int caption_height(Picture picture) {
  switch (picture) {
    case Picture::kOpen:
    case Picture::kDiskSearch:
    case Picture::kReport:
    case Picture::kTools:
      return ui::scaled(16);
    default:
      return 0;
  }
}

art::Image draw_picture(Picture picture, int width, int height, bool pressed) {
  int caption = caption_height(picture);
  switch (picture) {
    case Picture::kOpen:
      return art::tool_picture(art::ToolPicture::kOpen, width, height, caption, pressed);
    case Picture::kDiskSearch:
      return art::tool_picture(art::ToolPicture::kDiskSearch, width, height, caption, pressed);
    case Picture::kReport:
      return art::tool_picture(art::ToolPicture::kReport, width, height, caption, pressed);
    case Picture::kTools:
      return art::tool_picture(art::ToolPicture::kTools, width, height, caption, pressed);
    case Picture::kSearch:
      return art::search_button_picture(width, height, pressed);
    case Picture::kAbout:
      return art::about_picture(width, height);
    case Picture::kRename:
      return art::rename_picture(width, height, pressed);
  }
  // An unlisted value yields an empty image, which Picture32 turns into no bitmap.
  return {};
}

// ---- Busy indicator ----

constexpr UINT_PTR kBusyTimer = 1;

struct BusyData {
  std::vector<std::unique_ptr<Picture32>> frames;
  // Index into frames; it wraps at art::kBusyFrames, the count the frames were built with, so it
  // stays in range.
  int frame = 0;
  // Whether the timer runs, so set_busy ignores a repeat of the same state.
  bool on = false;
};

LRESULT CALLBACK busy_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* data = window_data<BusyData>(window, message, lparam);
  switch (message) {
    case WM_TIMER:
      if (data && wparam == kBusyTimer) {
        // The last frame wraps back to 0.
        data->frame = (data->frame + 1) % art::kBusyFrames;
        ::InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint_buffered(window, [&](HDC dc, RECT) {
        paint_parent_background(window, dc);
        // At rest the first frame stands still.
        if (data && !data->frames.empty()) draw_picture32(dc, *data->frames[data->frame], 0, 0);
      });
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// Only procedure, instance, cursor and name are set; with no class background brush, each
// procedure paints its own background.
void register_class(const wchar_t* name, WNDPROC proc, HCURSOR cursor) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = cursor;
  wc.lpszClassName = name;
  ::RegisterClassExW(&wc);
}

}  // namespace

// art::kPageColour is read as 0xRRGGBB while COLORREF stores 0x00BBGGRR, so each byte is taken out
// and passed to RGB: 0x102030 becomes RGB(0x10, 0x20, 0x30).
COLORREF page_colour() {
  return RGB((art::kPageColour >> 16) & 0xFF, (art::kPageColour >> 8) & 0xFF,
             art::kPageColour & 0xFF);
}

HBRUSH page_brush() {
  static const HBRUSH brush = ::CreateSolidBrush(page_colour());
  return brush;
}

// Both the container and its pages use pages_proc, so a page paints and forwards the way the
// container does.
void register_classes() {
  HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  register_class(kLabelClass, label_proc, arrow);
  register_class(kPagesClass, pages_proc, arrow);
  register_class(kPageClass, pages_proc, arrow);
  register_class(kFrameClass, frame_proc, arrow);
  register_class(kBusyClass, busy_proc, arrow);
}

// The viewport origin is moved by the child's position in the parent, so the parent drawing in its
// own coordinates lands under the child: a child at (40, 12) sees the parent's (40, 12) at its (0,
// 0). The old origin is restored for the child's own drawing.
void paint_parent_background(HWND child, HDC dc) {
  HWND parent = ::GetParent(child);
  // A window with no parent gets nothing painted.
  if (!parent) return;
  POINT origin{0, 0};
  ::MapWindowPoints(child, parent, &origin, 1);
  POINT old;
  ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  ::SendMessageW(parent, kPaintBackground, reinterpret_cast<WPARAM>(dc), 0);
  ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

HWND create_label(HWND parent, int id, std::string_view text, int x, int y, int width,
                  int height, const LabelLook& look) {
  // Position and size are scaled here; the LabelData goes in as the creation parameter, and
  // window_data frees it at WM_NCDESTROY.
  HWND label = ::CreateWindowExW(
      look.see_through ? WS_EX_TRANSPARENT : 0, kLabelClass, platform::cp936_to_wide(text).c_str(),
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, ui::scaled(x), ui::scaled(y), ui::scaled(width),
      ui::scaled(height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      ::GetModuleHandleW(nullptr), new LabelData{look});
  return label;
}

void set_label_colour(HWND label, COLORREF colour) {
  if (LabelData* data = label_data(label)) {
    data->look.colour = colour;
    ::InvalidateRect(label, nullptr, FALSE);
  }
}

HWND create_pages(HWND parent, int id, int x, int y, int width, int height, int page_count) {
  HWND pages = ui::create_child(parent, kPagesClass, "", WS_VISIBLE | WS_CLIPCHILDREN, id, x, y,
                                width, height, WS_EX_CONTROLPARENT);
  RECT client;
  ::GetClientRect(pages, &client);
  // Pages fill the container's client area and are created without WS_VISIBLE, so none shows until
  // show_page.
  for (int n = 0; n < page_count; ++n) {
    ::CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                      client.right, client.bottom, pages,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::kPage0 + n)),
                      ::GetModuleHandleW(nullptr), nullptr);
  }
  return pages;
}

HWND page(HWND pages, int n) { return ::GetDlgItem(pages, id::kPage0 + n); }

// The requested page is shown before the others are hidden; an n with no page leaves the current
// page showing.
void show_page(HWND pages, int n) {
  HWND shown = page(pages, n);
  if (!shown) return;
  ::ShowWindow(shown, SW_SHOW);
  for (HWND child = ::GetWindow(pages, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (child != shown) ::ShowWindow(child, SW_HIDE);
}

// IsWindowVisible also requires the container and its ancestors to be visible, so while MainWindow
// is hidden this returns -1.
int current_page(HWND pages) {
  for (HWND child = ::GetWindow(pages, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::IsWindowVisible(child)) return ::GetDlgCtrlID(child) - id::kPage0;
  return -1;
}

HWND create_frame(HWND parent, int id, int x, int y, int width, int height, FrameLook look) {
  return ::CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           ui::scaled(x), ui::scaled(y), ui::scaled(width), ui::scaled(height),
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleW(nullptr), new FrameData{look});
}

HWND create_picture_button(HWND parent, int id, Picture picture, std::string_view caption, int x,
                           int y, int width, int height) {
  HWND button = ui::create_child(parent, L"BUTTON", caption,
                                 WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, id, x, y, width, height);
  auto data = std::make_unique<PictureButton>();
  data->window = button;
  data->picture = picture;
  // Both states are drawn at ui::scaled(width) by ui::scaled(height).
  data->normal = std::make_unique<Picture32>(
      draw_picture(picture, ui::scaled(width), ui::scaled(height), false));
  data->pressed = std::make_unique<Picture32>(
      draw_picture(picture, ui::scaled(width), ui::scaled(height), true));
  data->caption = platform::cp936_to_wide(caption);
  picture_buttons().push_back(std::move(data));
  return button;
}

// Returns false for any item that is not one of these buttons, so the caller can handle other
// owner-drawn controls.
bool draw_picture_button(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON) return false;
  PictureButton* button = nullptr;
  for (auto& b : picture_buttons())
    if (b->window == item.hwndItem) button = b.get();
  if (!button) return false;

  RECT r = item.rcItem;
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  HDC memory = ::CreateCompatibleDC(item.hDC);
  HBITMAP bitmap = ::CreateCompatibleBitmap(item.hDC, width, height);
  HGDIOBJ old_bitmap = ::SelectObject(memory, bitmap);
  // The background goes first so the picture's alpha edges blend with what lies under the button.
  paint_parent_background(item.hwndItem, memory);

  bool pressed = (item.itemState & ODS_SELECTED) != 0;
  bool disabled = (item.itemState & ODS_DISABLED) != 0;
  draw_picture32(memory, pressed ? *button->pressed : *button->normal, 0, 0);

  // kAbout never draws its caption, which stays only as the window's text.
  if (!button->caption.empty() && button->picture != Picture::kAbout) {
    HGDIOBJ old_font = ::SelectObject(memory, ui::font());
    ::SetBkMode(memory, TRANSPARENT);
    RECT text = {0, 0, width, height};
    UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_CENTER;
    if (button->picture == Picture::kSearch) {
      // The caption starts one button-height from the left: a 100×24 button writes it in x
      // 24..100.
      text.left = height;  // beside the magnifier, on the light button
      format |= DT_VCENTER;
      ::SetTextColor(memory, RGB(0x1A, 0x4F, 0x8A));
    } else {
      // The caption sits in the bottom strip: a 64-pixel button with a 16-pixel strip writes it in
      // y 48..64, centred there.
      text.top = height - caption_height(button->picture);
      format |= DT_VCENTER;
      ::SetTextColor(memory, RGB(255, 255, 255));
    }
    // Pressed text moves one pixel right and down, along with the pressed picture.
    if (pressed) ::OffsetRect(&text, 1, 1);
    if (disabled) ::SetTextColor(memory, RGB(0xA0, 0xAA, 0xB8));
    ::DrawTextW(memory, button->caption.c_str(), -1, &text, format);
    ::SelectObject(memory, old_font);
  }
  // The parent's background is painted again into a second bitmap and blended over the finished
  // face at 140/255, so about 55% of each pixel is background.
  if (disabled) {
    // A disabled picture fades into what lies under it.
    HDC faded = ::CreateCompatibleDC(item.hDC);
    HBITMAP under = ::CreateCompatibleBitmap(item.hDC, width, height);
    HGDIOBJ old_under = ::SelectObject(faded, under);
    paint_parent_background(item.hwndItem, faded);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 140, 0};
    ::AlphaBlend(memory, 0, 0, width, height, faded, 0, 0, width, height, blend);
    ::SelectObject(faded, old_under);
    ::DeleteObject(under);
    ::DeleteDC(faded);
  }
  ::BitBlt(item.hDC, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return true;
}

HWND create_busy_indicator(HWND parent, int id, int x, int y, int width, int height) {
  auto* data = new BusyData;
  // Frames are square, sized by the smaller side: a 24×32 indicator gets 24-pixel frames before
  // scaling.
  const int size = ui::scaled(width < height ? width : height);
  for (int i = 0; i < art::kBusyFrames; ++i)
    data->frames.push_back(std::make_unique<Picture32>(art::busy_frame(i, size)));
  return ::CreateWindowExW(0, kBusyClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           ui::scaled(x), ui::scaled(y), ui::scaled(width), ui::scaled(height),
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleW(nullptr), data);
}

void set_busy(HWND indicator, bool on) {
  auto* data = reinterpret_cast<BusyData*>(::GetWindowLongPtrW(indicator, GWLP_USERDATA));
  // Missing data or an unchanged state returns without touching the timer.
  if (!data || data->on == on) return;
  data->on = on;
  // The timer steps one frame every 80 ms; switching off resets to frame 0 and repaints, so the
  // indicator rests on the first frame.
  if (on) {
    ::SetTimer(indicator, kBusyTimer, 80, nullptr);
  } else {
    ::KillTimer(indicator, kBusyTimer);
    data->frame = 0;
    ::InvalidateRect(indicator, nullptr, FALSE);
  }
}

HBITMAP make_bitmap(const art::Image& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  // Rows from the top means image.pixels row 0 is the top row; the 32-bit values are copied as
  // they are, so the copy expects at most width × height entries in the DIB's byte order.
  info.bmiHeader.biHeight = -image.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits)
    memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(image.pixels[0]));
  return bitmap;
}

HICON make_icon(const art::Image& image) {
  HBITMAP colour = make_bitmap(image);
  // An all-zero mask: the colour bitmap's alpha decides what shows.
  std::vector<BYTE> zeros(static_cast<std::size_t>((image.width + 15) / 16 * 2) * image.height);
  HBITMAP mask = ::CreateBitmap(image.width, image.height, 1, 1, zeros.data());
  // TRUE makes an icon, so the hotspot fields are ignored; CreateIconIndirect copies both bitmaps,
  // which is why they are deleted right after.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(mask);
  ::DeleteObject(colour);
  return icon;
}

}  // namespace shell::controls
