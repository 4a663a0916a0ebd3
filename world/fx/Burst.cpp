/*
 * Throws squares out from the origin at random angles, slows them as they go and fades them
 * together over LIFE. setup replaces any earlier particles.
 */
#include "world/fx/Burst.hpp"

#include <numbers>

#include "engine/render/Canvas.hpp"

namespace zorvat {

void Burst::setup(Rng& rng, Color color, int count, float spread, float size) {
  _color = color;
  _bits.clear();
  for (int i = 0; i < count; ++i) {
    const float dir = rng.randf_range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float speed = rng.randf_range(0.35f * spread, spread);
    const float side = size * rng.randf_range(0.6f, 1.3f);
    _bits.push_back({{}, Vec2::from_angle(dir) * speed, side});
  }
}

void Burst::step(double dt) {
  for (Bit& b : _bits) {
    b.pos += b.vel * static_cast<float>(dt);
    // Drag is applied once per step, after the move, so the first step runs at full speed.
    b.vel *= DRAG;
  }
}

void Burst::draw(Canvas& canvas) {
  const Color c = _color.with_alpha(_color.a * static_cast<float>(1.0 - age() / LIFE));
  for (const Bit& b : _bits) canvas.draw_rect({b.pos.x - b.side * 0.5f, b.pos.y - b.side * 0.5f, b.side, b.side}, c);
}

}  // namespace zorvat
