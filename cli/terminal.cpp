/*
 * Standard output is buffered in one string, which is written out at 1 MiB, on flush, and on
 * destruction. Raw bytes are appended unchanged, while texts are converted first. On POSIX, code
 * page 936 becomes UTF-8 with CRLF turned into LF. On Windows, texts become UTF-16 and go through
 * WriteConsoleW when stdout is a console, or are re-encoded to the console's output code page
 * otherwise. Terminal checks and unbuffered error output sit alongside.
 */
#include "cli/terminal.h"

#include <cstdio>

#include "platform/codepage.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli {

namespace {
// 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kFlushAt = 1 << 20;
}

Output::Output() {
#ifdef _WIN32
  // Line ends are written as the texts hold them; no CR is to be added.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  buffer_.reserve(kFlushAt + 4096);
}

Output::~Output() { flush(); }

void Output::raw(std::string_view bytes) {
  buffer_ += bytes;
  // The check comes after the append, so the buffer can pass kFlushAt by up to one call's bytes
  // before it is written.
  if (buffer_.size() >= kFlushAt) flush();
}

#ifdef _WIN32
void Output::text(std::string_view cp936) { wide_text(platform::cp936_to_wide(cp936)); }

void Output::utf8_text(std::string_view utf8) { wide_text(platform::utf8_to_wide(utf8)); }

void Output::wide_text(const std::wstring& wide) {
  // Flushing first keeps the earlier buffered bytes ahead of this text, since WriteConsoleW
  // bypasses the buffer.
  flush();
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so a redirected stdout falls through to the
  // byte path below.
  if (::GetConsoleMode(out, &mode)) {
    DWORD written = 0;
    ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  UINT code_page = ::GetConsoleOutputCP();
  // If GetConsoleOutputCP returns 0, meaning failure, the ANSI code page is used instead.
  if (code_page == 0) code_page = ::GetACP();
  raw(platform::wide_to_code_page(wide, code_page));
}
#else
void Output::text(std::string_view cp936) {
  const std::string utf8 = platform::cp936_to_utf8(cp936);
  std::string lf;
  lf.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Only a CR that is directly followed by LF is dropped: "a\r\nb\r" becomes "a\nb\r".
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    lf.push_back(utf8[i]);
  }
  raw(lf);
}

void Output::utf8_text(std::string_view utf8) { raw(utf8); }
#endif

void Output::flush() {
  if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
  buffer_.clear();
  std::fflush(stdout);
}

bool output_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdout)) != 0;
#else
  return ::isatty(STDOUT_FILENO) != 0;
#endif
}

bool error_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

// This bypasses Output's buffer and writes straight to stderr.
void error_text(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stderr); }

std::string argument_to_cp936(std::string_view native) {
#ifdef _WIN32
  return std::string(native);  // wmain already converted it
#else
  return platform::utf8_to_cp936(native);
#endif
}

}  // namespace cli
