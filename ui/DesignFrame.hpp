#pragma once
#include "engine/ui/Control.hpp"

namespace zorvat {

// Fills its parent and lays its children out at a design size of at least MIN_SIZE, scaled
// down uniformly when the window is smaller, so a screen built for a desktop window still fits
// a small phone-sized one. It lets the pointer through.
class DesignFrame : public Control {
 public:
  static constexpr float MIN_W = 1152.0f;
  static constexpr float MIN_H = 648.0f;

  DesignFrame();

  // The scale the children are drawn at: 1 for windows of at least MIN_SIZE.
  float design_scale() const;
  // The size the children are laid out in.
  Vec2 design_size() const;

 protected:
  void sort_children() override;
};

}  // namespace zorvat
