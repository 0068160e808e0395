// The system converter behind platform::charset_to_utf8, one per code page; used only by
// charset.cpp, which splits the bytes into characters and replaces what cannot be read.
#pragma once

#include <string>
#include <string_view>

#include "platform/charset.h"

namespace platform {

class CharsetConverter {
 public:
  explicit CharsetConverter(Charset charset);
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  // Appends the UTF-8 of `bytes`, which are whole characters, when the code page assigns
  // every one of them; otherwise returns false and leaves `out` as it was.
  bool convert(std::string_view bytes, std::string& out);
  // The same for one character, read with the code page's second table when the first
  // assigns it nothing (only Big5 has one, natively).
  bool convert_char(std::string_view bytes, std::string& out);

 private:
  Charset charset_;
  void* handles_[2] = {nullptr, nullptr};  // the system's converter handles, where it has any
};

}  // namespace platform
