#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace zorvat {

// Runs `work(i)` for every i below `count`, on as many threads as there are cores and items;
// each item once, in no set order. Where threads can't be made (the browser build, a machine
// out of them) this thread does the rest.
template <typename Work>
void parallel_each(std::size_t count, Work&& work) {
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
#ifndef __EMSCRIPTEN__
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < std::min(cores, count); ++k) {
    try {
      helpers.emplace_back(run);
    } catch (const std::system_error&) {
      break;
    }
  }
  run();
  for (std::thread& t : helpers) t.join();
#else
  run();
#endif
}

}  // namespace zorvat
