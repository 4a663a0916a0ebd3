#pragma once
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Pilot;

// The touch controls' shared geometry and fills, which the HUD's key hints use as well. All
// positions are in HUD units.
class TouchPad {
 public:
  static inline const Color MISSILE_COL = Color::hex("#FF6A3D");

  // The centre of call-in slot i's circle: top right, below the minimap.
  static Vec2 call_spot(Vec2 screen, int i);
  // Missiles held plus the part of the next one, over the pod's capacity.
  static float missile_fill(const Pilot& pilot);
  // The same for grenades.
  static float grenade_fill(const Pilot& pilot);
};

}  // namespace zorvat
