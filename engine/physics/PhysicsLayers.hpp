#pragma once
#include <cstdint>

namespace zorvat {

// Collision layer bits. Walls are static; pilots and enemies are kinematic and collide with walls only.
constexpr std::uint32_t LAYER_WALL = 1u;
constexpr std::uint32_t LAYER_PILOT = 2u;
constexpr std::uint32_t LAYER_ENEMY = 4u;

}  // namespace zorvat
