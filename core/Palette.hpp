#pragma once
#include <cstdint>

#include "engine/math/Color.hpp"
#include "engine/physics/PhysicsLayers.hpp"

namespace zorvat {

// The game's named colours and collision layers, shared by every screen and the mission world.
// Data rows carry colours as "#RRGGBB" text of the same form.
struct Palette {
  static inline const Color BG = Color::hex("#0A1016");
  static inline const Color FLOOR = Color::hex("#0E161D");
  static inline const Color STREET = Color::hex("#121D25");
  static inline const Color WALL = Color::hex("#1A2731");
  static inline const Color WALL_TOP = Color::hex("#15212A");
  static inline const Color EDGE = Color::hex("#2D404C");
  static inline const Color INK = Color::hex("#E4EEF2");
  static inline const Color DIM = Color::hex("#8FA3AE");
  static inline const Color CYAN = Color::hex("#3FD8E8");
  static inline const Color AMBER = Color::hex("#FFB547");
  static inline const Color RED = Color::hex("#FF4D5E");
  static inline const Color PINK = Color::hex("#FF6BD6");
  static inline const Color GREEN = Color::hex("#62E39A");
  static inline const Color VIOLET = Color::hex("#A88BFF");
  static inline const Color ACID = Color::hex("#B6F04A");
  // Translucent fill of the HUD and pause panels.
  static constexpr Color PANEL{0.043f, 0.078f, 0.106f, 0.86f};

  // Layer bits, the same numbers the physics space uses.
  static constexpr std::uint32_t L_WALL = LAYER_WALL;
  static constexpr std::uint32_t L_PILOT = LAYER_PILOT;
  static constexpr std::uint32_t L_ENEMY = LAYER_ENEMY;
};

}  // namespace zorvat
