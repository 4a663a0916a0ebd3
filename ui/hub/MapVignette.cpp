/*
 * Shades a rectangle's edges with a ring of quads whose corner colours run from transparent on the
 * inside to dark on the outside.
 */
#include "ui/hub/MapVignette.hpp"

#include <cmath>

#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
constexpr int SEGMENTS = 48;
// The outer ring lies past the corners, so the band covers the whole rectangle.
constexpr float OUTER_RADIUS = 0.75f;
}  // namespace

MapVignette::MapVignette() : Control("MapVignette") {
  set_anchors_preset(Preset::FULL_RECT);
  mouse_filter = MouseFilter::IGNORE;
}

void MapVignette::draw(Canvas& canvas) {
  const Vec2 s = get_size();
  if (s.x <= 0.0f || s.y <= 0.0f) return;
  const Vec2 c = s * 0.5f;
  const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
  const Color dark{0.0f, 0.0f, 0.0f, EDGE_ALPHA};
  // Scaling by width and height makes the ring an ellipse; a radius of 0.5 touches the edges, and
  // the corners lie at about 0.707.
  auto at = [&](int i, float radius) {
    const float a = 2.0f * geo::PI * static_cast<float>(i) / SEGMENTS;
    return c + Vec2{std::cos(a) * s.x * radius, std::sin(a) * s.y * radius};
  };
  for (int i = 0; i < SEGMENTS; ++i) {
    // The last quad ends at i = 48, a full turn, which closes the ring; nothing is drawn inside
    // CLEAR_RADIUS.
    Vec2 quad[4] = {at(i, CLEAR_RADIUS), at(i + 1, CLEAR_RADIUS), at(i + 1, OUTER_RADIUS), at(i, OUTER_RADIUS)};
    Color cols[4] = {clear, clear, dark, dark};
    canvas.draw_polygon(quad, cols);
  }
}

}  // namespace zorvat
