/*
 * Darkens the edges of the hub's backdrop with polygons whose corner colours differ, so the
 * renderer blends the opacity between them. A resize queues a new draw, and the bands are worked
 * out again from the current size.
 */
#include "ui/hub/HangarShade.hpp"

#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
// A rectangle whose opacity runs from `from` at one edge to `to` at the other.
void gradient(Canvas& c, Rect2 r, bool horizontal, float from, float to) {
  const Color a = Palette::BG.with_alpha(from), b = Palette::BG.with_alpha(to);
  Vec2 p0 = r.position, p2 = r.end();
  Vec2 pts[4] = {p0, {p2.x, p0.y}, p2, {p0.x, p2.y}};
  Color cols[4] = {a, horizontal ? b : a, b, horizontal ? a : b};
  c.draw_polygon(pts, cols);
}
}  // namespace

HangarShade::HangarShade() : Control("HangarShade") {
  set_anchors_preset(Preset::FULL_RECT);
  mouse_filter = MouseFilter::IGNORE;
}

void HangarShade::draw(Canvas& c) {
  const Vec2 s = get_size();
  gradient(c, {{0, 0}, {s.x, s.y * 0.22f}}, false, 0.75f, 0.0f);
  gradient(c, {{0, s.y * 0.62f}, {s.x, s.y * 0.38f}}, false, 0.0f, 0.85f);
  // At a width of 1000 the ramp starts at 380, reaches 0.92 at 700, and the flat block continues
  // from there at the same opacity, so no seam shows.
  const float gone = s.x * (1.0f - GONE_FROM_RIGHT), solid = s.x * (1.0f - SOLID_FROM_RIGHT);
  gradient(c, {{gone, 0}, {solid - gone, s.y}}, true, 0.0f, 0.92f);
  c.draw_rect({{solid, 0}, {s.x - solid, s.y}}, Palette::BG.with_alpha(0.92f));
}

}  // namespace zorvat
