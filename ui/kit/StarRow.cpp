/*
 * Draws three stars in a row and runs one clock for the pop-in of those just won. set_stars
 * restarts the clock, process advances it and asks for redraws, and draw works out each star's
 * size from it, so no star keeps a state of its own.
 */
#include "ui/kit/StarRow.hpp"

#include <algorithm>
#include <cmath>

#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "ui/kit/Glyph.hpp"

namespace zorvat {

namespace {
const Color OFF_FILL = Color::hex("#1B2631");
const Color OFF_LINE = Color::hex("#56656F");
}  // namespace

StarRow::StarRow() : Control("StarRow") { mouse_filter = MouseFilter::IGNORE; }

void StarRow::set_stars(std::array<bool, 3> won, std::array<bool, 3> new_ones) {
  stars = won;
  fresh = new_ones;
  bool any = std::any_of(fresh.begin(), fresh.end(), [](bool b) { return b; });
  _anim = any ? 0.0 : AT_REST;
  set_custom_minimum_size({star_size * 2.4f * 3.0f, star_size * 2.2f});
  queue_redraw();
}

std::array<Vec2, 10> StarRow::star_points(Vec2 centre, float radius) {
  return Glyph::_star(centre, radius, radius * INNER_RATIO);
}

void StarRow::process(double dt) {
  // The last star settles at 0.8 + 0.35 = 1.15 s, well before this limit, and a row at rest starts
  // beyond it and asks for no redraws.
  if (_anim >= ANIMATE_FOR) return;
  _anim += dt;
  queue_redraw();
}

void StarRow::draw(Canvas& canvas) {
  for (int i = 0; i < 3; ++i) {
    std::size_t n = static_cast<std::size_t>(i);
    Vec2 centre{star_size * 1.2f + static_cast<float>(i) * star_size * 2.4f, get_size().y * 0.5f};
    float r = star_size;
    bool on = stars[n];
    if (on && fresh[n]) {
      // For the third star at 0.975 s, k is 0.175 / 0.35 = 0.5 and the size factor is 0.2 + 0.4 +
      // 0.25 = 0.85.
      double k = std::clamp((_anim - STAGGER_S * i) / GROW_S, 0.0, 1.0);
      // Until its turn comes the star waits, drawn off at full size.
      if (k <= 0.0)
        on = false;
      else
        r = star_size * static_cast<float>(0.2 + 0.8 * k + 0.25 * std::sin(k * geo::PI));
    }
    auto pts = star_points(centre, r);
    if (on) {
      canvas.draw_polygon(pts, Palette::AMBER);
      canvas.draw_circle(centre, r * 1.3f, Palette::AMBER.with_alpha(0.12f));
    } else {
      canvas.draw_polygon(pts, OFF_FILL);
    }
    canvas.draw_polyline(pts, on ? Palette::AMBER : OFF_LINE, 2.0f, true);
  }
}

}  // namespace zorvat
