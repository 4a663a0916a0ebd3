/*
 * Draws small pictograms from plain shapes, picked by a kind string. Glyph::draw hands its fields
 * to the static paint, which keeps no state and so also serves callers that have a canvas but no
 * control. paint turns fractions of the box into pixels and builds each picture from canvas fills
 * and from the helpers line, arc and outline_rect. Those helpers all end in stroke, which makes
 * the soft edges. Within a kind, later shapes cover earlier ones, so the order of the calls
 * matters.
 */
#include "ui/kit/Glyph.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/math/Geometry.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

namespace {

constexpr float DEG = geo::PI / 180.0f;
constexpr float FEATHER = 0.75f;  // px of fade on each side of a stroke
const Color SHADE{0.0f, 0.0f, 0.0f, 0.6f};

// A stroke along the points with a soft edge: a solid core and a band on each side that
// fades to clear, so thin diagonals do not stair-step on the software renderer.
void stroke(Canvas& canvas, std::span<const Vec2> pts, Color colour, float width, bool closed = false) {
  std::size_t n = pts.size();
  if (n < 2) return;
  // The core gives up one FEATHER of width so that the middle of the fade lands on the nominal
  // edge. At width 3, half is 1.125 and outer 1.875, with 1.5 midway between them. Very thin
  // strokes keep a core of 0.5 px.
  float half = std::max(width - FEATHER, 0.5f) * 0.5f;
  float outer = half + FEATHER;
  // The index wraps for closed paths. On an open path the wrapped segment from the last point to
  // the first is not asked for, because the end points borrow the normal of their one neighbouring
  // segment.
  auto normal_of = [&](std::size_t i) { return (pts[(i + 1) % n] - pts[i]).normalized().orthogonal(); };
  std::vector<Vec2> miter(n);
  std::vector<float> stretch(n);
  for (std::size_t i = 0; i < n; ++i) {
    bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    Vec2 np = has_prev ? normal_of((i + n - 1) % n) : normal_of(i);
    Vec2 nn = has_next ? normal_of(i) : np;
    Vec2 m = (np + nn).normalized();
    // Where the path turns straight back the two normals cancel out and leave no direction, so the
    // outgoing one stands in.
    if (m.is_zero_approx()) m = nn;
    miter[i] = m;
    // Lengthens the offset at a corner so that the stroke keeps its width along both segments: a
    // right angle gives 1 / 0.707, about 1.41. The floor of 0.3 limits the spike of a sharp corner
    // to about 3.3 times.
    stretch[i] = 1.0f / std::max(m.dot(nn), 0.3f);
  }
  // The same colour with zero alpha, so the band changes in opacity and not in hue.
  const Color clear = colour.with_alpha(0.0f);
  // A closed path has one more segment, which leads from the last point back to the first.
  std::size_t segs = closed ? n : n - 1;
  for (std::size_t i = 0; i < segs; ++i) {
    std::size_t j = (i + 1) % n;
    Vec2 ci = miter[i] * (half * stretch[i]), cj = miter[j] * (half * stretch[j]);
    Vec2 oi = miter[i] * (outer * stretch[i]), oj = miter[j] * (outer * stretch[j]);
    Vec2 core[4] = {pts[i] + ci, pts[j] + cj, pts[j] - cj, pts[i] - ci};
    canvas.draw_polygon(core, colour);
    Vec2 left[4] = {pts[i] + oi, pts[j] + oj, pts[j] + cj, pts[i] + ci};
    Color left_c[4] = {clear, clear, colour, colour};
    canvas.draw_polygon(left, left_c);
    Vec2 right[4] = {pts[i] - ci, pts[j] - cj, pts[j] - oj, pts[i] - oi};
    Color right_c[4] = {colour, colour, clear, clear};
    canvas.draw_polygon(right, right_c);
  }
}

void line(Canvas& canvas, Vec2 a, Vec2 b, Color colour, float width) {
  Vec2 pts[2] = {a, b};
  stroke(canvas, pts, colour, width);
}

void arc(Canvas& canvas, Vec2 centre, float radius, float from, float to, Color colour, float width) {
  // A full turn is stroked as a closed path and leaves out its end point, which would repeat the
  // first and give a segment of no length.
  bool full = std::fabs(to - from) >= geo::TAU - 1e-4f;
  // Aims at one segment for about 3 px of arc length, with at least 12. A full circle of radius 27
  // gets 56.
  int count = std::max(12, static_cast<int>(radius * std::fabs(to - from) / 3.0f));
  std::vector<Vec2> pts;
  for (int i = 0; i < (full ? count : count + 1); ++i)
    pts.push_back(centre + Vec2::from_angle(from + (to - from) * static_cast<float>(i) / static_cast<float>(count)) *
                               radius);
  stroke(canvas, pts, colour, width, full);
}

void outline_rect(Canvas& canvas, Rect2 r, Color colour, float width) {
  Vec2 e = r.end();
  Vec2 pts[4] = {r.position, {e.x, r.position.y}, e, {r.position.x, e.y}};
  stroke(canvas, pts, colour, width, true);
}

}  // namespace

Glyph::Glyph() : Control("Glyph") { mouse_filter = MouseFilter::IGNORE; }

std::unique_ptr<Glyph> Glyph::make(std::string kind, float px, Color colour, bool filled) {
  auto g = std::make_unique<Glyph>();
  g->kind = std::move(kind);
  g->color = colour;
  g->filled = filled;
  g->set_custom_minimum_size({px, px});
  return g;
}

void Glyph::draw(Canvas& canvas) { paint(canvas, kind, get_size(), color, filled); }

std::array<Vec2, 10> Glyph::_star(Vec2 centre, float outer, float inner) {
  std::array<Vec2, 10> pts;
  for (int k = 0; k < 10; ++k) {
    // With y pointing down, -90 degrees is straight up and growing angles run clockwise. Even
    // corners are tips and odd ones notches, so k = 2 is the tip at -18 degrees, to the upper
    // right.
    float a = (-90.0f + static_cast<float>(k) * 36.0f) * DEG;
    pts[static_cast<std::size_t>(k)] = centre + Vec2::from_angle(a) * (k % 2 == 0 ? outer : inner);
  }
  return pts;
}

void Glyph::paint(Canvas& canvas, std::string_view kind, Vec2 size, Color col, bool filled) {
  const float s = std::min(size.x, size.y);
  if (s <= 0.0f) return;
  const Vec2 c = size * 0.5f;
  // The line width follows the size, 4.8 px in a 64 px box; below 20 px the floor of 1.5 keeps
  // lines visible.
  const float w = std::max(1.5f, 0.075f * s);
  // P takes offsets from the centre as fractions of the smaller side. In a 40 px box P(0, -0.15f)
  // lies 6 px above the centre. R takes its top-left corner the same way, not its middle.
  auto P = [&](float x, float y) { return c + Vec2{x, y} * s; };
  auto R = [&](float x, float y, float rw, float rh) { return Rect2{P(x, y), Vec2{rw, rh} * s}; };

  if (kind == "coin") {
    canvas.draw_circle(c, 0.46f * s, col.darkened(0.35f));
    canvas.draw_circle(c, 0.38f * s, col);
    arc(canvas, c, 0.27f * s, 0.0f, geo::TAU, col.darkened(0.4f), 0.8f * w);
    line(canvas, P(0, -0.15f), P(0, 0.15f), col.darkened(0.45f), w);
  } else if (kind == "star") {
    auto pts = _star(c, 0.48f * s, 0.2f * s);
    // The star is the one kind that looks at `filled`; the others ignore it.
    if (filled)
      canvas.draw_polygon(pts, col);
    else
      stroke(canvas, pts, col, 0.8f * w, true);
  } else if (kind == "lock") {
    // From PI to TAU is the upper half of a circle, since y points down. The two legs carry on
    // from its ends and reach slightly into the body, so no gap shows.
    arc(canvas, P(0, -0.08f), 0.2f * s, geo::PI, geo::TAU, col, 1.3f * w);
    line(canvas, P(-0.2f, -0.08f), P(-0.2f, 0.02f), col, 1.3f * w);
    line(canvas, P(0.2f, -0.08f), P(0.2f, 0.02f), col, 1.3f * w);
    canvas.draw_rect(R(-0.3f, -0.02f, 0.6f, 0.44f), col);
    canvas.draw_circle(P(0, 0.17f), 0.06f * s, SHADE);
  } else if (kind == "map") {
    Vec2 pts[8] = {P(-0.42f, -0.3f), P(-0.14f, -0.4f), P(0.14f, -0.3f), P(0.42f, -0.4f),
                   P(0.42f, 0.3f),   P(0.14f, 0.4f),   P(-0.14f, 0.3f), P(-0.42f, 0.4f)};
    stroke(canvas, pts, col, w, true);
    // The two folds join corners of the outline, the second to the seventh and the third to the
    // sixth, so they must move together with pts.
    line(canvas, P(-0.14f, -0.4f), P(-0.14f, 0.3f), col, 0.7f * w);
    line(canvas, P(0.14f, -0.3f), P(0.14f, 0.4f), col, 0.7f * w);
    canvas.draw_circle(P(0.02f, -0.04f), 0.09f * s, col);
  } else if (kind == "armory") {
    outline_rect(canvas, R(-0.4f, 0.05f, 0.8f, 0.32f), col, w);
    line(canvas, P(-0.4f, 0.2f), P(0.4f, 0.2f), col, 0.6f * w);
    line(canvas, P(-0.42f, -0.2f), P(0.44f, -0.2f), col, 1.8f * w);
    line(canvas, P(-0.3f, -0.2f), P(-0.36f, -0.02f), col, 1.6f * w);
    line(canvas, P(0, -0.2f), P(-0.04f, -0.06f), col, 1.3f * w);
    line(canvas, P(0.2f, -0.32f), P(0.3f, -0.32f), col, w);
  } else if (kind == "coop") {
    for (float x : {-0.2f, 0.2f}) {
      const float hy = -0.12f;
      canvas.draw_circle(P(x, hy), 0.15f * s, col);
      canvas.draw_rect(R(x - 0.07f, hy - 0.03f, 0.14f, 0.05f), SHADE);
      Vec2 body[4] = {P(x - 0.16f, hy + 0.18f), P(x + 0.16f, hy + 0.18f), P(x + 0.22f, hy + 0.48f),
                      P(x - 0.22f, hy + 0.48f)};
      canvas.draw_polygon(body, col);
    }
  } else if (kind == "training") {
    const float ys[3] = {-0.2f, 0.0f, 0.2f};
    const float alphas[3] = {1.0f, 0.75f, 0.5f};
    for (int i = 0; i < 3; ++i) {
      float y = ys[i];
      Vec2 pts[3] = {P(-0.3f, y + 0.1f), P(0, y - 0.1f), P(0.3f, y + 0.1f)};
      // Multiplying by col.a keeps the fade in proportion when the caller passes a translucent
      // colour.
      stroke(canvas, pts, col.with_alpha(col.a * alphas[i]), 1.4f * w);
    }
  } else if (kind == "uplink") {
    line(canvas, P(0, -0.05f), P(0, 0.42f), col, 1.4f * w);
    line(canvas, P(-0.2f, 0.42f), P(0.2f, 0.42f), col, 1.4f * w);
    canvas.draw_circle(P(0, -0.1f), 0.08f * s, col);
    // The arcs span 108 degrees centred on straight up, around the same point as the disc.
    for (float r : {0.2f, 0.34f}) arc(canvas, P(0, -0.1f), r * s, -144.0f * DEG, -36.0f * DEG, col, w);
  } else if (kind == "sweep") {
    for (int k = 0; k < 8; ++k) {
      // The extra 0.2 radians tilt the whole burst, so none of its spokes is exactly level or
      // upright.
      Vec2 dir = Vec2::from_angle(static_cast<float>(k) * 45.0f * DEG + 0.2f);
      float out = k % 2 == 0 ? 0.44f : 0.32f;
      line(canvas, c + dir * (0.16f * s), c + dir * (out * s), col, 1.2f * w);
    }
    canvas.draw_circle(c, 0.15f * s, col);
  } else if (kind == "salvage") {
    outline_rect(canvas, R(-0.18f, -0.3f, 0.36f, 0.66f), col, 1.2f * w);
    canvas.draw_rect(R(-0.08f, -0.4f, 0.16f, 0.1f), col);
    Vec2 bolt[4] = {P(0.04f, -0.18f), P(-0.07f, 0.04f), P(0.07f, 0.04f), P(-0.04f, 0.24f)};
    stroke(canvas, bolt, col, w);
  } else if (kind == "rescue") {
    canvas.draw_circle(P(0, -0.24f), 0.12f * s, col);
    Vec2 body[4] = {P(-0.22f, 0.4f), P(-0.16f, -0.06f), P(0.16f, -0.06f), P(0.22f, 0.4f)};
    canvas.draw_polygon(body, col);
    line(canvas, P(0.3f, -0.1f), P(0.3f, 0.14f), col, 1.2f * w);
    line(canvas, P(0.18f, 0.02f), P(0.42f, 0.02f), col, 1.2f * w);
  } else if (kind == "hunt") {
    arc(canvas, c, 0.32f * s, 0.0f, geo::TAU, col, 1.2f * w);
    for (int k = 0; k < 4; ++k) {
      Vec2 dir = Vec2::from_angle(static_cast<float>(k) * 90.0f * DEG);
      line(canvas, c + dir * (0.18f * s), c + dir * (0.46f * s), col, 1.2f * w);
    }
    canvas.draw_circle(c, 0.06f * s, col);
  } else {
    canvas.draw_circle(c, 0.3f * s, col);
  }
}

}  // namespace zorvat
