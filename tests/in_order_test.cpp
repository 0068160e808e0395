#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/in_order.h"

namespace {

// Results come out once each, in index order, each the one its index made, whatever order the
// workers finish in (later indexes here often finish first) and however far past the window
// of waiting results the work runs.
TEST(RunInOrder, EmitsEveryResultOnceInOrder) {
  for (const std::size_t count : {0u, 1u, 2u, 7u, 3000u}) {
    std::vector<std::size_t> emitted;
    std::vector<std::string> texts;
    cli::run_in_order<std::string>(
        count,
        [] {
          return [](std::size_t i, std::string& result) {
            if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
            result = "item " + std::to_string(i);
          };
        },
        [&](std::size_t i, const std::string& result) {
          emitted.push_back(i);
          texts.push_back(result);
        });
    ASSERT_EQ(emitted.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(emitted[i], i);
      EXPECT_EQ(texts[i], "item " + std::to_string(i));
    }
  }
}

}  // namespace
