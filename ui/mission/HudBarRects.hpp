#pragma once
#include "engine/math/Rect2.hpp"

namespace zorvat {

// The status bar's three rectangles in HUD units: the health panel at the bottom centre and
// the two pills beside it. Read by the bar's drawing, the pill clicks and the touch controls.
struct HudBarRects {
  Rect2 panel;
  Rect2 chips;
  Rect2 zorvation;
};

}  // namespace zorvat
