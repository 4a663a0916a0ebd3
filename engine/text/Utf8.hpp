#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvat {

// UTF-8 reading for text layout. Bad bytes read as U+FFFD, one per byte, so broken text still
// lays out instead of stopping.
class Utf8 {
 public:
  static constexpr char32_t REPLACEMENT = 0xFFFD;

  // The code point at s[i], moving i past it; i must be below s.size().
  static char32_t next(std::string_view s, std::size_t& i);
  static std::vector<char32_t> decode(std::string_view s);
  static void append(std::string& out, char32_t cp);
};

}  // namespace zorvat
