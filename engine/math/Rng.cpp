/*
 * Generates repeatable random numbers with a PCG-style generator: a 64-bit linear step advances
 * the state, and a scrambled 32-bit output is taken from the old state. The other draws build on
 * randi, so adding or reordering calls changes every later result for a given seed.
 */
#include "engine/math/Rng.hpp"

#include <cmath>

namespace zorvat {

namespace {
constexpr std::uint64_t MULT = 6364136223846793005ULL;
constexpr std::uint64_t INC = 1442695040888963407ULL;
}  // namespace

void Rng::seed(std::uint64_t s) {
  _state = 0;
  randi();
  _state += s;
  randi();
}

std::uint32_t Rng::randi() {
  std::uint64_t old = _state;
  _state = old * MULT + INC;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Rotates right by rot. The mask turns a left shift of 32 into 0 when rot is 0, since shifting
  // by the full width is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float Rng::randf() { return static_cast<float>(randi() >> 8) * (1.0f / 16777216.0f); }

double Rng::randd() {
  std::uint64_t hi = randi() >> 5, lo = randi() >> 6;
  return static_cast<double>(hi * 67108864ULL + lo) * (1.0 / 9007199254740992.0);
}

std::uint32_t Rng::bounded(std::uint32_t range) {
  // Rejection keeps every value equally likely.
  std::uint32_t threshold = (0u - range) % range;
  // The threshold is 2^32 modulo range. For range 6 it is 4, so draws 0 to 3 are repeated and the
  // remaining count divides evenly by 6. range must not be 0.
  for (;;) {
    std::uint32_t r = randi();
    if (r >= threshold) return r % range;
  }
}

int Rng::index(int n) { return n <= 0 ? 0 : static_cast<int>(bounded(static_cast<std::uint32_t>(n))); }

int Rng::randi_range(int from, int to) {
  if (from > to) std::swap(from, to);
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(to) - from) + 1;
  // Only the full int range has a span of 2^32, which does not fit bounded's argument; a raw draw
  // already covers it evenly.
  if (span > 0xFFFFFFFFULL) return static_cast<int>(static_cast<std::int64_t>(from) + randi());
  return static_cast<int>(static_cast<std::int64_t>(from) + bounded(static_cast<std::uint32_t>(span)));
}

float Rng::randf_range(float from, float to) { return from + (to - from) * randf(); }

float Rng::randfn(float mean, float deviation) {
  // The Box-Muller transform needs u1 above 0 for the logarithm, and 1 - randd() lies in (0, 1].
  double u1 = 1.0 - randd(), u2 = randd();
  double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  return mean + deviation * static_cast<float>(z);
}

}  // namespace zorvat
