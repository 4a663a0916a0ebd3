#pragma once
#include "engine/math/Color.hpp"

namespace zorvat {

class Canvas;
class Center;
class Control;

// The dimming layer behind a modal panel over a mission. The overlay control covers the whole
// view, starts hidden and runs on while the mission it paused stands still; it draws the veil
// itself, under its panel.
class Veil {
 public:
  // Makes `overlay` such a layer.
  static void cover(Control& overlay);
  // A centring box over the whole of the overlay's design stage, to hold its panel.
  static Center* centre(Control& overlay);
  // Dims the whole of `overlay` in `color`; from its draw.
  static void draw(Control& overlay, Canvas& canvas, Color color);
};

}  // namespace zorvat
