#pragma once
#include <cstdint>

#include "engine/math/Vec2.hpp"

namespace zorvat {

// A kinematic circle moved by PhysicsSpace::move_and_slide. The owner sets the first four fields;
// the space fills the rest on every move.
struct CircleBody {
  Vec2 position;
  float radius = 16.0f;
  std::uint32_t layer = 0;
  std::uint32_t mask = 0;  // the layers it collides with; walls are LAYER_WALL

  // Results of the last move.
  Vec2 velocity;               // what is left of the asked velocity after sliding
  bool touched_wall = false;   // a wall stopped part of the motion
  Vec2 wall_normal;            // unit normal of the last wall met, zero when none
};

}  // namespace zorvat
