#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvat {

// A colour in floats. Channels may exceed 1 for glow tints; drawing clamps them.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float pr, float pg, float pb, float pa = 1.0f) : r(pr), g(pg), b(pb), a(pa) {}

  // "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "#RGB"; nullopt when the text is no colour.
  static std::optional<Color> parse(std::string_view text);
  // As parse, with a fallback for text that is no colour.
  static Color hex(std::string_view text, Color fallback = Color{1, 0, 1, 1});
  static constexpr Color rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color lerp(const Color& to, float t) const {
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
  }
  Color lightened(float amount) const { return lerp(Color{1, 1, 1, a}, amount); }
  Color darkened(float amount) const { return lerp(Color{0, 0, 0, a}, amount); }
  // Packed 0xRRGGBBAA with channels clamped to [0, 1].
  std::uint32_t to_rgba32() const;
  std::uint8_t r8() const;
  std::uint8_t g8() const;
  std::uint8_t b8() const;
  std::uint8_t a8() const;
};

}  // namespace zorvat
