/*
 * Carries out charset conversion and detection on POSIX with iconv and uchardet. Each thread opens
 * iconv descriptors to UTF-8 on first use, one per charset and table, and keeps them until the
 * thread ends. A CharsetConverter borrows the calling thread's handles without owning them, so it
 * belongs to the thread that built it. convert runs the whole text through the first table, and
 * convert_char tries the second table as well, for Big5 only. detect_charset hands up to 64 KiB to
 * uchardet and maps the name it answers, ignoring case, to a Charset.
 */
#include <iconv.h>
#include <uchardet.h>

#include <strings.h>
#include <algorithm>

#include "platform/charset.h"
#include "platform/charset_convert.h"

namespace platform {
namespace {

constexpr std::size_t kDetectLimit = 64 * 1024;

// iconv's names for each code page's tables, in the order they are tried.
struct Tables {
  const char* first;
  const char* second;
};

Tables tables_of(Charset charset) {
  switch (charset) {
    case Charset::kGb18030: return {"GB18030", nullptr};
    case Charset::kBig5: return {"BIG5-HKSCS", "CP950"};
    case Charset::kShiftJis: return {"CP932", nullptr};
    case Charset::kEucKr: return {"CP949", nullptr};
    case Charset::kWindows1251: return {"CP1251", nullptr};
    case Charset::kWindows1252: return {"CP1252", nullptr};
  }
  // Reached only for a value outside the enumerators; GB18030's table stands in.
  return {"GB18030", nullptr};
}

// Opening a descriptor costs more than converting a name, so each thread keeps the ones it
// has opened.
class ThreadTables {
 public:
  ~ThreadTables() {
    for (auto& pair : handles_) {
      for (iconv_t cd : pair) {
        if (cd != kNotOpen && cd != kUnavailable) iconv_close(cd);
      }
    }
  }

  void* get(Charset charset, int which) {
    // Indexed by the enumerator's value: six charsets with two tables each, matching the array's
    // shape.
    iconv_t& cd = handles_[static_cast<int>(charset)][which];
    if (cd == kNotOpen) {
      const Tables tables = tables_of(charset);
      const char* name = which == 0 ? tables.first : tables.second;
      // A table with no name, or one iconv cannot open, is stored as unavailable, so later calls
      // do not retry the open.
      cd = name ? iconv_open("UTF-8", name) : kUnavailable;
      if (cd == reinterpret_cast<iconv_t>(-1)) cd = kUnavailable;
    }
    return cd == kUnavailable ? nullptr : cd;
  }

 private:
  // The zero-filled array starts with every slot in this not-opened state.
  static inline const iconv_t kNotOpen = nullptr;
  static inline const iconv_t kUnavailable = reinterpret_cast<iconv_t>(-1);
  iconv_t handles_[6][2] = {};
};

thread_local ThreadTables thread_tables;

bool iconv_all(void* handle, std::string_view bytes, std::string& out) {
  const auto cd = static_cast<iconv_t>(handle);
  if (cd == nullptr) return false;
  // Resets the shared descriptor's shift state, which an earlier failed call on this thread may
  // have left behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const std::size_t start = out.size();
  // Four UTF-8 bytes per input byte is more than any of these code pages needs.
  out.resize(start + bytes.size() * 4 + 16);
  char* in_ptr = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out_ptr = out.data() + start;
  std::size_t out_left = out.size() - start;
  // Success needs all the input consumed and the closing flush to succeed; one bad or cut-off
  // sequence fails the whole call.
  const bool ok =
      iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) &&
      in_left == 0 &&
      iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
  // On failure `out` goes back to its size before the call, so no partial text remains; on success
  // the unused reserve is cut off.
  out.resize(ok ? out.size() - out_left : start);
  return ok;
}

// What uchardet calls each charset it can answer that is one of ours.
struct DetectorName {
  const char* name;
  Charset charset;
};
constexpr DetectorName kDetectorNames[] = {
    {"GB18030", Charset::kGb18030},
    {"GBK", Charset::kGb18030},
    {"GB2312", Charset::kGb18030},
    {"BIG5", Charset::kBig5},
    {"BIG5-HKSCS", Charset::kBig5},
    {"SHIFT_JIS", Charset::kShiftJis},
    {"CP932", Charset::kShiftJis},
    {"EUC-KR", Charset::kEucKr},
    {"UHC", Charset::kEucKr},
    {"CP949", Charset::kEucKr},
    {"WINDOWS-1251", Charset::kWindows1251},
    {"WINDOWS-1252", Charset::kWindows1252},
    {"ISO-8859-1", Charset::kWindows1252},
};

}  // namespace

CharsetConverter::CharsetConverter(Charset charset) : charset_(charset) {
  handles_[0] = thread_tables.get(charset, 0);
  handles_[1] = thread_tables.get(charset, 1);
}

// The handles belong to thread_tables, whose destructor closes them at thread exit.
CharsetConverter::~CharsetConverter() = default;

bool CharsetConverter::convert(std::string_view bytes, std::string& out) {
  return iconv_all(handles_[0], bytes, out);
}

bool CharsetConverter::convert_char(std::string_view bytes, std::string& out) {
  if (iconv_all(handles_[0], bytes, out)) return true;
  return charset_ == Charset::kBig5 && iconv_all(handles_[1], bytes, out);
}

bool charset_detector_available() { return true; }

std::optional<Charset> detect_charset(std::string_view bytes) {
  uchardet_t detector = uchardet_new();
  if (detector == nullptr) return std::nullopt;
  std::optional<Charset> found;
  if (uchardet_handle_data(detector, bytes.data(), std::min(bytes.size(), kDetectLimit)) == 0) {
    uchardet_data_end(detector);
    const char* name = uchardet_get_charset(detector);
    // The names are distinct, so at most one entry matches; a name outside the table leaves the
    // result empty.
    for (const DetectorName& known : kDetectorNames) {
      if (name != nullptr && strcasecmp(name, known.name) == 0) found = known.charset;
    }
  }
  uchardet_delete(detector);
  return found;
}

}  // namespace platform
