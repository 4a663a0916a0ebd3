/*
 * Uses one style box for drawing, sizing and layout: the box covers the whole control, and each
 * layout child is fitted into its content rectangle, so siblings overlap.
 */
#include "engine/ui/Panel.hpp"

#include <algorithm>

namespace zorvat {

Panel::Panel() { mouse_filter = MouseFilter::STOP; }

void Panel::set_style(std::shared_ptr<StyleBoxFlat> style) {
  _style = std::move(style);
  // Another box can bring other content margins, and these are part of the minimum size.
  update_minimum_size();
  queue_redraw();
}

const StyleBoxFlat& Panel::get_style() const { return _style ? *_style : get_theme().panel; }

Vec2 Panel::get_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 k = c->get_combined_minimum_size();
    m = {std::max(m.x, k.x), std::max(m.y, k.y)};
  }
  return m + get_style().minimum_size();
}

void Panel::sort_children() {
  Rect2 inner = get_style().content_rect({{}, get_size()});
  for (Control* c : layout_children()) fit_child_in_rect(c, inner);
}

void Panel::draw(Canvas& canvas) { get_style().draw(canvas, {{}, get_size()}); }

}  // namespace zorvat
