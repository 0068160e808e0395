#include "ui/text_box_win.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_win.h"

namespace shell {
namespace {

constexpr wchar_t kClassName[] = L"MorvaleBT.TextBox";
constexpr int kTabColumns = 8;
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragTickMs = 50;
constexpr int kMargin = 2;  // design pixels between the border and the text, left and right

using Index = std::size_t;

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c < 0xDC00; }
bool is_low_surrogate(wchar_t c) { return c >= 0xDC00 && c < 0xE000; }

// Ideographs, kana, hangul and full-width forms: a line may wrap before and after each.
bool is_wide(wchar_t c) {
  return (c >= 0x2E80 && c < 0xD800) || (c >= 0xF900 && c < 0xFB00) ||
         (c >= 0xFE30 && c < 0xFE50) || (c >= 0xFF00 && c < 0xFFF0);
}

// What a double-click takes together: a run of characters of one kind.
enum class CharKind { kWord, kSpace, kWide, kOther };
CharKind kind_of(wchar_t c) {
  if (c == L' ' || c == L'\t') return CharKind::kSpace;
  if (is_wide(c)) return CharKind::kWide;
  if (::IsCharAlphaNumericW(c) || c == L'_' || is_high_surrogate(c) || is_low_surrogate(c))
    return CharKind::kWord;
  return CharKind::kOther;
}

class TextBox {
 public:
  TextBox(HWND window, DWORD style)
      : window_(window),
        multiline_((style & ES_MULTILINE) != 0),
        wraps_(multiline_ && (style & ES_AUTOHSCROLL) == 0),
        vertical_bar_((style & WS_VSCROLL) != 0),
        widths_(0x10000, -1) {
    starts_.push_back(0);
    rows_.push_back(1);
    first_rows_ = {0, 1};
    measure_dc_ = ::CreateCompatibleDC(nullptr);
  }
  ~TextBox() { ::DeleteDC(measure_dc_); }
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  const std::wstring& text() const { return text_; }

  void set_text(std::wstring text) { set_text(std::move(text), nullptr); }

  // A text's lines and which of them fit in one row, found ahead of set_text (for a text of
  // megabytes, a part at a time, with messages dispatched between the parts): set_text then
  // only wraps the lines that do not fit, if the box's font and width are still those the
  // layout was found with.
  struct Prepared {
    std::vector<Index> starts;
    std::vector<std::uint32_t> rows;  // 1, or 0 for a line to wrap
    Index lines_done = 0;             // lines whose rows are known
    int wrap_width = 0;
    std::uint64_t fonts_set = 0;
  };
  bool prepares() const { return multiline_ && wraps_; }
  void begin_prepare(Prepared& prepared) const {
    prepared.wrap_width = wrap_width_;
    prepared.fonts_set = fonts_set_;
  }
  // The rows of the prepared lines from lines_done on, as far as the line holding `until`.
  void prepare_rows(const std::wstring& text, Prepared& prepared, Index until) {
    if (prepared.wrap_width != wrap_width_ || prepared.fonts_set != fonts_set_) return;
    const std::wstring_view all(text);
    Index& line = prepared.lines_done;
    for (; line < prepared.starts.size() && prepared.starts[line] <= until; ++line) {
      const Index begin = prepared.starts[line];
      const Index end = line_end_in(all, prepared.starts, line);
      prepared.rows.push_back(fits(all.substr(begin, end - begin)) ? 1 : 0);
    }
  }

  void set_text(std::wstring text, Prepared* prepared) {
    text_ = std::move(text);
    if (prepared && multiline_ && prepared->starts.size() > 0) {
      starts_ = std::move(prepared->starts);
    } else {
      starts_.assign(1, 0);
      if (multiline_) {
        starts_.reserve(static_cast<Index>(std::count(text_.begin(), text_.end(), L'\n')) + 1);
        for (auto at = text_.begin(); (at = std::find(at, text_.end(), L'\n')) != text_.end();)
          starts_.push_back(static_cast<Index>(++at - text_.begin()));
      }
    }
    anchor_ = caret_ = 0;
    after_wrap_ = false;
    top_ = 0;
    scroll_x_ = 0;
    undo_ = {};
    const bool rows_known = prepared && prepares() && prepared->wrap_width == wrap_width_ &&
                            prepared->fonts_set == fonts_set_;
    rewrap_all(rows_known ? &prepared->rows : nullptr);
    show_caret();
  }

  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  // A change of the text, remembered so that one undo takes it back.
  struct Undo {
    bool valid = false;
    Index at = 0;
    std::wstring removed;
    Index inserted = 0;
    bool typing = false;  // typed characters that the next one may join
  };

  // Lines: the text between two line breaks ("\r\n", or "\n" alone), whose starts are kept;
  // a one-line box has one line, whatever its text holds.
  Index line_count() const { return starts_.size(); }
  Index line_of(Index at) const {
    return static_cast<Index>(std::upper_bound(starts_.begin(), starts_.end(), at) -
                              starts_.begin()) -
           1;
  }
  Index line_end(Index line) const { return line_end_in(text_, starts_, line); }
  static Index line_end_in(std::wstring_view text, const std::vector<Index>& starts, Index line) {
    if (line + 1 >= starts.size()) return text.size();
    Index end = starts[line + 1] - 1;  // at its '\n'
    if (end > starts[line] && text[end - 1] == L'\r') --end;
    return end;
  }

  // Rows: a line wrapped to the box's width; rows are counted through the whole text.
  Index row_count() const { return first_rows_.back(); }
  Index line_of_row(Index row) const {
    return static_cast<Index>(std::upper_bound(first_rows_.begin(), first_rows_.end(), row) -
                              first_rows_.begin()) -
           1;
  }
  int visible_rows() const { return std::max(1, text_height() / line_height_); }
  int text_height() const {
    RECT client{};
    ::GetClientRect(window_, &client);
    return client.bottom - client.top;
  }

  int char_width(wchar_t c) {
    int& width = widths_[c];
    if (width < 0) {
      const UINT first = c & ~0xFFu;
      std::vector<INT> block(256, 0);
      if (!::GetCharWidth32W(measure_dc_, first, first + 255, block.data()))
        std::fill(block.begin(), block.end(), average_width_);
      for (UINT i = 0; i < 256; ++i) widths_[first + i] = block[i];
    }
    return width;
  }
  // How far the character at `at` moves the pen that stands at `x` in its row.
  int advance(Index at, int x) {
    const wchar_t c = text_[at];
    if (c == L'\t') {
      const int stop = std::max(1, average_width_ * kTabColumns);
      return (x / stop + 1) * stop - x;
    }
    if (is_low_surrogate(c)) return 0;
    if (is_high_surrogate(c) && at + 1 < text_.size() && is_low_surrogate(text_[at + 1])) {
      SIZE size{};
      ::GetTextExtentPoint32W(measure_dc_, &text_[at], 2, &size);
      return size.cx;
    }
    return char_width(c);
  }
  // Where the pen stands, from the row's start, at every kMarkStep-th character of the long
  // row last measured, as far as it was measured: in a line of megabytes that does not
  // wrap, a place is found from the mark before it, and the line is measured once for each
  // change of the text, not for every paint or move of the caret.
  static constexpr Index kMarkStep = 4096;
  void mark_row(Index begin) {
    if (marks_begin_ == begin && marks_version_ == version_) return;
    marks_.assign(1, 0);
    marks_begin_ = begin;
    marks_version_ = version_;
  }
  void extend_marks() {
    const Index from = marks_begin_ + (marks_.size() - 1) * kMarkStep;
    int x = marks_.back();
    for (Index i = from; i < from + kMarkStep; ++i) x += advance(i, x);
    marks_.push_back(x);
  }
  // The first character of the row [begin, end) that reaches past `target`, a pen's place
  // from the row's start, or `end`; `x` is where the pen stands before it.
  Index reach(Index begin, Index end, int target, int& x) {
    Index at = begin;
    x = 0;
    if (end - begin >= kMarkStep) {
      mark_row(begin);
      while (marks_.back() <= target && marks_begin_ + marks_.size() * kMarkStep <= end)
        extend_marks();
      const auto past = std::upper_bound(marks_.begin(), marks_.end(), target) - marks_.begin();
      if (past > 1) {
        at = begin + static_cast<Index>(past - 1) * kMarkStep;
        x = marks_[static_cast<Index>(past - 1)];
      }
    }
    for (; at < end; ++at) {
      const int width = advance(at, x);
      if (x + width > target) break;
      x += width;
    }
    return at;
  }
  int measure(Index begin, Index end) {
    Index at = begin;
    int x = 0;
    if (end - begin >= kMarkStep) {
      mark_row(begin);
      const Index mark = (end - begin) / kMarkStep;
      while (marks_.size() <= mark) extend_marks();
      at = begin + mark * kMarkStep;
      x = marks_[mark];
    }
    for (; at < end; ++at) x += advance(at, x);
    return x;
  }

  // Whether [begin, end), a line without tabs or surrogates, fits in one row: most lines
  // of a report do, and this is all their wrapping costs.
  bool fits(std::wstring_view line) {
    if (line.size() > static_cast<Index>(wrap_width_)) return false;  // the long way, then
    int x = 0;
    for (const wchar_t c : line) {
      if (c == L'\t' || is_high_surrogate(c) || is_low_surrogate(c)) return false;
      x += char_width(c);
      if (x > wrap_width_) return false;
    }
    return true;
  }

  // The starts of the rows of [begin, end), one line: characters go on while they fit; a
  // row that overflows is cut after its last space or before or after a wide character,
  // or, with neither, before the character that overflows. Spaces may hang past the edge.
  void wrap(Index begin, Index end, std::vector<Index>& rows) {
    rows.assign(1, begin);
    if (!wraps_ || fits(std::wstring_view(text_).substr(begin, end - begin))) return;
    Index row = begin;
    Index cut_at = begin;  // the last place the row may be cut, `row` for none
    int x = 0;
    for (Index i = begin; i < end; ++i) {
      const wchar_t c = text_[i];
      if (is_wide(c)) cut_at = i;
      int width = advance(i, x);
      if (x + width > wrap_width_ && i > row && c != L' ' && !is_low_surrogate(c)) {
        row = cut_at > row ? cut_at : i;
        rows.push_back(row);
        cut_at = row;
        x = measure(row, i);
        width = advance(i, x);
        if (x + width > wrap_width_ && i > row) {  // what was cut off still does not fit
          row = cut_at = i;
          rows.push_back(row);
          x = 0;
          width = advance(i, x);
        }
      }
      x += width;
      if (c == L' ' || c == L'\t' || is_wide(c)) cut_at = i + 1;
    }
  }
  const std::vector<Index>& rows_of(Index line) {
    if (line != wrapped_line_ || version_ != wrapped_version_) {
      wrap(starts_[line], line_end(line), wrapped_);
      wrapped_line_ = line;
      wrapped_version_ = version_;
    }
    return wrapped_;
  }
  // The characters of a row, its line break left out.
  std::pair<Index, Index> row_range(Index row) {
    const Index line = line_of_row(row);
    const std::vector<Index>& rows = rows_of(line);
    const Index k = std::min(row - first_rows_[line], rows.size() - 1);
    return {rows[k], k + 1 < rows.size() ? rows[k + 1] : line_end(line)};
  }
  bool row_wraps(Index row) {
    const Index line = line_of_row(row);
    return row + 1 < first_rows_[line + 1];
  }
  // The row that shows the place `at`; at the cut of a wrapped line, the row it ends when
  // `after_wrap`, else the row it starts.
  Index row_of(Index at, bool after_wrap) {
    const Index line = line_of(at);
    const std::vector<Index>& rows = rows_of(line);
    Index k = static_cast<Index>(std::upper_bound(rows.begin(), rows.end(), at) - rows.begin()) - 1;
    if (after_wrap && k > 0 && rows[k] == at) --k;
    return first_rows_[line] + k;
  }

  void count_rows(Index first_line, Index last_line) {
    std::vector<Index> rows;
    for (Index line = first_line; line <= last_line; ++line) {
      wrap(starts_[line], line_end(line), rows);
      rows_[line] = static_cast<std::uint32_t>(rows.size());
    }
  }
  void sum_rows() {
    first_rows_.resize(rows_.size() + 1);
    first_rows_[0] = 0;
    for (Index line = 0; line < rows_.size(); ++line)
      first_rows_[line + 1] = first_rows_[line] + rows_[line];
  }
  // All lines wrapped again; `known` has a row count for each line, or 0 for one to wrap.
  void rewrap_all(const std::vector<std::uint32_t>* known = nullptr) {
    ++version_;
    if (known && known->size() == line_count()) {
      rows_ = *known;
      std::vector<Index> rows;
      for (Index line = 0; line < line_count(); ++line) {
        if (rows_[line] != 0) continue;
        wrap(starts_[line], line_end(line), rows);
        rows_[line] = static_cast<std::uint32_t>(rows.size());
      }
    } else {
      rows_.assign(line_count(), 1);
      count_rows(0, line_count() - 1);
    }
    sum_rows();
    top_ = std::min(top_, last_top());
    update_scroll_bar();
    ::InvalidateRect(window_, nullptr, FALSE);
  }

  // A place in the text that is not inside a line break or a surrogate pair.
  Index snap(Index at) const {
    at = std::min(at, text_.size());
    if (at > 0 && at < text_.size() && text_[at - 1] == L'\r' && text_[at] == L'\n') --at;
    if (at > 0 && at < text_.size() && is_low_surrogate(text_[at]) &&
        is_high_surrogate(text_[at - 1]))
      --at;
    return at;
  }
  Index next_place(Index at) const {
    if (at >= text_.size()) return at;
    if (text_[at] == L'\r' && at + 1 < text_.size() && text_[at + 1] == L'\n') return at + 2;
    if (is_high_surrogate(text_[at]) && at + 1 < text_.size() && is_low_surrogate(text_[at + 1]))
      return at + 2;
    return at + 1;
  }
  Index previous_place(Index at) const { return at == 0 ? 0 : snap(at - 1); }

  Index selection_start() const { return std::min(anchor_, caret_); }
  Index selection_end() const { return std::max(anchor_, caret_); }

  // Replaces [from, to) by `with`: the text, the line starts past the change, the rows of
  // the lines it touched. The caret goes after the new text.
  void replace(Index from, Index to, std::wstring_view with, bool typing) {
    if (from == to && with.empty()) return;
    if (typing && undo_.valid && undo_.typing && from == to && from == undo_.at + undo_.inserted) {
      undo_.inserted += with.size();
    } else {
      undo_ = {true, from, text_.substr(from, to - from), with.size(), typing};
    }
    const Index first_line = line_of(from);
    const Index old_last_line = line_of(to);
    text_.replace(from, to - from, with);

    const auto first = std::upper_bound(starts_.begin(), starts_.end(), from);
    const auto last = std::upper_bound(first, starts_.end(), to);
    for (auto it = last; it != starts_.end(); ++it) *it = *it - (to - from) + with.size();
    std::vector<Index> added;
    if (multiline_) {
      for (auto at = with.begin(); (at = std::find(at, with.end(), L'\n')) != with.end();)
        added.push_back(from + static_cast<Index>(++at - with.begin()));
    }
    const auto removed_lines = static_cast<Index>(last - first);
    const auto at = starts_.erase(first, last);
    starts_.insert(at, added.begin(), added.end());

    ++version_;
    const Index new_last_line = old_last_line - removed_lines + added.size();
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first_line + 1),
                rows_.begin() + static_cast<std::ptrdiff_t>(old_last_line + 1));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(first_line + 1),
                 new_last_line - first_line, 1);
    count_rows(first_line, new_last_line);
    sum_rows();

    anchor_ = caret_ = from + with.size();
    after_wrap_ = false;
    top_ = std::min(top_, last_top());
    update_scroll_bar();
    ::InvalidateRect(window_, nullptr, FALSE);
    scroll_to_caret();
  }
  void replace_selection(std::wstring_view with, bool typing = false) {
    if (!multiline_) with = with.substr(0, std::min(with.find(L'\r'), with.find(L'\n')));
    replace(selection_start(), selection_end(), with, typing);
  }
  void undo() {
    if (!undo_.valid) return;
    const Undo step = undo_;
    const std::wstring put_back = step.removed;
    replace(step.at, step.at + step.inserted, put_back, false);
    anchor_ = step.at;  // the text put back shows selected, as the system's box does
    ::InvalidateRect(window_, nullptr, FALSE);
  }

  // Scrolling: the top row, kept where the last row can still fill the box's bottom.
  Index last_top() const {
    const auto rows = static_cast<Index>(visible_rows());
    return row_count() > rows ? row_count() - rows : 0;
  }
  void scroll_to(Index top) {
    top = std::min(top, last_top());
    if (top == top_) return;
    top_ = top;
    update_scroll_bar();
    ::InvalidateRect(window_, nullptr, FALSE);
    show_caret();
  }
  void scroll_by(long long rows) {
    const long long top = static_cast<long long>(top_) + rows;
    scroll_to(top < 0 ? 0 : static_cast<Index>(top));
  }
  void scroll_to_caret() {
    // A box that does not wrap finds the caret's column as it paints next, not in the
    // handler that moved the caret: a caret at the end of a pasted line of megabytes costs
    // a pass over the line, which the paste should not add to its own.
    if (!wraps_) {
      sideways_due_ = true;
      ::InvalidateRect(window_, nullptr, FALSE);
    }
    const Index row = row_of(caret_, after_wrap_);
    const auto rows = static_cast<Index>(visible_rows());
    if (row < top_) {
      scroll_to(row);
    } else if (row >= top_ + rows) {
      scroll_to(row - rows + 1);
    } else {
      show_caret();
    }
  }
  // A box that does not wrap shows the caret's column: when the caret leaves the view, the
  // text moves by a quarter of the view more than it must, as the system's box does.
  void scroll_sideways_to_caret() {
    const Index row = row_of(caret_, after_wrap_);
    const int x = measure(row_range(row).first, caret_);
    const int view = wrap_width_;
    int scroll = scroll_x_;
    if (x < scroll) scroll = std::max(0, x - view / 4);
    if (x >= scroll + view) scroll = x - view + view / 4;
    if (scroll == scroll_x_) return;
    scroll_x_ = scroll;
    ::InvalidateRect(window_, nullptr, FALSE);
  }
  void update_scroll_bar() {
    if (!vertical_bar_) return;  // the system's call would add a bar the box has not
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = static_cast<int>(std::min<Index>(row_count() - 1, INT_MAX));
    info.nPage = static_cast<UINT>(visible_rows());
    info.nPos = static_cast<int>(std::min<Index>(top_, INT_MAX));
    ::SetScrollInfo(window_, SB_VERT, &info, TRUE);
  }
  void on_scroll(WORD request) {
    const long long page = std::max(1, visible_rows() - 1);
    switch (request) {
      case SB_LINEUP: scroll_by(-1); break;
      case SB_LINEDOWN: scroll_by(1); break;
      case SB_PAGEUP: scroll_by(-page); break;
      case SB_PAGEDOWN: scroll_by(page); break;
      case SB_TOP: scroll_to(0); break;
      case SB_BOTTOM: scroll_to(last_top()); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(window_, SB_VERT, &info);
        scroll_to(static_cast<Index>(std::max(0, info.nTrackPos)));
        break;
      }
    }
  }

  // The caret and the mouse.
  // Where the text's rows start in the box, left of its margin when it scrolled sideways.
  int left() const { return margin_ - scroll_x_; }
  POINT point_of(Index at, bool after_wrap) {
    const Index row = row_of(at, after_wrap);
    const auto [begin, end] = row_range(row);
    const int x = measure(begin, std::min(at, end));
    const long long y = (static_cast<long long>(row) - static_cast<long long>(top_)) * line_height_;
    return {left() + x, static_cast<int>(std::clamp<long long>(y, -line_height_ * 2LL, 32000))};
  }
  void show_caret() {
    if (sideways_due_ || ::GetFocus() != window_) return;
    const POINT at = point_of(caret_, after_wrap_);
    ::SetCaretPos(at.x, at.y);
  }
  // The place in `row` nearest to `x`; `after_wrap` tells whether it is the end of a row
  // that wraps.
  Index place_in_row(Index row, int x, bool& after_wrap) {
    const auto [begin, end] = row_range(row);
    // The characters that end left of `x` are passed over; the one under it or the next
    // is the place.
    int pen = 0;
    const Index reached = reach(begin, end, x - left(), pen);
    const Index under = snap(reached);
    if (under != reached) pen = measure(begin, under);
    pen += left();
    after_wrap = false;
    for (Index i = under; i < end; i = next_place(i)) {
      const int width = advance(i, pen - left());
      if (x < pen + width / 2) return i;
      pen += width;
    }
    after_wrap = row_wraps(row);
    return end;
  }
  Index place_at(POINT point, bool& after_wrap) {
    long long row = static_cast<long long>(top_) +
                    (point.y < 0 ? (point.y / line_height_) - 1 : point.y / line_height_);
    row = std::clamp<long long>(row, 0, static_cast<long long>(row_count()) - 1);
    return place_in_row(static_cast<Index>(row), point.x, after_wrap);
  }
  void move_caret(Index at, bool extend, bool after_wrap = false) {
    caret_ = snap(at);
    if (!extend) anchor_ = caret_;
    after_wrap_ = after_wrap;
    ::InvalidateRect(window_, nullptr, FALSE);
    scroll_to_caret();
  }
  void move_rows(long long rows, bool extend) {
    if (goal_x_ < 0) goal_x_ = point_of(caret_, after_wrap_).x;
    const long long row =
        std::clamp<long long>(static_cast<long long>(row_of(caret_, after_wrap_)) + rows, 0,
                              static_cast<long long>(row_count()) - 1);
    bool after_wrap = false;
    const Index at = place_in_row(static_cast<Index>(row), goal_x_, after_wrap);
    const int goal = goal_x_;
    move_caret(at, extend, after_wrap);
    goal_x_ = goal;
  }
  Index word_start(Index at) const {
    while (at > 0 && kind_of(text_[at - 1]) == CharKind::kSpace) --at;
    if (at == 0) return 0;
    const CharKind kind = kind_of(text_[at - 1]);
    if (text_[at - 1] == L'\n' || text_[at - 1] == L'\r') return previous_place(at);
    while (at > 0 && kind_of(text_[at - 1]) == kind && text_[at - 1] != L'\n') --at;
    return at;
  }
  Index word_end(Index at) const {
    const Index size = text_.size();
    if (at < size && (text_[at] == L'\r' || text_[at] == L'\n')) return next_place(at);
    if (at < size && kind_of(text_[at]) != CharKind::kSpace) {
      const CharKind kind = kind_of(text_[at]);
      while (at < size && kind_of(text_[at]) == kind) ++at;
    }
    while (at < size && kind_of(text_[at]) == CharKind::kSpace) ++at;
    return at;
  }
  void select_word(Index at) {
    Index begin = snap(at);
    Index end = begin;
    const Index line_stop = line_end(line_of(at));
    if (begin < line_stop) {
      const CharKind kind = kind_of(text_[begin]);
      const Index line_start = starts_[line_of(at)];
      while (begin > line_start && kind_of(text_[begin - 1]) == kind) --begin;
      while (end < line_stop && kind_of(text_[end]) == kind) ++end;
    }
    anchor_ = begin;
    move_caret(end, true);
  }

  // The clipboard.
  bool copy() {
    if (anchor_ == caret_) return false;
    const std::wstring_view part(text_.data() + selection_start(),
                                 selection_end() - selection_start());
    return ui::put_text_on_clipboard(window_, part);
  }
  void paste() {
    if (!::OpenClipboard(window_)) return;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
        // Taken straight from the clipboard's memory, which need not end in a zero.
        const std::wstring_view pasted(text, ::wcsnlen(text, ::GlobalSize(data) / sizeof(wchar_t)));
        // Fetching megabytes from the clipboard and taking them in are two long steps;
        // other programs' messages are answered between them.
        platform::answer_sent_messages();
        if (!pasted.empty()) replace_selection(pasted);
        ::GlobalUnlock(data);
      }
    }
    ::CloseClipboard();
  }
  void clear() { replace_selection({}); }

  void show_menu(POINT at) {
    enum : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };
    HMENU menu = ::CreatePopupMenu();
    const bool selected = anchor_ != caret_;
    const auto add = [&](UINT item, UiText text, bool enabled) {
      ::AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), item,
                    platform::cp936_to_wide(ui_text(text)).c_str());
    };
    add(kUndo, UiText::kMenuUndo, undo_.valid);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kCut, UiText::kMenuCut, selected);
    add(kCopy, UiText::kMenuCopy, selected);
    add(kPaste, UiText::kMenuPaste, ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
    add(kDelete, UiText::kMenuDelete, selected);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kSelectAll, UiText::kMenuSelectAll, !text_.empty());
    if (at.x == -1 && at.y == -1) {
      at = point_of(caret_, after_wrap_);
      ::ClientToScreen(window_, &at);
    }
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, window_, nullptr));
    ::DestroyMenu(menu);
    switch (chosen) {
      case kUndo: undo(); break;
      case kCut:
        if (copy()) clear();
        break;
      case kCopy: copy(); break;
      case kPaste: paste(); break;
      case kDelete: clear(); break;
      case kSelectAll:
        anchor_ = 0;
        move_caret(text_.size(), true);
        break;
    }
  }

  void on_key(WPARAM key) {
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool moved_by_rows = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    if (!moved_by_rows) goal_x_ = -1;
    const long long page = std::max(1, visible_rows() - 1);
    switch (key) {
      case VK_LEFT:
        if (anchor_ != caret_ && !shift) {
          move_caret(selection_start(), false);
        } else {
          move_caret(control ? word_start(caret_) : previous_place(caret_), shift);
        }
        break;
      case VK_RIGHT:
        if (anchor_ != caret_ && !shift) {
          move_caret(selection_end(), false);
        } else {
          move_caret(control ? word_end(caret_) : next_place(caret_), shift);
        }
        break;
      case VK_UP: move_rows(-1, shift); break;
      case VK_DOWN: move_rows(1, shift); break;
      case VK_PRIOR:
        scroll_by(-page);
        move_rows(-page, shift);
        break;
      case VK_NEXT:
        scroll_by(page);
        move_rows(page, shift);
        break;
      case VK_HOME:
        if (control) {
          move_caret(0, shift);
        } else {
          move_caret(row_range(row_of(caret_, after_wrap_)).first, shift);
        }
        break;
      case VK_END:
        if (control) {
          move_caret(text_.size(), shift);
        } else {
          const Index row = row_of(caret_, after_wrap_);
          move_caret(row_range(row).second, shift, row_wraps(row));
        }
        break;
      case VK_DELETE:
        if (shift && anchor_ != caret_) {
          if (copy()) clear();
        } else if (anchor_ != caret_) {
          clear();
        } else {
          replace(caret_, next_place(caret_), {}, false);
        }
        break;
      case VK_INSERT:
        if (control) copy();
        if (shift) paste();
        break;
      default:
        if (!control) break;
        switch (key) {
          case 'A':
            anchor_ = 0;
            move_caret(text_.size(), true);
            break;
          case 'C': copy(); break;
          case 'X':
            if (copy()) clear();
            break;
          case 'V': paste(); break;
          case 'Z': undo(); break;
        }
    }
  }
  void on_char(wchar_t c) {
    goal_x_ = -1;
    if (c == L'\b') {
      if (anchor_ != caret_) {
        clear();
      } else if (caret_ > 0) {
        replace(previous_place(caret_), caret_, {}, false);
      }
      return;
    }
    if (c == L'\r' || c == L'\n') {
      if (multiline_) replace_selection(L"\r\n", true);
      return;
    }
    if (c < L' ' && c != L'\t') return;  // Ctrl+letter: the keys above handle it
    replace_selection(std::wstring_view(&c, 1), true);
  }

  void paint() {
    if (sideways_due_) {
      sideways_due_ = false;
      scroll_sideways_to_caret();
      show_caret();
    }
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window_, &ps);
    RECT client{};
    ::GetClientRect(window_, &client);
    HGDIOBJ old_font = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(SYSTEM_FONT));
    const COLORREF back = ::GetSysColor(::IsWindowEnabled(window_) ? COLOR_WINDOW : COLOR_BTNFACE);
    const COLORREF fore = ::GetSysColor(COLOR_WINDOWTEXT);
    const bool focused = ::GetFocus() == window_;
    const Index sel_begin = selection_start();
    const Index sel_end = selection_end();
    std::vector<wchar_t> glyphs;
    std::vector<INT> dx;
    int y = 0;
    for (Index row = top_; row < row_count() && y < client.bottom; ++row, y += line_height_) {
      if (y + line_height_ <= ps.rcPaint.top) continue;
      const auto [row_begin, end] = row_range(row);
      // Only what shows: the characters left of the box are measured, not drawn, and those
      // past its right edge are left alone.
      int skipped = 0;
      const Index reached = reach(row_begin, end, client.left - left(), skipped);
      const Index begin = snap(reached);
      if (begin != reached) skipped = measure(row_begin, begin);
      Index shown_end = begin;
      for (int x = left() + skipped; shown_end < end && x < client.right; ++shown_end)
        x += advance(shown_end, x - left());
      while (shown_end < end && is_low_surrogate(text_[shown_end])) ++shown_end;
      // The row in up to three pieces: before, inside and after the selection.
      const Index cuts[4] = {begin, std::clamp(sel_begin, begin, shown_end),
                             std::clamp(sel_end, begin, shown_end), shown_end};
      int x = left() + skipped;
      RECT line{client.left, y, client.right, y + line_height_};
      ::SetBkColor(dc, back);
      ::ExtTextOutW(dc, 0, y, ETO_OPAQUE, &line, nullptr, 0, nullptr);
      for (int piece = 0; piece < 3; ++piece) {
        const Index from = cuts[piece];
        const Index to = cuts[piece + 1];
        if (from >= to) continue;
        glyphs.clear();
        dx.clear();
        int width = 0;
        for (Index i = from; i < to; ++i) {
          const int advance_by = advance(i, x - left() + width);
          glyphs.push_back(text_[i] == L'\t' ? L' ' : text_[i]);
          dx.push_back(advance_by);
          width += advance_by;
        }
        const bool selected = piece == 1 && focused;
        ::SetBkColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHT) : back);
        ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : fore);
        RECT box{x, y, x + width, y + line_height_};
        ::ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &box, glyphs.data(),
                      static_cast<UINT>(glyphs.size()), dx.data());
        x += width;
      }
      // A selected line break shows as a little selected room after the row's text.
      if (focused && shown_end == end && sel_begin <= end && sel_end > end && !row_wraps(row)) {
        RECT mark{x, y, x + average_width_, y + line_height_};
        ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
        ::ExtTextOutW(dc, 0, y, ETO_OPAQUE, &mark, nullptr, 0, nullptr);
      }
    }
    if (y < client.bottom) {
      RECT rest{client.left, y, client.right, client.bottom};
      ::SetBkColor(dc, back);
      ::ExtTextOutW(dc, 0, y, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    }
    ::SelectObject(dc, old_font);
    ::EndPaint(window_, &ps);
  }

  void set_font(HFONT font) {
    font_ = font;
    ::SelectObject(measure_dc_, font_ ? font_ : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(measure_dc_, &metrics);
    line_height_ = std::max(1, static_cast<int>(metrics.tmHeight));
    average_width_ = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    std::fill(widths_.begin(), widths_.end(), -1);
    ++fonts_set_;
    update_wrap_width();
    rewrap_all();
  }
  void update_wrap_width() {
    RECT client{};
    ::GetClientRect(window_, &client);
    margin_ = ui::scaled(kMargin);
    wrap_width_ =
        std::max(average_width_, static_cast<int>(client.right - client.left) - 2 * margin_);
  }

  HWND window_;
  const bool multiline_;       // else one line, whatever the text holds
  const bool wraps_;           // else the box scrolls sideways
  const bool vertical_bar_;    // the box has a vertical scroll bar
  int scroll_x_ = 0;           // how far the text moved left to show the caret
  bool sideways_due_ = false;  // the caret moved: the next paint shows its column
  HDC measure_dc_ = nullptr;
  HFONT font_ = nullptr;
  int line_height_ = 16;
  int average_width_ = 8;
  int margin_ = kMargin;
  int wrap_width_ = 100;
  std::vector<int> widths_;  // by UTF-16 unit, -1 until measured
  std::uint64_t fonts_set_ = 0;

  std::wstring text_;
  std::vector<Index> starts_;        // where each line starts
  std::vector<std::uint32_t> rows_;  // the rows of each line
  std::vector<Index> first_rows_;    // the rows before each line, and in all
  std::vector<Index> wrapped_;       // the rows of the line last wrapped
  Index wrapped_line_ = 0;
  std::uint64_t version_ = 0;  // grows with every change of text or width
  std::uint64_t wrapped_version_ = ~std::uint64_t{0};
  std::vector<int> marks_;  // the pen's place at every kMarkStep-th character of a long row
  Index marks_begin_ = 0;   // where that row begins
  std::uint64_t marks_version_ = ~std::uint64_t{0};

  Index anchor_ = 0;  // the selection runs from the anchor to the caret
  Index caret_ = 0;
  bool after_wrap_ = false;  // the caret shows at the end of its row, not the next one's start
  int goal_x_ = -1;          // where Up and Down keep the caret, -1 for its own place
  Index top_ = 0;            // the first row shown
  bool dragging_ = false;
  Undo undo_;
};

LRESULT TextBox::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      set_font(reinterpret_cast<HFONT>(wparam));
      if (LOWORD(lparam)) ::InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE: {
      const int old_width = wrap_width_;
      update_wrap_width();
      if (wrap_width_ != old_width) {
        rewrap_all();
      } else {
        top_ = std::min(top_, last_top());
        update_scroll_bar();
      }
      return 0;
    }
    case WM_SETTEXT:
      set_text(lparam ? std::wstring(reinterpret_cast<const wchar_t*>(lparam)) : std::wstring());
      return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT: {
      if (wparam == 0 || !lparam) return 0;
      auto* target = reinterpret_cast<wchar_t*>(lparam);
      const Index count = std::min<Index>(wparam - 1, text_.size());
      text_.copy(target, count);
      target[count] = L'\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
             (multiline_ ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      ::CreateCaret(window_, nullptr, 1, line_height_);
      show_caret();
      ::ShowCaret(window_);
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      ::DestroyCaret();
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN: on_key(wparam); return 0;
    case WM_CHAR: on_char(static_cast<wchar_t>(wparam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ::SetFocus(window_);
      goal_x_ = -1;
      bool after_wrap = false;
      const Index at = place_at({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, after_wrap);
      if (message == WM_LBUTTONDBLCLK) {
        select_word(at);
        return 0;
      }
      move_caret(at, (wparam & MK_SHIFT) != 0, after_wrap);
      dragging_ = true;
      ::SetCapture(window_);
      ::SetTimer(window_, kDragTimer, kDragTickMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_TIMER: {
      if (!dragging_ || (message == WM_TIMER && wparam != kDragTimer)) return 0;
      POINT at{};
      ::GetCursorPos(&at);
      ::ScreenToClient(window_, &at);
      const int bottom = text_height();
      // Past the top or the bottom, the text scrolls a row at every tick of the timer; past
      // a side of a box that does not wrap, the caret follows the pointer out of view.
      if (message == WM_TIMER) {
        if (at.y < 0) scroll_by(-1);
        if (at.y >= bottom) scroll_by(1);
        const bool beside = !wraps_ && (at.x < 0 || at.x >= wrap_width_ + 2 * margin_);
        if (at.y >= 0 && at.y < bottom && !beside) return 0;
      }
      bool after_wrap = false;
      const Index place = place_at(at, after_wrap);
      if (place != caret_) move_caret(place, true, after_wrap);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        ::KillTimer(window_, kDragTimer);
        if (message == WM_LBUTTONUP) ::ReleaseCapture();
      }
      return 0;
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
      if (lines == WHEEL_PAGESCROLL) {
        scroll_by(-static_cast<long long>(notches) * std::max(1, visible_rows() - 1));
      } else {
        scroll_by(-static_cast<long long>(notches) * lines);
      }
      return 0;
    }
    case WM_VSCROLL: on_scroll(LOWORD(wparam)); return 0;
    case WM_CONTEXTMENU:
      ::SetFocus(window_);
      show_menu({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_COPY: copy(); return 0;
    case WM_CUT:
      if (copy()) clear();
      return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CLEAR: clear(); return 0;
    case WM_UNDO:
    case EM_UNDO: undo(); return TRUE;
    case EM_CANUNDO: return undo_.valid;
    case EM_EMPTYUNDOBUFFER: undo_ = {}; return 0;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(selection_start());
      const auto end = static_cast<DWORD>(selection_end());
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
      return end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
      const auto start = static_cast<INT_PTR>(wparam);
      const auto end = static_cast<INT_PTR>(lparam);
      if (start < 0) {
        anchor_ = caret_;
      } else {
        anchor_ = snap(static_cast<Index>(start));
        caret_ = end < 0 ? text_.size() : snap(static_cast<Index>(end));
      }
      after_wrap_ = false;
      show_caret();
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL:
      replace_selection(lparam ? reinterpret_cast<const wchar_t*>(lparam) : L"");
      return 0;
    case EM_SCROLLCARET: scroll_to_caret(); return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(row_count());
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(top_);
    case EM_SETLIMITTEXT:
    case EM_GETLIMITTEXT: return 0x7FFFFFFE;  // no limit but the memory's
    case WM_ENABLE: ::InvalidateRect(window_, nullptr, FALSE); return 0;
  }
  return ::DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK text_box_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* box = reinterpret_cast<TextBox*>(::GetWindowLongPtrW(window, 0));
  if (message == WM_NCCREATE) {
    box = new TextBox(window, reinterpret_cast<const CREATESTRUCTW*>(lparam)->style);
    ::SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(box));
  }
  if (!box) return ::DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, 0, 0);
    delete box;
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  // Creation's (empty) window name stays the system's; the box's text starts empty.
  if (message == WM_NCCREATE || message == WM_CREATE)
    return ::DefWindowProcW(window, message, wparam, lparam);
  return box->handle(message, wparam, lparam);
}

TextBox* box_of(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (std::wstring_view(name) != kClassName) return nullptr;
  return reinterpret_cast<TextBox*>(::GetWindowLongPtrW(window, 0));
}

}  // namespace

HWND create_text_box(HWND parent, int id, int x, int y, int width, int height, DWORD style) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = text_box_proc;
    wc.cbWndExtra = sizeof(TextBox*);
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return ui::create_child(parent, kClassName, "", style, id, x, y, width, height);
}

void set_text_box_text(HWND box, std::wstring text) {
  if (TextBox* state = box_of(box)) state->set_text(std::move(text));
}

void set_text_box_text_in_steps(HWND box, std::wstring text, const std::function<void()>& between) {
  // About a hundredth of a second of work between two calls.
  constexpr Index kStep = 1 << 19;
  TextBox* state = box_of(box);
  if (!state) return;
  TextBox::Prepared prepared;
  if (state->prepares() && text.size() > kStep) {
    state->begin_prepare(prepared);
    prepared.starts.assign(1, 0);
    for (Index from = 0; from < text.size(); from += kStep) {
      const auto end =
          text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), from + kStep));
      for (auto at = text.begin() + static_cast<std::ptrdiff_t>(from);
           (at = std::find(at, end, L'\n')) != end;)
        prepared.starts.push_back(static_cast<Index>(++at - text.begin()));
      between();
      // Whatever ran meanwhile may have closed the box.
      if (!(state = box_of(box))) return;
    }
    for (Index from = 0; from < text.size(); from += kStep) {
      state->prepare_rows(text, prepared,
                          from + kStep < text.size() ? from + kStep - 1 : text.size());
      between();
      if (!(state = box_of(box))) return;
    }
  }
  state->set_text(std::move(text), prepared.starts.empty() ? nullptr : &prepared);
}

const std::wstring& text_box_text(HWND box) {
  static const std::wstring none;
  const TextBox* state = box_of(box);
  return state ? state->text() : none;
}

}  // namespace shell
