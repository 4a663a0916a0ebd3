/*
 * Fills a progress value while the relay is ACTIVE and a pilot stands near, then reports itself
 * complete. physics_process is the only place here that moves progress and the dish angle; label
 * and draw just read them with the state, so the look follows the last step. The live test,
 * nearness test, work step and completion are shared with the other mission tasks through
 * MissionTask.
 */
#include "actors/objects/Relay.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "actors/ActorWorld.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

std::string Relay::label() const {
  const std::string base = _numbered("RELAY");
  if (state == DONE) return base + " · ONLINE";
  // The cast cuts the fraction off, so 0.999 still reads 99% and the label can't claim 100% early.
  if (state == ACTIVE && progress > 0.0f) return base + " · " + std::to_string(static_cast<int>(progress * 100.0f)) + "%";
  return base;
}

void Relay::enter_tree() {
  MissionTask::enter_tree();
  z_index = -1;
}

void Relay::physics_process(double dt) {
  const float step = static_cast<float>(dt);
  queue_redraw();
  // Stands ahead of the returns below, or a finished relay's dish would stop turning.
  if (state == DONE) dish += DISH_DONE * step;
  if (!_live() || state != ACTIVE) return;
  if (!pilot_near()) return;
  _work(step, WORK_TIME);
  // The dish speeds up with the work, from 1 rad/s at the start to 6 near the end; at half
  // progress it turns at 3.5 rad/s.
  dish += (1.0f + 5.0f * progress) * step;
  if (progress >= 1.0f) {
    world->burst(position, Palette::GREEN, 30, 300.0f, 6.0f);
    _complete();
  }
}

void Relay::draw(Canvas& canvas) {
  const Color c = state == DONE ? Palette::GREEN : (state == ACTIVE ? Palette::AMBER : Palette::DIM);
  const float a = state == WAITING ? 0.45f : 1.0f;
  if (state == ACTIVE) {
    const bool near = pilot_near();
    canvas.draw_circle({}, RADIUS, c.with_alpha(near ? 0.10f : 0.05f));
    _draw_ring(canvas, RADIUS, c, 0.35f);
  }
  std::array<Vec2, 6> hex;
  std::array<Vec2, 6> shadow;
  for (int i = 0; i < 6; ++i) {
    const float ang = geo::TAU * static_cast<float>(i) / 6.0f;
    hex[static_cast<std::size_t>(i)] = Vec2{std::cos(ang), std::sin(ang)} * 58.0f;
    shadow[static_cast<std::size_t>(i)] = hex[static_cast<std::size_t>(i)] + Vec2{0.0f, 6.0f};
  }
  canvas.draw_polygon(shadow, Color{0, 0, 0, 0.4f * a});
  canvas.draw_polygon(hex, Palette::WALL.with_alpha(a));
  canvas.draw_polyline(hex, c.with_alpha(0.8f * a), 3.0f, true);
  for (int i = 0; i < 4; ++i) {
    // Four struts on the diagonals: 45, 135, 225 and 315 degrees.
    const float ang = geo::PI * 0.25f + geo::PI * 0.5f * static_cast<float>(i);
    const Vec2 d{std::cos(ang), std::sin(ang)};
    canvas.draw_line(d * 22.0f, d * 50.0f, c.with_alpha(0.6f * a), 4.0f);
  }
  canvas.draw_arc({}, 74.0f, 0.0f, geo::TAU, 64, Palette::BG.with_alpha(0.7f * a), 9.0f);
  const float fill = state == DONE ? 1.0f : progress;
  if (fill > 0.0f) {
    // y grows downward, so minus a quarter turn is the top and the arc fills clockwise; progress
    // 0.25 ends it at the right.
    const float top = -geo::PI * 0.5f;
    canvas.draw_arc({}, 74.0f, top, top + geo::TAU * fill, 64, c.with_alpha(a), 9.0f);
  }
  const Vec2 dir{std::cos(dish), std::sin(dish)};
  canvas.draw_circle({}, 18.0f, Palette::EDGE.with_alpha(a));
  canvas.draw_line(-dir * 16.0f, dir * 26.0f, c.with_alpha(a), 6.0f);
  canvas.draw_circle(dir * 26.0f, 6.0f, c.with_alpha(a));
  _draw_label(canvas, label(), 104.0f - 24.0f, 24, c.with_alpha(a));
  if (state == ACTIVE) _draw_boost(canvas, 128.0f);
}

}  // namespace zorvat
