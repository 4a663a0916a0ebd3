#pragma once
#include <string>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

// One on-screen touch button, rebuilt from the screen, the size setting and the pilot whenever
// it is needed. Positions and radii are in HUD units.
struct TouchButton {
  std::string action;  // the input action it presses
  Vec2 c;              // centre
  float r = 0.0f;      // radius
  std::string label;
  std::string hint;  // empty: none
  Color col;
  int slot = -1;  // call-in buttons only: 0 to 2
};

}  // namespace zorvat
