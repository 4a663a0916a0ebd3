#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zorvat {

// A seeded generator (PCG32) that gives the same numbers on every machine and compiler.
// Its whole state is one 64-bit number, so a mission can save and restore it.
class Rng {
 public:
  Rng() { seed(0); }
  explicit Rng(std::uint64_t s) { seed(s); }

  void seed(std::uint64_t s);
  std::uint64_t get_state() const { return _state; }
  void set_state(std::uint64_t s) { _state = s; }

  std::uint32_t randi();                      // any 32-bit value
  float randf();                              // [0, 1)
  double randd();                             // [0, 1), 53 bits
  int randi_range(int from, int to);          // inclusive at both ends, either order
  float randf_range(float from, float to);    // [from, to)
  float randfn(float mean, float deviation);  // normal, Box-Muller
  bool chance(float p) { return randf() < p; }
  // An index below n drawn evenly; 0 when n <= 0.
  int index(int n);

  template <class T>
  void shuffle(std::vector<T>& v) {
    // Fisher-Yates from the back, the same swaps everywhere.
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
      int j = index(i + 1);
      std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
    }
  }
  template <class T>
  const T& pick(std::span<const T> items) {
    return items[static_cast<std::size_t>(index(static_cast<int>(items.size())))];
  }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return pick(std::span<const T>(items));
  }

 private:
  std::uint32_t bounded(std::uint32_t range);
  std::uint64_t _state = 0;
};

}  // namespace zorvat
