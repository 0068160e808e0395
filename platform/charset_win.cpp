#include <mlang.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/charset.h"
#include "platform/charset_convert.h"

namespace platform {
namespace {

constexpr std::size_t kDetectLimit = 64 * 1024;

// MLang's class and interface, as the system registers them.
constexpr CLSID kClsidMultiLanguage = {
    0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
constexpr IID kIidMultiLanguage2 = {
    0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

UINT gb18030_code_page() {
  static const UINT code_page = ::IsValidCodePage(54936) ? 54936 : 936;
  return code_page;
}

UINT code_page_of(Charset charset) {
  switch (charset) {
    case Charset::kGb18030: return gb18030_code_page();
    case Charset::kBig5: return 950;
    case Charset::kShiftJis: return 932;
    case Charset::kEucKr: return 949;
    case Charset::kWindows1251: return 1251;
    case Charset::kWindows1252: return 1252;
  }
  return gb18030_code_page();
}

std::optional<Charset> charset_of_code_page(UINT code_page) {
  switch (code_page) {
    case 936:
    case 54936:
    case 20936: return Charset::kGb18030;
    case 950: return Charset::kBig5;
    case 932: return Charset::kShiftJis;
    case 949:
    case 51949: return Charset::kEucKr;
    case 1251: return Charset::kWindows1251;
    case 1252:
    case 28591: return Charset::kWindows1252;
    default: return std::nullopt;
  }
}

// What MLang makes of some bytes: kNoDetector when it cannot be asked (Wine's MLang answers
// E_NOTIMPL), kNoAnswer when it sees no code page.
enum class Verdict { kNoDetector, kNoAnswer, kAnswer };

// Asks MLang which code page the bytes are in; of the code pages it sees, the one it is most
// confident of. COM is started for the call on a thread that has not started it, and the
// apartment a caller chose is kept.
Verdict ask_mlang(std::string_view bytes, UINT& code_page) {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Verdict verdict = Verdict::kNoDetector;
  IMultiLanguage2* mlang = nullptr;
  if (SUCCEEDED(::CoCreateInstance(kClsidMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                                   kIidMultiLanguage2, reinterpret_cast<void**>(&mlang)))) {
    DetectEncodingInfo found[8] = {};
    INT count = 8;
    INT size = static_cast<INT>(std::min(bytes.size(), kDetectLimit));
    const HRESULT asked = mlang->DetectInputCodepage(
        MLDETECTCP_NONE, 0, const_cast<CHAR*>(bytes.data()), &size, found, &count);
    if (SUCCEEDED(asked)) verdict = Verdict::kNoAnswer;
    if (asked == S_OK && count > 0) {
      const DetectEncodingInfo* best =
          std::max_element(found, found + std::min(count, 8),
                           [](const DetectEncodingInfo& x, const DetectEncodingInfo& y) {
                             return x.nConfidence < y.nConfidence;
                           });
      code_page = best->nCodePage;
      verdict = Verdict::kAnswer;
    }
    mlang->Release();
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return verdict;
}

// A single-byte code page gives a C1 control (U+0080..U+009F) only for a byte it leaves
// unassigned.
bool has_c1_control(const std::wstring& wide) {
  return std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return c >= 0x80 && c <= 0x9F; });
}

}  // namespace

CharsetConverter::CharsetConverter(Charset charset) : charset_(charset) {}

CharsetConverter::~CharsetConverter() = default;

bool CharsetConverter::convert(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return true;
  if (bytes.size() > INT_MAX / 4) return false;
  const UINT code_page = code_page_of(charset_);
  const int in = static_cast<int>(bytes.size());
  const int n =
      ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), in, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), in, wide.data(), n);
  const bool single_byte = charset_ == Charset::kWindows1251 || charset_ == Charset::kWindows1252;
  if (single_byte && has_c1_control(wide)) return false;
  const int m = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(m));
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, out.data() + at, m, nullptr, nullptr);
  return true;
}

bool CharsetConverter::convert_char(std::string_view bytes, std::string& out) {
  return convert(bytes, out);
}

bool charset_detector_available() {
  // Asked once, with a short Chinese text.
  static const bool available = [] {
    UINT code_page = 0;
    return ask_mlang("\xD6\xD0\xCE\xC4\xC3\xFB\xB3\xC6 torrent", code_page) != Verdict::kNoDetector;
  }();
  return available;
}

std::optional<Charset> detect_charset(std::string_view bytes) {
  UINT code_page = 0;
  if (bytes.empty() || ask_mlang(bytes, code_page) != Verdict::kAnswer) return std::nullopt;
  return charset_of_code_page(code_page);
}

}  // namespace platform
