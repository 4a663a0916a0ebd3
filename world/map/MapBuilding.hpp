#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/nav/GridCell.hpp"

namespace zorvat {

// One 4-connected block of wall cells as the map view draws it. Positions in map pixels.
struct MapBuilding {
  struct Prop {
    std::string_view kind;  // "ac", "vent", "solar", "antenna", "tank" or "pad"
    Vec2 point;
  };

  std::vector<GridCell> cells;  // in flood-fill order, which is also the drawing order
  Color roof;
  Color window;
  Color neon{0.0f, 0.0f, 0.0f, 0.0f};  // transparent: no neon
  std::vector<Prop> props;

  bool has_neon() const { return neon.a > 0.0f; }
};

}  // namespace zorvat
