/*
 * Splits one tick's entries into compressed chunks meant to fit a byte budget, and turns such
 * chunks back into values. cut builds a record and hands it to pack, which encodes it, deflates it
 * and appends the plain size in three bytes; unpack undoes these steps in reverse. Both ends must
 * use the same dictionary.
 */
#include "world/NetSyncWire.hpp"

#include <algorithm>

#include <zlib.h>

#include <climits>

namespace zorvat {

// Used for both encoding and decoding, so the two directions keep to the same bounds.
ValueLimits NetSyncWire::limits() {
  ValueLimits l;
  l.max_depth = 8;
  l.max_count = 1024;
  l.max_text = 256;
  l.max_bytes = MAX_PLAIN;
  l.max_values = 16384;
  return l;
}

namespace {

// A negative value makes zlib use raw deflate, with no header and no checksum. Both directions
// must agree on it.
constexpr int RAW_WINDOW_BITS = -15;
constexpr int LEVEL = 6;

std::optional<std::vector<std::uint8_t>> deflate_with(std::span<const std::uint8_t> bytes, NetSyncWire::Dictionary dict) {
  z_stream z{};
  if (deflateInit2(&z, LEVEL, Z_DEFLATED, RAW_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // The dictionary has to be set before the first deflate call. A raw stream carries no sign that
  // one was used, so the reader must set it unasked.
  if (!dict.empty() && deflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size())) != Z_OK) {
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

// Exactly `size` bytes or nothing: the buffer has one byte more, so a longer stream shows.
std::optional<std::vector<std::uint8_t>> inflate_exactly(std::span<const std::uint8_t> bytes, std::size_t size,
                                                         NetSyncWire::Dictionary dict) {
  // Keeps the length well within zlib's unsigned input counter, so the cast below can't cut it
  // short.
  if (bytes.size() > UINT_MAX / 2) return std::nullopt;
  z_stream z{};
  if (inflateInit2(&z, RAW_WINDOW_BITS) != Z_OK) return std::nullopt;
  if (!dict.empty() && inflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size())) != Z_OK) {
    inflateEnd(&z);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(size + 1);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = ::inflate(&z, Z_FINISH);
  // Besides the exact size, the stream must have reached its end and used all the input, so extra
  // bytes after it are refused.
  const bool ok = rc == Z_STREAM_END && z.avail_in == 0 && z.total_out == size;
  inflateEnd(&z);
  if (!ok) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> NetSyncWire::pack(const NetValue& chunk, Dictionary dict) {
  auto plain = ValueCodec::encode(chunk, limits());
  if (!plain || plain->size() > MAX_PLAIN) return std::nullopt;
  auto out = deflate_with(*plain, dict);
  if (!out) return std::nullopt;
  const std::size_t n = plain->size();
  // The size goes last, low byte first: 1000 is 0x3E8 and becomes E8, 03, 00.
  out->push_back(static_cast<std::uint8_t>(n & 0xFF));
  out->push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
  out->push_back(static_cast<std::uint8_t>((n >> 16) & 0xFF));
  return out;
}

std::optional<NetValue> NetSyncWire::unpack(std::span<const std::uint8_t> bytes, Dictionary dict) {
  // A chunk of just the trailer is refused too, since it has no compressed data.
  if (bytes.size() <= TRAILER) return std::nullopt;
  const std::size_t at = bytes.size() - TRAILER;
  const std::size_t n = static_cast<std::size_t>(bytes[at]) | (static_cast<std::size_t>(bytes[at + 1]) << 8) |
                        (static_cast<std::size_t>(bytes[at + 2]) << 16);
  // Checked before inflating, because this number from the wire decides how large a buffer is
  // allocated.
  if (n == 0 || n > MAX_PLAIN) return std::nullopt;
  auto plain = inflate_exactly(bytes.first(at), n, dict);
  if (!plain) return std::nullopt;
  auto value = ValueCodec::decode(*plain, limits());
  if (!value || !value->get_record()) return std::nullopt;
  return value;
}

namespace {

// The caller must keep from + count within the list; cut does so by limiting the count to the
// entries left.
NetValue slice(const NetList& entries, std::size_t from, std::size_t count) {
  NetList part(entries.begin() + static_cast<std::ptrdiff_t>(from),
               entries.begin() + static_cast<std::ptrdiff_t>(from + count));
  return NetValue(std::move(part));
}

}  // namespace

NetSyncWire::Cut NetSyncWire::cut(const NetList& entries, const NetValue& status, const NetValue& pilots,
                                  const NetValue& gone, std::int64_t tick, std::size_t budget,
                                  std::size_t head_max, std::size_t per_chunk, Dictionary dict) {
  Cut out;
  auto make = [&](bool head, std::size_t from, std::size_t count) {
    NetValue c = NetValue::record();
    c.set("t", NetValue(tick));
    c.set("e", slice(entries, from, count));
    if (head) {
      c.set("s", status);
      c.set("p", pilots);
      c.set("g", gone);
    }
    return pack(c, dict);
  };
  std::size_t at = 0;
  bool head = true;
  // The `head` test makes the loop run for an empty list too, so status, pilots and gone still get
  // a chunk.
  while (head || at < entries.size()) {
    const std::size_t most = std::min(head ? head_max : per_chunk, entries.size() - at);
    // Most chunks fit whole; otherwise look for the largest count that does.
    std::optional<std::vector<std::uint8_t>> best = make(head, at, most);
    std::size_t taken = most;
    if (!best || best->size() > budget) {
      best.reset();
      taken = 0;
      // Binary search that relies on a chunk growing with its count. `most` has just failed, so
      // the search ends at one less: for 8 it tries 4, then 6 if that fits, then 5 if 6 is too
      // large. `best` keeps the largest that fitted.
      std::size_t lo = 1, hi = most == 0 ? 0 : most - 1;
      while (lo <= hi) {
        const std::size_t mid = (lo + hi) / 2;
        auto bytes = make(head, at, mid);
        if (bytes && bytes->size() <= budget) {
          best = std::move(bytes);
          taken = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
    }
    if (!best && head) {
      // The status and pilots go out even when no entry fits beside them.
      best = make(true, at, 0);
      taken = 0;
    }
    if (!best) {
      // A tail whose first entry alone is too large: that entry is left out.
      ++out.dropped;
      ++at;
      continue;
    }
    out.chunks.push_back(std::move(*best));
    out.counts.push_back(taken);
    // A head that took no entry leaves `at` in place, so the same entry is tried again in the next
    // chunk under per_chunk.
    at += taken;
    head = false;
  }
  return out;
}

}  // namespace zorvat
