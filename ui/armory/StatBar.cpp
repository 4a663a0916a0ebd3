/*
 * Lays out one stat row as name, empty slot and value, then paints the bar itself over the slot.
 * The fill is fixed at construction; process() only advances the clock, and draw() scales the fill
 * by the growth at that moment.
 */
#include "ui/armory/StatBar.hpp"

#include <algorithm>
#include <cmath>

#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

StatBar::StatBar(Game& game, std::string stat, std::string value, double fraction, Color colour)
    : _stat(std::move(stat)), _value(std::move(value)), _fill(fill_for(fraction)), _color(colour) {
  set_name("StatBar");
  set_separation(12.0f);
  mouse_filter = MouseFilter::IGNORE;
  auto name = Style::label(game, _stat, 18, Palette::DIM, true);
  name->set_custom_minimum_size({NAME_W, 0.0f});
  name->set_clip_text(true);
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  add_child(std::move(name));
  // The bar itself is drawn by the row over this empty slot.
  auto bar = std::make_unique<Control>("Bar");
  bar->mouse_filter = MouseFilter::IGNORE;
  bar->set_custom_minimum_size({BAR_MIN_W, BAR_H});
  bar->set_h_size_flags(SIZE_EXPAND_FILL);
  bar->set_v_size_flags(SIZE_SHRINK_CENTER);
  _bar = add_child(std::move(bar));
  auto val = Style::label(game, _value, 18, Palette::INK);
  val->set_custom_minimum_size({VALUE_W, 0.0f});
  val->set_clip_text(true);
  val->set_v_size_flags(SIZE_SHRINK_CENTER);
  add_child(std::move(val));
}

double StatBar::fill_for(double fraction) {
  if (std::isnan(fraction)) return MIN_FILL;
  return std::clamp(fraction, MIN_FILL, 1.0);
}

// Fast at first, then slowing: halfway, at 0.175 s, the bar has 1 - 0.5^3 = 0.875 of its length.
double StatBar::growth(double t) {
  const double u = std::clamp(t / GROW_S, 0.0, 1.0);
  return 1.0 - std::pow(1.0 - u, 3.0);
}

Rect2 StatBar::bar_rect() const {
  if (!_bar) return {};
  const Rect2 r = _bar->get_rect();
  return {r.position, {r.size.x, BAR_H}};
}

void StatBar::process(double dt) {
  // Redraws stop once the growth is over. The last step may overshoot GROW_S, which growth()
  // clamps, so the final redraw shows the full fill.
  if (_t >= GROW_S) return;
  _t += dt;
  queue_redraw();
}

void StatBar::draw(Canvas& canvas) {
  const Rect2 area = bar_rect();
  const Vec2 at = area.position;
  canvas.draw_rect({{at.x, at.y + TRACK_TOP}, {area.size.x, TRACK_H}}, TRACK);
  // A 200-pixel slot with a fill of 0.5 ends at 100 pixels, and at 87.5 halfway through the
  // growth.
  const float end = area.size.x * static_cast<float>(_fill * grown());
  if (end > 0.0f) canvas.draw_rect({{at.x, at.y + TRACK_TOP}, {end, TRACK_H}}, _color);
  // Before the fill is wider than the marker, the marker waits at the left edge.
  canvas.draw_rect({{at.x + std::max(0.0f, end - MARKER_W), at.y + MARKER_TOP}, {MARKER_W, MARKER_H}}, _color.lightened(0.5f));
}

}  // namespace zorvat
