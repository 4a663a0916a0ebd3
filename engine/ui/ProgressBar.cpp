/*
 * Stores a value and a range as given and turns them into a fill width only when drawing, so the
 * two can be set in either order.
 */
#include "engine/ui/ProgressBar.hpp"

#include <algorithm>

namespace zorvat {

ProgressBar::ProgressBar() { mouse_filter = MouseFilter::IGNORE; }

void ProgressBar::set_range(double min, double max) {
  _min = min;
  _max = max;
  queue_redraw();
}

void ProgressBar::set_value(double v) {
  if (v == _value) return;
  _value = v;
  queue_redraw();
}

double ProgressBar::get_ratio() const {
  // The negated test also catches a NaN bound, besides an empty or reversed range, before the
  // division.
  if (!(_max > _min)) return 0.0;
  return std::clamp((_value - _min) / (_max - _min), 0.0, 1.0);
}

void ProgressBar::set_style(std::shared_ptr<StyleBoxFlat> background, std::shared_ptr<StyleBoxFlat> fill) {
  _background = std::move(background);
  _fill = std::move(fill);
  queue_redraw();
}

void ProgressBar::draw(Canvas& canvas) {
  const Theme& t = get_theme();
  Vec2 s = get_size();
  (_background ? *_background : t.progress_background).draw(canvas, {{}, s});
  float w = s.x * static_cast<float>(get_ratio());
  // A fill under one pixel is skipped.
  if (w >= 1.0f) (_fill ? *_fill : t.progress_fill).draw(canvas, {{}, {w, s.y}});
}

}  // namespace zorvat
