/*
 * Fixes the points once in setup, so a jagged line keeps its shape while draw fades it as a wide
 * glow, a coloured line and a thin white core.
 */
#include "world/fx/LineFlash.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.hpp"

namespace zorvat {

void LineFlash::setup(Vec2 a, Vec2 b, Color color, float width, bool jagged, Rng& rng) {
  _color = color;
  _width = width;
  _points = {a};
  if (jagged) {
    const Vec2 d = b - a;
    const float len = d.length();
    // Coinciding ends have no normal; zero avoids the division.
    const Vec2 normal = len > 0.0f ? Vec2{-d.y / len, d.x / len} : Vec2{};
    // A length of 200 gives 5 steps, so 4 inner points.
    const int steps = std::max(2, static_cast<int>(std::floor(len / JAG_STEP)));
    for (int i = 1; i < steps; ++i)
      _points.push_back(a + d * (static_cast<float>(i) / static_cast<float>(steps)) +
                        normal * rng.randf_range(-JAG, JAG));
  }
  _points.push_back(b);
}

void LineFlash::draw(Canvas& canvas) {
  const float a = static_cast<float>(1.0 - age() / LIFE);
  canvas.draw_polyline(_points, _color.with_alpha(0.3f * a), 3.0f * _width);
  canvas.draw_polyline(_points, _color.with_alpha(a), _width);
  canvas.draw_polyline(_points, Color{1, 1, 1, a}, std::max(1.0f, 0.35f * _width));
}

}  // namespace zorvat
