// info-hash-floor: the floor for any tool that identifies torrents.
//
// Reads every path given on the command line completely into memory (one buffer, reused
// and grown as needed), finds the top-level "info" dictionary's bytes with a minimal
// bencode skipper (no tokens, no checks beyond staying inside the buffer) and SHA-1-hashes
// them through the program's hashing seam. Prints one line per file: the hex digest, or
// "-" when no info dictionary was found. Used by the benchmark as the reference for
// describe --json and dupes over a large collection.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hash.h"

namespace {

// The end of the bencoded value starting at `at`, or 0 when it runs past the end.
std::size_t skip_value(std::string_view b, std::size_t at) {
  int depth = 0;
  while (at < b.size()) {
    const char c = b[at];
    if (c == 'd' || c == 'l') {
      ++depth;
      ++at;
    } else if (c == 'e') {
      --depth;
      ++at;
    } else if (c == 'i') {
      const std::size_t end = b.find('e', at);
      if (end == std::string_view::npos) return 0;
      at = end + 1;
    } else if (c >= '0' && c <= '9') {
      std::size_t length = 0;
      while (at < b.size() && b[at] >= '0' && b[at] <= '9') length = length * 10 + (b[at++] - '0');
      if (at >= b.size() || length > b.size() - at - 1) return 0;
      at += 1 + length;
    } else {
      return 0;
    }
    if (depth == 0) return at;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char> buf(1 << 20);
  std::string out;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::FILE* f = std::fopen(argv[i], "rb");
    if (!f) {
      std::fprintf(stderr, "info-hash-floor: cannot open %s\n", argv[i]);
      status = 1;
      continue;
    }
    std::size_t used = 0;
    for (;;) {
      if (used == buf.size()) buf.resize(buf.size() * 2);
      const std::size_t got = std::fread(buf.data() + used, 1, buf.size() - used, f);
      used += got;
      if (got == 0) break;
    }
    std::fclose(f);
    const std::string_view bytes(buf.data(), used);
    const std::size_t key = bytes.find("4:infod");
    const std::size_t start = key == std::string_view::npos ? 0 : key + 6;
    const std::size_t end = key == std::string_view::npos ? 0 : skip_value(bytes, start);
    if (end == 0) {
      out += "-\n";
      status = 1;
      continue;
    }
    out += platform::to_hex(platform::sha1(bytes.substr(start, end - start)));
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return status;
}
