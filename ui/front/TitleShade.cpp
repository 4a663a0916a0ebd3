/*
 * Paints a shade in twelve upright strips whose corner colours blend from dark at the left edge to
 * clear at reach of the width.
 */
#include "ui/front/TitleShade.hpp"

#include <array>
#include <cmath>

#include "engine/render/Canvas.hpp"

namespace zorvat {

TitleShade::TitleShade() : Control("TitleShade") { mouse_filter = MouseFilter::IGNORE; }

void TitleShade::draw(Canvas& canvas) {
  Vec2 s = get_size();
  if (s.x <= 0.0f || s.y <= 0.0f) return;
  // Strips with an eased falloff: a straight ramp shows a visible edge where it ends.
  constexpr int STRIPS = 12;
  float end = s.x * reach;
  auto alpha_at = [this](float t) {
    float u = 1.0f - t;
    // This is the smoothstep curve, level at both ends: halfway, a strength of 0.92 gives 0.46.
    return strength * u * u * (3.0f - 2.0f * u);
  };
  for (int i = 0; i < STRIPS; ++i) {
    float t0 = static_cast<float>(i) / STRIPS, t1 = static_cast<float>(i + 1) / STRIPS;
    std::array<Vec2, 4> pts = {Vec2{end * t0, 0.0f}, Vec2{end * t1, 0.0f}, Vec2{end * t1, s.y}, Vec2{end * t0, s.y}};
    // Neighbouring strips use the same alpha where they meet, so no seam shows.
    Color a = color.with_alpha(alpha_at(t0)), b = color.with_alpha(alpha_at(t1));
    std::array<Color, 4> cols = {a, b, b, a};
    canvas.draw_polygon(pts, cols);
  }
}

}  // namespace zorvat
