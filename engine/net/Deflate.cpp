#include "engine/net/Deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace zorvat {

namespace {
constexpr int RAW_WINDOW_BITS = -15;
constexpr std::size_t FIRST_GUESS = 4096;
}  // namespace

std::optional<std::vector<std::uint8_t>> Deflate::compress(std::span<const std::uint8_t> bytes, int level) {
  if (bytes.size() > UINT_MAX / 2) return std::nullopt;
  z_stream z{};
  if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, RAW_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);  // the bound guarantees one call finishes
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> Deflate::inflate(std::span<const std::uint8_t> bytes,
                                                         std::size_t max_size) {
  if (bytes.size() > UINT_MAX / 2 || max_size > UINT_MAX / 2) return std::nullopt;
  z_stream z{};
  if (inflateInit2(&z, RAW_WINDOW_BITS) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  // One byte of room past the bound is how an oversized stream shows itself.
  const std::size_t cap = max_size + 1;
  std::vector<std::uint8_t> out(std::min(cap, std::max(FIRST_GUESS, bytes.size() * 4)));
  bool ok = false;
  for (;;) {
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    const uLong in_before = z.total_in, out_before = z.total_out;
    const int rc = ::inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      ok = z.total_out <= max_size && z.avail_in == 0;
      break;
    }
    // Z_BUF_ERROR with room left means the input ran out: a cut stream.
    if (rc != Z_OK || z.total_out > max_size) break;
    if (z.avail_out == 0) {
      if (out.size() >= cap) break;
      out.resize(std::min(cap, out.size() * 2));
    } else if (z.avail_in == 0 || (z.total_in == in_before && z.total_out == out_before)) {
      break;
    }
  }
  const std::size_t produced = z.total_out;
  inflateEnd(&z);
  if (!ok) return std::nullopt;
  out.resize(produced);
  return out;
}

}  // namespace zorvat
