/*
 * Draws a shock ring whose size, turn and fade all follow from the age, so it needs no step of its
 * own.
 */
#include "world/fx/Ring.hpp"

#include <numbers>

#include "engine/render/Canvas.hpp"

namespace zorvat {

float Ring::current_radius() const {
  const float k = static_cast<float>(age() / LIFE);
  // Quadratic ease-out: at half the life, 1 - 0.5 * 0.5 = 0.75 of the radius is reached.
  return _radius * (1.0f - (1.0f - k) * (1.0f - k));
}

void Ring::draw(Canvas& canvas) {
  constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
  const float k = static_cast<float>(age() / LIFE);
  const float r = current_radius();
  if (r <= 0.0f) return;
  const int points = 48;
  canvas.draw_circle({}, r, _color.with_alpha(0.3f * (1.0f - k)));
  canvas.draw_arc({}, r, 0.0f, TURN, points, Color{1, 1, 1, 1.0f - 0.7f * k}, 14.0f * (1.0f - k) + 3.0f);
  canvas.draw_arc({}, 0.85f * r, 0.0f, TURN, points, _color.with_alpha(0.9f * (1.0f - k)), 8.0f);
  for (int i = 0; i < SPOKES; ++i) {
    // Adding k turns the spokes by up to one radian over the life.
    const float at = static_cast<float>(i) * TURN / SPOKES + k;
    canvas.draw_line(Vec2::from_angle(at) * (0.6f * r), Vec2::from_angle(at + 0.15f) * r,
                     _color.with_alpha(0.6f * (1.0f - k)), 2.0f);
  }
}

}  // namespace zorvat
