/*
 * Fits the city picture into the board and draws the routes between missions on top of it.
 * art_rect is the one source of geometry: spot goes through it both for the route ends in draw and
 * for the node positions in sort_children, so picture, lines and nodes stay aligned at any size.
 */
#include "ui/hub/MapBoard.hpp"

#include <algorithm>
#include <cmath>

#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"
#include "ui/hub/MapNode.hpp"

namespace zorvat {

namespace {
const Color SHADOW{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace

MapBoard::MapBoard() : Control("MapBoard") {
  clip_contents = true;
  mouse_filter = MouseFilter::PASS;
}

Rect2 MapBoard::art_rect_for(Vec2 area, Vec2 art) {
  if (area.x <= 0.0f || art.x <= 0.0f || art.y <= 0.0f) return {{}, area};
  // The smaller scale lets KEEP fit on both axes. For an 880 by 720 area and a 2000 by 1000
  // picture, width gives 880 / 1760 = 0.5 and height 720 / 720 = 1, so the picture lands at 1000
  // by 500.
  const float k = std::min(area.x / (KEEP.size.x * art.x), area.y / (KEEP.size.y * art.y));
  const Vec2 size = art * k;
  const Vec2 keep_centre = KEEP.position + KEEP.size * 0.5f;
  return {area * 0.5f - Vec2{keep_centre.x * size.x, keep_centre.y * size.y}, size};
}

Rect2 MapBoard::art_rect() const { return art_rect_for(get_size(), texture ? texture->size() : Vec2{}); }

Vec2 MapBoard::spot(Vec2 f) const {
  const Rect2 r = art_rect();
  return r.position + Vec2{r.size.x * f.x, r.size.y * f.y};
}

Color MapBoard::route_color(const Route& r) {
  // A route can be next and done at once; it is then CYAN from here, yet solid.
  if (r.next) return Palette::CYAN;
  return r.done ? Palette::AMBER : LOCKED;
}

float MapBoard::dash_offset(const Route& r, double clock) {
  if (!r.next || r.done) return 0.0f;
  return static_cast<float>(std::fmod(DASH_SPEED * clock, static_cast<double>(DASH_PERIOD)));
}

std::vector<Vec2> MapBoard::route_points(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  // The control point lies 0.12 of the distance off the midpoint, and a quadratic curve reaches
  // half of that, so a route 200 long bows by 12.
  const Vec2 ctrl = (a + b) * 0.5f + Vec2{d.y, -d.x} * BOW;
  std::vector<Vec2> out;
  out.reserve(SAMPLES);
  for (int k = 0; k < SAMPLES; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(SAMPLES - 1);
    const float u = 1.0f - t;
    const Vec2 p = a * (u * u) + ctrl * (2.0f * u * t) + b * (t * t);
    if (p.distance_to(a) > TRIM && p.distance_to(b) > TRIM) out.push_back(p);
  }
  // A single leftover sample cannot make a line, so nodes too close together get an empty route,
  // which draw skips.
  if (out.size() < 2) out.clear();
  return out;
}

void MapBoard::draw(Canvas& canvas) {
  if (texture && texture->width() > 0 && get_size().x > 0.0f)
    canvas.draw_texture_rect_region(*texture, art_rect(), {});
  for (const Route& r : routes) {
    const auto pts = route_points(spot(r.from), spot(r.to));
    if (pts.empty()) continue;
    const Color col = route_color(r);
    canvas.draw_polyline(pts, SHADOW, 9.0f);
    if (route_solid(r)) {
      canvas.draw_polyline(pts, col.with_alpha(0.35f), 8.0f);
      canvas.draw_polyline(pts, col, 3.5f);
      continue;
    }
    const float o = dash_offset(r, clock);
    float d = 0.0f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      // Each sampled segment is drawn or skipped whole, judged by the distance at its start.
      if (std::fmod(d + o, DASH_PERIOD) < DASH_ON) canvas.draw_line(pts[i], pts[i + 1], col, 3.0f);
      d += pts[i].distance_to(pts[i + 1]);
    }
  }
}

void MapBoard::sort_children() {
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c) continue;
    if (auto* n = dynamic_cast<MapNode*>(c))
      fit_child_in_rect(n, {spot(n->spot) - MapNode::CENTRE, MapNode::SIZE});
    else
      fit_child_in_rect(c, {{}, get_size()});
  }
}

}  // namespace zorvat
