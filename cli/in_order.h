// Work on many files at once, results in the order the files were given.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace cli {

// Runs one worker per processor (at most `kMaxThreads`); each worker, made by
// make_worker(), is called as worker(index, result) for the indexes in [0, count) it takes,
// and fills the result it is handed (one filled before for another index, to be cleared and
// reused). emit(index, result) is called on the calling thread, once per index, in order.
// Workers take `kChunk` indexes at a time and hand their results over together, so that the
// threads meet once per chunk, not once per file. At most `kWindow` results wait for their
// turn, so memory stays bounded however many files there are. With one processor, or one
// item, everything runs on the calling thread.
template <typename Result, typename MakeWorker, typename Emit>
void run_in_order(std::size_t count, MakeWorker make_worker, Emit emit) {
  constexpr std::size_t kMaxThreads = 8;
  constexpr std::size_t kWindow = 256;
  constexpr std::size_t kChunk = 16;
  const std::size_t threads = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), kMaxThreads, count});
  if (threads <= 1) {
    auto worker = make_worker();
    Result result{};
    for (std::size_t i = 0; i < count; ++i) {
      worker(i, result);
      emit(i, result);
    }
    return;
  }

  // Slot i % kWindow belongs to the worker that took index i until it is marked ready, then
  // to the writer until `emitted` passes i.
  std::vector<Result> slots(kWindow);
  std::vector<char> ready(kWindow, 0);
  std::mutex mutex;
  std::condition_variable may_take;  // a worker waits for room in the window
  std::condition_variable has_next;  // the writer waits for the next result in order
  std::size_t next = 0;
  std::size_t emitted = 0;

  auto run = [&] {
    auto worker = make_worker();
    for (;;) {
      std::size_t begin, end;
      {
        std::unique_lock lock(mutex);
        may_take.wait(lock, [&] { return next >= count || next < emitted + kWindow; });
        if (next >= count) return;
        begin = next;
        end = std::min({count, begin + kChunk, emitted + kWindow});
        next = end;
      }
      for (std::size_t i = begin; i < end; ++i) worker(i, slots[i % kWindow]);
      bool wanted;
      {
        std::lock_guard lock(mutex);
        for (std::size_t i = begin; i < end; ++i) ready[i % kWindow] = 1;
        wanted = begin == emitted;
      }
      if (wanted) has_next.notify_one();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(run);

  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock lock(mutex);
      has_next.wait(lock, [&] { return ready[i % kWindow] != 0; });
    }
    emit(i, slots[i % kWindow]);
    {
      std::lock_guard lock(mutex);
      ready[i % kWindow] = 0;
      emitted = i + 1;
    }
    may_take.notify_all();
  }
  for (std::thread& thread : pool) thread.join();
}

}  // namespace cli
