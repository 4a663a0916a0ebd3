#include "engine/ui/StyleBoxFlat.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {
bool same(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }

// A convex outline filled, with repeated points dropped (ear clipping wants distinct points).
void fill(Canvas& canvas, const std::vector<Vec2>& pts, Color color) {
  std::vector<Vec2> clean;
  clean.reserve(pts.size());
  for (Vec2 p : pts)
    if (clean.empty() || !same(clean.back(), p)) clean.push_back(p);
  while (clean.size() > 1 && same(clean.front(), clean.back())) clean.pop_back();
  if (clean.size() >= 3) canvas.draw_polygon(clean, color);
}

// Draws the band between two contours of the same point count, colours per contour.
void band(Canvas& canvas, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color c_outer,
          Color c_inner) {
  std::size_t n = outer.size();
  if (n < 3 || inner.size() != n) return;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + 1) % n;
    Vec2 pts[4];
    Color cols[4];
    int k = 0;
    auto put = [&](Vec2 p, Color c) {
      if (k > 0 && same(pts[k - 1], p)) return;
      pts[k] = p;
      cols[k++] = c;
    };
    put(outer[i], c_outer);
    put(outer[j], c_outer);
    put(inner[j], c_inner);
    put(inner[i], c_inner);
    if (k > 1 && same(pts[0], pts[k - 1])) --k;
    if (k < 3) continue;
    if (std::fabs((pts[1] - pts[0]).cross(pts[k - 1] - pts[0])) < 1e-4f &&
        std::fabs((pts[2] - pts[1]).cross(pts[0] - pts[1])) < 1e-4f)
      continue;  // a side of zero width
    canvas.draw_polygon(std::span<const Vec2>(pts, k), std::span<const Color>(cols, k));
  }
}
}  // namespace

Rect2 StyleBoxFlat::content_rect(const Rect2& r) const {
  Vec2 pos = r.position + content_offset();
  Vec2 size = r.size - minimum_size();
  return {pos, {std::max(size.x, 0.0f), std::max(size.y, 0.0f)}};
}

void StyleBoxFlat::_corner_points(Vec2 corner, Vec2 inward, float cut_x, float cut_y, int corner_index,
                                  std::vector<Vec2>& out) const {
  // inward points from the corner into the box; the corner is walked clockwise.
  // Contours of one box must have the same point count, so a cut that an inset used up still
  // gives its points, all on the corner.
  int count = corner_radius[corner_index] <= 0.0f ? 1
              : corner_style == CornerStyle::CHAMFER ? 2
                                                     : std::max(1, corner_detail) + 1;
  if (cut_x <= 0.0f || cut_y <= 0.0f || count == 1) {
    for (int i = 0; i < count; ++i) out.push_back(corner);
    return;
  }
  Vec2 along_x{inward.x * cut_x, 0.0f}, along_y{0.0f, inward.y * cut_y};
  // Clockwise order: TL goes from the left edge to the top edge, TR from top to right, ...
  bool y_first = corner_index == TOP_LEFT || corner_index == BOTTOM_RIGHT;
  Vec2 a = y_first ? corner + along_y : corner + along_x;
  Vec2 b = y_first ? corner + along_x : corner + along_y;
  if (corner_style == CornerStyle::CHAMFER) {
    out.push_back(a);
    out.push_back(b);
    return;
  }
  Vec2 centre = corner + along_x + along_y;
  Vec2 ra = a - centre, rb = b - centre;
  float a0 = std::atan2(ra.y / cut_y, ra.x / cut_x);
  float a1 = std::atan2(rb.y / cut_y, rb.x / cut_x);
  float sweep = a1 - a0;
  while (sweep < 0.0f) sweep += geo::TAU;
  while (sweep > geo::TAU) sweep -= geo::TAU;
  int n = std::max(1, corner_detail);
  for (int i = 0; i <= n; ++i) {
    float t = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(centre + Vec2{std::cos(t) * cut_x, std::sin(t) * cut_y});
  }
}

void StyleBoxFlat::contour(const Rect2& rect, std::array<float, 4> inset, std::vector<Vec2>& out) const {
  out.clear();
  float x0 = rect.position.x + inset[LEFT], y0 = rect.position.y + inset[TOP];
  float x1 = rect.end().x - inset[RIGHT], y1 = rect.end().y - inset[BOTTOM];
  if (x1 < x0) x0 = x1 = (x0 + x1) * 0.5f;
  if (y1 < y0) y0 = y1 = (y0 + y1) * 0.5f;
  float w = x1 - x0, h = y1 - y0;
  // Each corner's cut shrinks by what the inset eats of it; a chamfer keeps its slope by moving
  // its diagonal in by the mean inset (the sqrt 2 of a 45-degree cut).
  const int sides_x[4] = {LEFT, RIGHT, RIGHT, LEFT};
  const int sides_y[4] = {TOP, TOP, BOTTOM, BOTTOM};
  const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const Vec2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  float limit = std::min(w, h) * 0.5f;
  for (int c = 0; c < 4; ++c) {
    float ix = inset[sides_x[c]], iy = inset[sides_y[c]];
    float r = corner_radius[c];
    float cut;
    if (corner_style == CornerStyle::CHAMFER)
      cut = r - (ix + iy) * (1.0f - 0.70710678f);
    else
      cut = r - (ix + iy) * 0.5f;
    cut = std::clamp(cut, 0.0f, limit);
    _corner_points(corners[c], inward[c], cut, cut, c, out);
  }
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect) const {
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  std::vector<Vec2> outer, inner, fringe;
  const std::array<float, 4> none{};
  if (shadow_color.a > 0.0f && shadow_size > 0.0f) {
    Rect2 sr{rect.position + shadow_offset, rect.size};
    contour(sr, none, inner);
    float g = -shadow_size;
    contour(sr, {g, g, g, g}, outer);
    fill(canvas, inner, shadow_color);
    band(canvas, outer, inner, shadow_color.with_alpha(0.0f), shadow_color);
  }
  contour(rect, none, outer);
  bool has_border = border_color.a > 0.0f &&
                    std::any_of(border_width.begin(), border_width.end(), [](float b) { return b > 0.0f; });
  if (has_border) {
    contour(rect, border_width, inner);
    if (draw_center && bg_color.a > 0.0f) fill(canvas, inner, bg_color);
    band(canvas, outer, inner, border_color, border_color);
  } else if (draw_center && bg_color.a > 0.0f) {
    fill(canvas, outer, bg_color);
  }
  if (anti_aliased) {
    // A one-pixel fringe fading out around the edge softens the diagonal cuts.
    Color edge = has_border ? border_color : bg_color;
    if (edge.a > 0.0f && (has_border || draw_center)) {
      contour(rect, {-1.0f, -1.0f, -1.0f, -1.0f}, fringe);
      if (fringe.size() == outer.size()) band(canvas, fringe, outer, edge.with_alpha(0.0f), edge);
    }
  }
}

}  // namespace zorvat
