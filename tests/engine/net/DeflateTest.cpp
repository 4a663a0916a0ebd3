/*
 * Packs byte buffers and unpacks them again under a caller-given size bound. Good input must come
 * back unchanged even when the bound is its exact size; streams that are cut, extended, empty,
 * junk or too large for the bound must be refused.
 */
#include "engine/net/Deflate.hpp"

#include <gtest/gtest.h>

#include "engine/math/Rng.hpp"

namespace zorvat {
namespace {

// Repeats a nine-byte text or, when noisy, draws from a fixed seed, so each run sees the same
// bytes.
std::vector<std::uint8_t> sample(std::size_t n, bool noisy) {
  Rng rng(42);
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = noisy ? static_cast<std::uint8_t>(rng.randi()) : static_cast<std::uint8_t>("snapshot "[i % 9]);
  return v;
}

TEST(Deflate, RoundTripsAtEverySize) {
  struct Case {
    std::size_t size;
    bool noisy;
  };
  for (Case c : {Case{0, false}, Case{1, false}, Case{1000, false}, Case{100000, false}, Case{5000, true},
                 Case{70000, true}}) {
    const auto in = sample(c.size, c.noisy);
    auto packed = Deflate::compress(in);
    ASSERT_TRUE(packed) << c.size;
    // Noise and tiny inputs hardly shrink, so only long repetitive input has to fall below a
    // tenth.
    if (!c.noisy && c.size >= 1000) {
      EXPECT_LT(packed->size(), c.size / 10);
    }
    auto back = Deflate::inflate(*packed, c.size);  // the exact size is enough room
    ASSERT_TRUE(back) << c.size;
    EXPECT_EQ(*back, in);
  }
}

TEST(Deflate, RefusesBombsAndBrokenStreams) {
  // 8 MB of zeros packs into a few kilobytes.
  const std::vector<std::uint8_t> zeros(8 << 20, 0);
  auto bomb = Deflate::compress(zeros, 9);
  ASSERT_TRUE(bomb);
  ASSERT_LT(bomb->size(), 20000u);
  EXPECT_FALSE(Deflate::inflate(*bomb, 64 * 1024));
  // One byte short of the real size is already a refusal, not a truncated result.
  EXPECT_FALSE(Deflate::inflate(*bomb, zeros.size() - 1));
  EXPECT_TRUE(Deflate::inflate(*bomb, zeros.size()));

  const auto text = sample(4000, false);
  auto packed = *Deflate::compress(text);
  auto cut = packed;
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(Deflate::inflate(cut, 1 << 20)) << "cut";
  auto trailing = packed;
  trailing.push_back(0);
  EXPECT_FALSE(Deflate::inflate(trailing, 1 << 20)) << "bytes after the end";
  EXPECT_FALSE(Deflate::inflate({}, 1 << 20)) << "empty";
  const std::vector<std::uint8_t> junk{0xff, 0xff, 0xff, 0xff, 0xff};
  EXPECT_FALSE(Deflate::inflate(junk, 1 << 20)) << "junk";

  // Random corruption never crashes and never goes past the bound.
  Rng rng(7);
  for (int i = 0; i < 2000; ++i) {
    auto bad = packed;
    // Flips up to three bits. Two flips can cancel out and some damage may still decode, so
    // success is allowed here and only the size is checked.
    for (int f = 0; f < 3; ++f) bad[rng.index(static_cast<int>(bad.size()))] ^= static_cast<std::uint8_t>(1 << rng.index(8));
    auto r = Deflate::inflate(bad, 5000);
    if (r) {
      EXPECT_LE(r->size(), 5000u);
    }
  }
}

}  // namespace
}  // namespace zorvat
