/*
 * Keeps each child control laid out in the design area and shrinks it to the real size.
 * sort_children() takes both values from the current size, so scale and area match.
 */
#include "ui/DesignFrame.hpp"

#include <algorithm>

namespace zorvat {

DesignFrame::DesignFrame() : Control("DesignFrame") {
  set_anchors_preset(Preset::FULL_RECT);
  mouse_filter = MouseFilter::IGNORE;
}

float DesignFrame::design_scale() const {
  Vec2 s = get_size();
  if (s.x <= 0.0f || s.y <= 0.0f) return 1.0f;
  return std::min({1.0f, s.x / MIN_W, s.y / MIN_H});
}

// A 576 x 648 frame has scale 0.5, so children get 1152 x 1296.
Vec2 DesignFrame::design_size() const { return get_size() * (1.0f / design_scale()); }

void DesignFrame::sort_children() {
  const float k = design_scale();
  const Rect2 area{{}, design_size()};
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c) continue;
    c->pivot_offset = {};
    c->set_visual_scale({k, k});
    fit_child_in_rect(c, area);
  }
}

}  // namespace zorvat
