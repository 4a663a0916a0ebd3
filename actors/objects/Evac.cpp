/*
 * Watches whether the living pilots stand together in the zone and calls the ship once they have
 * held it long enough. The step runs a timer up or down from inside(), and ship_called locks it
 * after the call until rearm() clears both. Drawing follows the same flags: a drop zone, a dim
 * closed ring or the open pad, with open taking precedence over drop_zone.
 */
#include "actors/objects/Evac.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "actors/ActorWorld.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

// A world set beforehand is kept; otherwise the grandparent node is tried.
void Evac::enter_tree() {
  z_index = -1;
  if (!world && get_parent() && get_parent()->get_parent())
    world = dynamic_cast<ActorWorld*>(get_parent()->get_parent());
}

bool Evac::inside() const {
  if (!world || !world->game) return false;
  int in = 0;
  for (const Handle<EnemyTarget>& h : world->game->pilots) {
    if (!h || h->dead) continue;
    if (h->get_global_position().distance_to(position) > RADIUS) return false;
    ++in;
  }
  // With no living pilot the loop finds nobody outside, so the count is what keeps an empty zone
  // from passing.
  return in > 0;
}

void Evac::rearm() {
  ship_called = false;
  hold = 0.0f;
}

void Evac::physics_process(double dt) {
  const float step = static_cast<float>(dt);
  anim_t += step;
  if (open || drop_zone) queue_redraw();
  if (!open || !world || world->finished || ship_called) return;
  // Stepping out drains the timer at the rate it filled instead of resetting it: 1.5 s held and
  // 0.5 s away leaves 1.0 s.
  hold = inside() ? std::min(HOLD, hold + step) : std::max(0.0f, hold - step);
  if (hold >= HOLD) {
    ship_called = true;
    world->call_dropship();
  }
}

void Evac::draw(Canvas& canvas) {
  auto text = [this, &canvas](const char* s, Color c) {
    if (!world || !world->game || !world->game->font_display) return;
    auto& f = *world->game->font_display;
    const Vec2 m = f.measure(s, 26);
    canvas.draw_string(f, {-m.x * 0.5f, 178.0f - m.y}, s, 26, c);
  };
  if (!open && drop_zone) {
    canvas.draw_circle({}, RADIUS, Palette::CYAN.with_alpha(0.05f));
    canvas.draw_arc({}, RADIUS, 0.0f, geo::TAU, 72, Palette::CYAN.with_alpha(0.5f), 3.0f);
    for (int i = 0; i < 4; ++i) {
      const float ang = anim_t * 0.5f + geo::PI * 0.5f * static_cast<float>(i);
      const Vec2 d{std::cos(ang), std::sin(ang)};
      canvas.draw_line(d * 120.0f, d * 142.0f, Palette::CYAN, 4.0f);
    }
    text("DROP ZONE", Palette::CYAN);
    return;
  }
  if (!open) {
    canvas.draw_arc({}, 60.0f, 0.0f, geo::TAU, 48, Palette::DIM.with_alpha(0.25f), 2.0f);
    return;
  }
  canvas.draw_circle({}, RADIUS, Palette::GREEN.with_alpha(0.07f));
  canvas.draw_arc({}, RADIUS, 0.0f, geo::TAU, 72, Palette::GREEN.with_alpha(0.6f), 3.0f);
  if (!ship_called) {
    const float k = 1.0f + 0.05f * std::sin(4.0f * anim_t);
    std::array<Vec2, 4> arrow = {Vec2{0, -60} * k, Vec2{40, 30} * k, Vec2{0, 14} * k, Vec2{-40, 30} * k};
    canvas.draw_polygon(arrow, Color::hex("#12301F"));
    canvas.draw_polyline(arrow, Palette::GREEN, 3.0f, true);
    if (hold > 0.0f) {
      const float top = -geo::PI * 0.5f;
      // Starts at the top and sweeps in proportion to the hold, so 0.5 s of 2 draws a quarter
      // ring.
      canvas.draw_arc({}, 138.0f, top, top + geo::TAU * hold / HOLD, 64, Palette::GREEN, 8.0f);
    }
  }
  text("EVAC", Palette::GREEN);
}

}  // namespace zorvat
