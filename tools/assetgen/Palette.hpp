#pragma once
#include "engine/math/Color.hpp"

// The game's named colours, as the art uses them.
namespace zorvat::assetgen::pal {

inline constexpr Color BG = Color::rgba8(0x0A, 0x10, 0x16);
inline constexpr Color INK = Color::rgba8(0xE4, 0xEE, 0xF2);
inline constexpr Color DIM = Color::rgba8(0x8F, 0xA3, 0xAE);
inline constexpr Color CYAN = Color::rgba8(0x3F, 0xD8, 0xE8);
inline constexpr Color AMBER = Color::rgba8(0xFF, 0xB5, 0x47);
inline constexpr Color RED = Color::rgba8(0xFF, 0x4D, 0x5E);
inline constexpr Color PINK = Color::rgba8(0xFF, 0x6B, 0xD6);
inline constexpr Color GREEN = Color::rgba8(0x62, 0xE3, 0x9A);
inline constexpr Color VIOLET = Color::rgba8(0xA8, 0x8B, 0xFF);
inline constexpr Color ACID = Color::rgba8(0xB6, 0xF0, 0x4A);

// Working shades for metal and shadow, mixed from BG and DIM.
inline constexpr Color STEEL_DARK = Color::rgba8(0x1C, 0x26, 0x2E);
inline constexpr Color STEEL = Color::rgba8(0x3A, 0x48, 0x52);
inline constexpr Color STEEL_LIGHT = Color::rgba8(0x6E, 0x80, 0x8C);
inline constexpr Color RIM = Color::rgba8(0x04, 0x07, 0x0A);

inline constexpr Color mix(Color a, Color b, float t) { return a.lerp(b, t); }

}  // namespace zorvat::assetgen::pal
