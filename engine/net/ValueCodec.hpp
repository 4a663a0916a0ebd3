#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetValue.hpp"

namespace zorvat {

// What one encoded value may hold. The same limits bind the sender and the receiver, so a
// peer never builds what the other side would refuse.
struct ValueLimits {
  int max_depth = 16;                // lists and records nested inside each other
  std::size_t max_count = 4096;      // elements of one list or fields of one record
  std::size_t max_text = 16 * 1024;  // bytes of one text or key
  std::size_t max_bytes = 1u << 20;  // the whole encoding
  std::size_t max_values = 65536;    // values in the whole tree, containers included
};

// The one codec for values that cross the network. A version byte, then one tagged value:
// whole numbers as zigzag varints, reals as 32 bits when that is exact and 64 otherwise,
// texts as a varint length and UTF-8 bytes, vectors and colours as 32-bit floats, lists and
// records as a varint count and their elements. Reals, vectors and colours must be finite.
class ValueCodec {
 public:
  static constexpr std::uint8_t FORMAT_VERSION = 1;

  // Nothing (and a reason in `error`) when the value breaks a limit or holds a non-finite
  // number, a text that is not UTF-8 or a key twice.
  static std::optional<std::vector<std::uint8_t>> encode(const NetValue& value, const ValueLimits& limits = {},
                                                         std::string* error = nullptr);
  // Safe on any bytes: it reads each byte at most once, allocates no more than the input
  // justifies, and gives nothing for anything malformed, over a limit or followed by extra bytes.
  static std::optional<NetValue> decode(std::span<const std::uint8_t> bytes, const ValueLimits& limits = {},
                                        std::string* error = nullptr);
};

}  // namespace zorvat
