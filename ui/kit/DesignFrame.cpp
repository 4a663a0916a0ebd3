/*
 * Fits children laid out in design units to the real window: sort_children gives each control the
 * design size as its rectangle and the matching scale to draw at.
 */
#include "ui/kit/DesignFrame.hpp"

#include <algorithm>

namespace zorvat {

DesignFrame::DesignFrame() : Control("DesignFrame") {
  set_anchors_preset(Preset::FULL_RECT);
  mouse_filter = MouseFilter::IGNORE;
}

Control* DesignFrame::stage(Control& parent) {
  auto* stage = parent.make_child<DesignFrame>()->make_child<Control>("Stage");
  stage->mouse_filter = MouseFilter::IGNORE;
  return stage;
}

float DesignFrame::scale_for(Vec2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f) return 1.0f;
  // A 1600 x 720 window gives min(1.25, 1) = 1, so design_size is 1600 x 720 and the spare width
  // goes to the layout.
  return std::max(MIN_SCALE, std::min(size.x / DESIGN_W, size.y / DESIGN_H));
}

Vec2 DesignFrame::design_size() const { return get_size() * (1.0f / design_scale()); }

void DesignFrame::sort_children() {
  const float k = design_scale();
  const Rect2 area{{}, design_size()};
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c) continue;
    // With the pivot at the top-left corner, scaling leaves the child's origin where the layout
    // put it.
    c->pivot_offset = {};
    c->set_visual_scale({k, k});
    fit_child_in_rect(c, area);
  }
}

}  // namespace zorvat
