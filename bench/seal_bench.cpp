// seal-bench: how long sealing and unsealing a list file of a given size take (default
// 2,000,000 bytes, about a list of 10,000 rows), best of five runs each, in milliseconds.
// Run natively and under Wine, where the window saves its list at close.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "list/protected_file.h"

namespace {

template <typename Work>
double best_ms(Work work) {
  double best = 1e18;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t size = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000000;
  std::string plain(size, '\0');
  for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<char>('a' + i % 23);
  const std::string password = "Qm7#tR2vX9kLp4Wz8NcB1yHs6DfGj";
  std::string sealed;
  const double seal_ms = best_ms([&] { sealed = list::seal(plain, password); });
  bool same = true;
  const double unseal_ms = best_ms([&] { same = list::unseal(sealed, password) == plain; });
  std::printf("%zu bytes: seal %.1f ms, unseal %.1f ms%s\n", size, seal_ms, unseal_ms,
              same ? "" : " (MISMATCH)");
  return same ? 0 : 1;
}
