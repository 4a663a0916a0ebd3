#pragma once
#include <algorithm>
#include <chrono>

namespace zorvat::bench {

// The quickest of a few runs of `fn`, in seconds: the least disturbed by the rest of the machine.
template <class F>
double best_of(int rounds, F&& fn) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace zorvat::bench
