#pragma once
#include <functional>

#include "engine/ui/Control.hpp"

namespace zorvat {

class Canvas;

// The HUD's full-screen drawing surface: redrawn every frame by its owner's painter, and
// transparent to the mouse and to touches.
class HudSurface : public Control {
 public:
  HudSurface() : Control("HudDraw") {
    set_anchors_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;
  }
  std::function<void(Canvas&)> painter;

 protected:
  void draw(Canvas& canvas) override {
    if (painter) painter(canvas);
  }
};

}  // namespace zorvat
