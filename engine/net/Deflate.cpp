#include "engine/net/Deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace zorvat {

namespace {
constexpr int RAW_WINDOW_BITS = -15;
}  // namespace

std::optional<std::vector<std::uint8_t>> Deflate::compress(std::span<const std::uint8_t> bytes, int level,
                                                          std::span<const std::uint8_t> dictionary) {
  if (bytes.size() > UINT_MAX / 2 || dictionary.size() > UINT_MAX / 2) return std::nullopt;
  z_stream z{};
  if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, RAW_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  if (!dictionary.empty() && deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK) {
    deflateEnd(&z);
    return std::nullopt;
  }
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

namespace {
// One run over the stream. With no `dst` the output goes through a small scratch buffer and
// only its size is counted; with one, it lands in `dst` (exactly the counted size). Gives the
// size, or nothing for a stream that is cut, corrupt, followed by bytes or over `max_size`.
std::optional<std::size_t> inflate_pass(std::span<const std::uint8_t> bytes, std::size_t max_size,
                                        std::uint8_t* dst) {
  z_stream z{};
  if (inflateInit2(&z, RAW_WINDOW_BITS) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  std::uint8_t scratch[4096];
  bool ok = false;
  for (;;) {
    if (dst && z.total_out < max_size) {
      z.next_out = dst + z.total_out;
      z.avail_out = static_cast<uInt>(max_size - z.total_out);
    } else {
      z.next_out = scratch;
      z.avail_out = sizeof scratch;
    }
    const uLong in_before = z.total_in, out_before = z.total_out;
    const int rc = ::inflate(&z, Z_NO_FLUSH);
    if (z.total_out > max_size) break;
    if (rc == Z_STREAM_END) {
      ok = z.avail_in == 0;
      break;
    }
    // Z_BUF_ERROR with room left means the input ran out: a cut stream.
    if (rc != Z_OK || (z.total_in == in_before && z.total_out == out_before)) break;
  }
  const std::size_t produced = z.total_out;
  inflateEnd(&z);
  if (!ok) return std::nullopt;
  return produced;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> Deflate::inflate(std::span<const std::uint8_t> bytes,
                                                         std::size_t max_size) {
  if (bytes.size() > UINT_MAX / 2 || max_size > UINT_MAX / 2) return std::nullopt;
  // Two runs: the first only measures, so the one buffer is allocated once at its true size
  // and memory never passes the bound, whatever the stream claims.
  const auto size = inflate_pass(bytes, max_size, nullptr);
  if (!size) return std::nullopt;
  std::vector<std::uint8_t> out(*size);
  const auto again = inflate_pass(bytes, *size, out.data());
  if (!again || *again != *size) return std::nullopt;
  return out;
}

}  // namespace zorvat
