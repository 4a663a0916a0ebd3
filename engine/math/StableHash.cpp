/*
 * Feeds typed values byte by byte into one running 64-bit state. An add writes a type tag and then
 * a fixed byte layout, so the result depends on the order of the calls as well as on the values.
 */
#include "engine/math/StableHash.hpp"

#include <cstring>

namespace zorvat {

namespace {
enum Tag : std::uint8_t { TAG_TEXT = 1, TAG_INT = 2, TAG_REAL = 3, TAG_BOOL = 4, TAG_LIST = 5 };
}

void StableHash::bytes(const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    _h ^= p[i];
    _h *= 1099511628211ULL;
  }
}

// The length goes in before the characters, so "ab" feeds 1, then 2 and eight length bytes (2, 0,
// 0 and so on), then 'a' and 'b'.
StableHash& StableHash::add(std::string_view text) {
  std::uint8_t tag = TAG_TEXT;
  bytes(&tag, 1);
  add(static_cast<std::int64_t>(text.size()));
  bytes(text.data(), text.size());
  return *this;
}

StableHash& StableHash::add(std::int64_t n) {
  unsigned char b[9];
  b[0] = TAG_INT;
  auto u = static_cast<std::uint64_t>(n);
  for (int i = 0; i < 8; ++i) b[1 + i] = static_cast<unsigned char>(u >> (8 * i));  // little-endian always
  bytes(b, sizeof b);
  return *this;
}

StableHash& StableHash::add(double d) {
  if (d == 0.0) d = 0.0;  // -0 and +0 hash alike
  std::uint64_t u;
  // Works on the raw bits, so NaNs with different payloads hash apart.
  std::memcpy(&u, &d, sizeof u);
  unsigned char b[9];
  b[0] = TAG_REAL;
  for (int i = 0; i < 8; ++i) b[1 + i] = static_cast<unsigned char>(u >> (8 * i));
  bytes(b, sizeof b);
  return *this;
}

StableHash& StableHash::add(bool v) {
  unsigned char b[2] = {TAG_BOOL, static_cast<unsigned char>(v ? 1 : 0)};
  bytes(b, sizeof b);
  return *this;
}

StableHash& StableHash::add(const Value& v) {
  std::visit([this](const auto& x) { add(x); }, v);
  return *this;
}

std::uint64_t StableHash::of_list(std::initializer_list<Value> values) {
  StableHash h;
  std::uint8_t tag = TAG_LIST;
  h.bytes(&tag, 1);
  // The count keeps an empty list distinct from a bare hash.
  h.add(static_cast<std::int64_t>(values.size()));
  for (const auto& v : values) h.add(v);
  return h.value();
}

}  // namespace zorvat
