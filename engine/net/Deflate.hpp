#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zorvat {

// Raw deflate streams (no zlib header or checksum), as the snapshot chunks carry them.
class Deflate {
 public:
  // A preset dictionary, when given, must be the one the other side inflates with.
  static std::optional<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> bytes, int level = 6,
                                                           std::span<const std::uint8_t> dictionary = {});
  // Inflates a whole stream to at most `max_size` bytes. Anything larger (a bomb), a cut or
  // corrupt stream, or bytes after the stream's end give nothing. Memory stays under max_size.
  static std::optional<std::vector<std::uint8_t>> inflate(std::span<const std::uint8_t> bytes,
                                                          std::size_t max_size);
};

}  // namespace zorvat
