#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Node.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/physics/PhysicsLayers.hpp"

namespace zorvat {

// The map's static walls as one body: a rectangle per horizontal run of wall cells. It only
// gets hit; moves and rays are answered by the world's physics space, which holds the same
// rectangles.
class WallBody : public Node {
 public:
  WallBody() : Node("Walls") {}

  std::uint32_t layer = LAYER_WALL;
  std::uint32_t mask = 0;
  std::vector<Rect2> shapes;
};

}  // namespace zorvat
