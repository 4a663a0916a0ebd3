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
// record without the entries in the shared value encoding (after its length), then the entry
// count, the first entry's id when there is one, and each entry in its compact form after its
// length; all deflated, then the plain size in 3 bytes, least significant first. Knows nothing of
// the mission: only values, the shape of each row and sizes.
class NetSyncWire {
 public:
  // One unreliable packet holds 1200 bytes, and the remote call takes one of them.
  static constexpr std::size_t MAX_CHUNK = 1199;
  // No honest chunk inflates past this; a packet claiming more is refused unread.
  static constexpr std::size_t MAX_PLAIN = 64 * 1024;
  static constexpr std::size_t TRAILER = 3;
  static constexpr std::size_t HEAD_MAX = 6;
  static constexpr std::size_t PER_CHUNK = 16;
  static constexpr std::size_t MAX_ENTRIES = 64;
  static constexpr std::size_t MAX_TEXT = 256;
  static constexpr std::size_t MAX_ITEMS = 96;

  // How one value of a row travels. The row says which, so no value carries a tag:
  //   WHOLE  zigzag varint;  FLAG  one bit of the entry's flag bytes;
  //   REAL   zigzag varint, whole or on a 1/256 grid with the low bit telling which;
  //   POINT  two zigzag varints in half pixels;
  //   DIR    one byte: none, one of 240 angles, or a free vector on a 1/32 grid after it;
  //   COLOUR four bytes when exact, else four floats;
  //   TEXT   varint length and UTF-8;  REALS, TEXTS  varint count and the items.
  enum class Wire : std::uint8_t { WHOLE, FLAG, REAL, POINT, DIR, COLOUR, TEXT, REALS, TEXTS };
  using Shape = std::vector<Wire>;
  // One shape per type id; an entry of a type past it cannot be written or read.
  using Shapes = std::vector<Shape>;

  // A direction as it arrives, so the sender can hold exactly what the receiver will.
  static Vec2 direction(Vec2 v);

  // What the record part of a chunk may hold once decoded: far below the codec's general limits.
  static ValueLimits limits();

  // Both sides deflate against the same preset dictionary (none when empty): typical entries, so
  // that even a chunk's first entry of a kind finds its like.
  using Dictionary = std::span<const std::uint8_t>;

  // One entry [id, type id, position, values] in its compact form, its id told as the distance
  // from `base`; nothing when it does not fit its row's shape.
  static std::optional<std::vector<std::uint8_t>> write_entry(const NetValue& entry, const Shapes& shapes,
                                                              std::int64_t base = 0);
  // The entry back as [id, type id, position, values]; nothing for bytes that are not exactly one
  // entry of a known row.
  static std::optional<NetValue> read_entry(std::span<const std::uint8_t> bytes, const Shapes& shapes,
                                            std::int64_t base = 0);

  // The chunk before deflating; nothing when a value cannot be encoded.
  static std::optional<std::vector<std::uint8_t>> plain(const NetValue& chunk, const Shapes& shapes);
  // Nothing when the record cannot be encoded.
  static std::optional<std::vector<std::uint8_t>> pack(const NetValue& chunk, const Shapes& shapes,
                                                       Dictionary dict = {});
  // The record of a chunk, or nothing for bytes that are cut, corrupt, inflate to any size but
  // the stated one, or decode to anything but a record. An entry whose own bytes are wrong comes
  // back as nil in "e", so the others still count.
  static std::optional<NetValue> unpack(std::span<const std::uint8_t> bytes, const Shapes& shapes,
                                        Dictionary dict = {});

  // One snapshot as chunks, head first: the head carries the tick, up to `head_max` entries,
  // the status, the pilots and the gone ids; each tail the tick and up to `per_chunk` entries.
  // Every chunk takes as many entries as fit in `budget` bytes, so a chunk only passes the
  // budget when the head alone, with no entry, does; an entry too large for any chunk, or one
  // that does not fit its shape, is left out.
  struct Cut {
    std::vector<std::vector<std::uint8_t>> chunks;
    std::vector<std::size_t> counts;  // entries per chunk
    std::size_t dropped = 0;          // entries that fit nowhere
  };
  static Cut cut(const NetList& entries, const NetValue& status, const NetValue& pilots, const NetValue& gone,
                 std::int64_t tick, const Shapes& shapes, std::size_t budget = MAX_CHUNK,
                 std::size_t head_max = HEAD_MAX, std::size_t per_chunk = PER_CHUNK, Dictionary dict = {});
};

}  // namespace zorvat
