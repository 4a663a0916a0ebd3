/*
 * Converts colours between hex text, float channels and packed bytes. Parsing rejects text by
 * length first and by digit second, so no partial colour gets out. Conversions back to bytes all
 * pass through channel, which clamps and rounds.
 */
#include "engine/math/Color.hpp"

#include <algorithm>

namespace zorvat {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128. Values above 1
// end at 255.
std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
  int d[8] = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    d[i] = hex_digit(text[i]);
    if (d[i] < 0) return std::nullopt;
  }
  if (text.size() == 3) {
    // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
    return Color{d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f};
  }
  auto byte = [&](int i) { return static_cast<std::uint8_t>(d[i] * 16 + d[i + 1]); };
  return rgba8(byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 255);
}

Color Color::hex(std::string_view text, Color fallback) { return parse(text).value_or(fallback); }

std::uint8_t Color::r8() const { return channel(r); }
std::uint8_t Color::g8() const { return channel(g); }
std::uint8_t Color::b8() const { return channel(b); }
std::uint8_t Color::a8() const { return channel(a); }

std::uint32_t Color::to_rgba32() const {
  return (std::uint32_t{r8()} << 24) | (std::uint32_t{g8()} << 16) | (std::uint32_t{b8()} << 8) | a8();
}

}  // namespace zorvat
