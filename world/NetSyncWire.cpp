#include "world/NetSyncWire.hpp"

#include <algorithm>

#include "engine/net/Deflate.hpp"

namespace zorvat {

ValueLimits NetSyncWire::limits() {
  ValueLimits l;
  l.max_depth = 8;
  l.max_count = 1024;
  l.max_text = 256;
  l.max_bytes = MAX_PLAIN;
  l.max_values = 16384;
  return l;
}

std::optional<std::vector<std::uint8_t>> NetSyncWire::pack(const NetValue& chunk) {
  auto plain = ValueCodec::encode(chunk, limits());
  if (!plain || plain->size() > MAX_PLAIN) return std::nullopt;
  auto out = Deflate::compress(*plain);
  if (!out) return std::nullopt;
  const std::size_t n = plain->size();
  out->push_back(static_cast<std::uint8_t>(n & 0xFF));
  out->push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
  out->push_back(static_cast<std::uint8_t>((n >> 16) & 0xFF));
  return out;
}

std::optional<NetValue> NetSyncWire::unpack(std::span<const std::uint8_t> bytes) {
  if (bytes.size() <= TRAILER) return std::nullopt;
  const std::size_t at = bytes.size() - TRAILER;
  const std::size_t n = static_cast<std::size_t>(bytes[at]) | (static_cast<std::size_t>(bytes[at + 1]) << 8) |
                        (static_cast<std::size_t>(bytes[at + 2]) << 16);
  if (n == 0 || n > MAX_PLAIN) return std::nullopt;
  auto plain = Deflate::inflate(bytes.first(at), n);
  if (!plain || plain->size() != n) return std::nullopt;
  auto value = ValueCodec::decode(*plain, limits());
  if (!value || !value->get_record()) return std::nullopt;
  return value;
}

namespace {

NetValue slice(const NetList& entries, std::size_t from, std::size_t count) {
  NetList part(entries.begin() + static_cast<std::ptrdiff_t>(from),
               entries.begin() + static_cast<std::ptrdiff_t>(from + count));
  return NetValue(std::move(part));
}

}  // namespace

NetSyncWire::Cut NetSyncWire::cut(const NetList& entries, const NetValue& status, const NetValue& pilots,
                                  const NetValue& gone, std::int64_t tick, std::size_t budget,
                                  std::size_t head_max, std::size_t per_chunk) {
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
    return pack(c);
  };
  std::size_t at = 0;
  bool head = true;
  while (head || at < entries.size()) {
    const std::size_t most = std::min(head ? head_max : per_chunk, entries.size() - at);
    // Most chunks fit whole; otherwise look for the largest count that does.
    std::optional<std::vector<std::uint8_t>> best = make(head, at, most);
    std::size_t taken = most;
    if (!best || best->size() > budget) {
      best.reset();
      taken = 0;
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
    at += taken;
    head = false;
  }
  return out;
}

}  // namespace zorvat
