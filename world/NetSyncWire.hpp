#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/net/NetValue.hpp"
#include "engine/net/ValueCodec.hpp"

namespace zorvat {

// The byte form of one snapshot chunk and the cutting of a snapshot into chunks. A chunk is its
// record in the shared value encoding, deflated, then the encoded size in 3 bytes, least
// significant first. Knows nothing of the mission: only values and sizes.
class NetSyncWire {
 public:
  // One unreliable packet holds 1200 bytes, and the remote call takes one of them.
  static constexpr std::size_t MAX_CHUNK = 1199;
  // No honest chunk inflates past this; a packet claiming more is refused unread.
  static constexpr std::size_t MAX_PLAIN = 64 * 1024;
  static constexpr std::size_t TRAILER = 3;
  static constexpr std::size_t HEAD_MAX = 6;
  static constexpr std::size_t PER_CHUNK = 16;

  // What a chunk may hold once decoded: far below the codec's general limits.
  static ValueLimits limits();

  // Both sides deflate against the same preset dictionary (none when empty): typical entries, so
  // that even a chunk's first entry of a kind finds its like.
  using Dictionary = std::span<const std::uint8_t>;

  // Nothing when the record cannot be encoded.
  static std::optional<std::vector<std::uint8_t>> pack(const NetValue& chunk, Dictionary dict = {});
  // The record of a chunk, or nothing for bytes that are cut, corrupt, inflate to any size but
  // the stated one, or decode to anything but a record.
  static std::optional<NetValue> unpack(std::span<const std::uint8_t> bytes, Dictionary dict = {});

  // One snapshot as chunks, head first: the head carries the tick, up to `head_max` entries,
  // the status, the pilots and the gone ids; each tail the tick and up to `per_chunk` entries.
  // Every chunk takes as many entries as fit in `budget` bytes, so a chunk only passes the
  // budget when the head alone, with no entry, does; an entry too large for any chunk is left out.
  struct Cut {
    std::vector<std::vector<std::uint8_t>> chunks;
    std::vector<std::size_t> counts;  // entries per chunk
    std::size_t dropped = 0;          // entries that fit nowhere
  };
  static Cut cut(const NetList& entries, const NetValue& status, const NetValue& pilots, const NetValue& gone,
                 std::int64_t tick, std::size_t budget = MAX_CHUNK, std::size_t head_max = HEAD_MAX,
                 std::size_t per_chunk = PER_CHUNK, Dictionary dict = {});
};

}  // namespace zorvat
