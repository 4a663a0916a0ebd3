#pragma once
#include "engine/ui/Control.hpp"

namespace zorvat {

// The one scaling rule of every front-end screen: it fills its parent and lays its children
// out for a 1280 x 720 window, drawn at k = min(width / 1280, height / 720). A 640 x 360 page,
// the 1280 x 720 window and a 1920 x 1080 desktop so show the same layout, scaled; a window of
// another shape gives the extra room to its longer side. It lets the pointer through.
class DesignFrame : public Control {
 public:
  static constexpr float DESIGN_W = 1280.0f;
  static constexpr float DESIGN_H = 720.0f;
  // Below this the screens would be unreadable anyway; it only keeps the division sane.
  static constexpr float MIN_SCALE = 0.1f;

  DesignFrame();

  // A frame over the whole of `parent` holding one design-sized control to place anchored
  // children on (the frame itself stretches each child over the design size).
  static Control* stage(Control& parent);

  // The scale for a window (or parent) of `size`: 1 at the design size.
  static float scale_for(Vec2 size);
  // The scale the children are drawn at.
  float design_scale() const { return scale_for(get_size()); }
  // The size the children are laid out in.
  Vec2 design_size() const;

 protected:
  void sort_children() override;
};

}  // namespace zorvat
