// The decoder and inflate hold no more memory than the bytes they are given can justify. This
// file counts every allocation of the test program, so the figures are exact.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/net/Deflate.hpp"
#include "engine/net/ValueCodec.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> live{0}, peak{0};
constexpr std::size_t HEADER = alignof(std::max_align_t);

void* take(std::size_t n) {
  auto* p = static_cast<unsigned char*>(std::malloc(n + HEADER));
  if (!p) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(p) = n;
  if (counting) {
    const std::size_t now = live += n;
    std::size_t was = peak;
    while (now > was && !peak.compare_exchange_weak(was, now)) {}
  }
  return p + HEADER;
}

void give(void* q) {
  if (!q) return;
  auto* p = static_cast<unsigned char*>(q) - HEADER;
  if (counting) live -= std::min<std::size_t>(live, *reinterpret_cast<std::size_t*>(p));
  std::free(p);
}

// The largest amount held at once while `f` runs, above what was held before.
template <class F>
std::size_t peak_of(F&& f) {
  live = 0;
  peak = 0;
  counting = true;
  f();
  counting = false;
  return peak;
}
}  // namespace

void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return take(n); }
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }

namespace zorvat {
namespace {

TEST(NetMemoryPeak, ADecoderHoldsOnlyWhatTheBytesCanHold) {
  // 8 KB: records nested as deep as allowed, each claiming as many fields as the limits and the
  // remaining bytes allow, then padding. Trusting the counts would reserve megabytes.
  std::vector<std::uint8_t> msg{ValueCodec::FORMAT_VERSION};
  const std::size_t size = 8 * 1024;
  for (int d = 0; d < 15; ++d) {
    msg.push_back(10);  // a record
    const std::size_t claim = std::min<std::size_t>(4096, (size - msg.size() - 2) / 2);
    msg.push_back(static_cast<std::uint8_t>(0x80 | (claim & 0x7F)));
    msg.push_back(static_cast<std::uint8_t>(claim >> 7));
    msg.push_back(0);  // its first key: ""
  }
  msg.resize(size, 0);
  const std::size_t used = peak_of([&] { EXPECT_FALSE(ValueCodec::decode(msg)); });
  EXPECT_LT(used, 1024u * 1024u) << "peak " << used << " bytes for an 8 KB message";
}

TEST(NetMemoryPeak, InflateNeverHoldsMoreThanItsBound) {
  const std::vector<std::uint8_t> zeros(1 << 20, 0);
  const auto packed = *Deflate::compress(zeros, 9);
  // zlib's own state is about 40 KB; the output buffer is the rest.
  constexpr std::size_t ZLIB_STATE = 64 * 1024;
  std::size_t used = peak_of([&] { EXPECT_TRUE(Deflate::inflate(packed, zeros.size())); });
  EXPECT_LE(used, zeros.size() + ZLIB_STATE);
  used = peak_of([&] { EXPECT_FALSE(Deflate::inflate(packed, 64 * 1024)); });
  EXPECT_LE(used, ZLIB_STATE);
}

}  // namespace
}  // namespace zorvat
