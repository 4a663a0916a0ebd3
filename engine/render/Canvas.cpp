/*
 * Records draw calls as triangles in one shared vertex array and one shared index array, with
 * commands marking the ranges they use. A shape opens its command with _begin, then _vertex and
 * _triangle append to the newest command, so one must exist by then. Lines, outlines and arcs go
 * through _strip, which emits quads. Bounds and index are computed on demand and cached until the
 * next _begin or clear. Scratch buffers are reused between calls, so their content means nothing
 * once a draw call ends.
 */
#include "engine/render/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/Geometry.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {
SDL_Color to_sdl(Color c) { return {c.r8(), c.g8(), c.b8(), c.a8()}; }

// One counter serves all canvases, so two canvases that change separately never receive the same
// number.
std::uint64_t next_version() {
  static std::uint64_t last = 0;
  return ++last;
}

// Radius 4 gives 3 + 8 = 11, raised to 12; radius 40 gives 38; from about 118 on the count stays
// at 96.
int circle_segments(float radius) { return std::clamp(static_cast<int>(radius * 0.75f) + 8, 12, 96); }

bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  // Mixed signs mean the point is outside. Accepting either single sign makes the test work for
  // both windings, and a point exactly on an edge counts as inside.
  return !(neg && pos);
}
}  // namespace

void Canvas::clear() {
  _commands.clear();
  _vertices.clear();
  _indices.clear();
  _bounds_valid = false;
  _index_valid = false;
  _version = next_version();
}

void Canvas::_begin(Kind kind, const Texture* texture) {
  _bounds_valid = false;
  _index_valid = false;
  _version = next_version();
  // The command starts empty at the current ends of both arrays; _vertex and _triangle then grow
  // its counts.
  _commands.push_back({kind, texture, static_cast<int>(_vertices.size()), 0, static_cast<int>(_indices.size()), 0});
}

int Canvas::_vertex(Vec2 p, SDL_Color c, Vec2 uv) {
  _vertices.push_back({{p.x, p.y}, c, {uv.x, uv.y}});
  Command& cmd = _commands.back();
  ++cmd.vertex_count;
  // The index is absolute within the canvas, not relative to the command: a rectangle drawn after
  // 10 vertices uses 10 to 13.
  return static_cast<int>(_vertices.size()) - 1;
}

void Canvas::_triangle(int a, int b, int c) {
  _indices.insert(_indices.end(), {a, b, c});
  _commands.back().index_count += 3;
}

// Full-texture UVs on every quad: SDL's software renderer blits an axis-aligned quad as a
// rectangle copy and ignores ADD when its UVs do not span the texture.
void Canvas::_quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color color) {
  int i = _vertex(a, color, {0, 0});
  _vertex(b, color, {1, 0});
  _vertex(c, color, {1, 1});
  _vertex(d, color, {0, 1});
  _triangle(i, i + 1, i + 2);
  _triangle(i, i + 2, i + 3);
}

void Canvas::draw_rect(const Rect2& r, Color color) {
  _begin(Kind::RECT, nullptr);
  Vec2 e = r.end();
  _quad(r.position, {e.x, r.position.y}, e, {r.position.x, e.y}, to_sdl(color));
}

void Canvas::draw_rect_outline(const Rect2& r, Color color, float width) {
  _begin(Kind::RECT_OUTLINE, nullptr);
  Vec2 e = r.end();
  Vec2 pts[4] = {r.position, {e.x, r.position.y}, e, {r.position.x, e.y}};
  _strip(pts, to_sdl(color), width, true);
}

void Canvas::draw_circle(Vec2 center, float radius, Color color) {
  _begin(Kind::CIRCLE, nullptr);
  SDL_Color c = to_sdl(color);
  int n = circle_segments(radius);
  int mid = _vertex(center, c);
  for (int i = 0; i < n; ++i) _vertex(center + Vec2::from_angle(geo::TAU * i / n) * radius, c);
  // The modulo closes the ring: with 12 segments the last triangle joins rim vertex 12 back to rim
  // vertex 1.
  for (int i = 0; i < n; ++i) _triangle(mid, mid + 1 + i, mid + 1 + (i + 1) % n);
}

void Canvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int point_count, Color color,
                      float width) {
  // Besides choosing a default, this keeps point_count - 1 below from being zero. Radius 40 gives
  // 38 / 2 = 19 points, whatever the angle covered.
  if (point_count < 2) point_count = std::max(2, circle_segments(radius) / 2);
  _begin(Kind::ARC, nullptr);
  // The arc needs a buffer of its own, because _strip clears _scratch_points while it is still
  // reading these points.
  _scratch_arc.clear();
  for (int i = 0; i < point_count; ++i) {
    float a = start_angle + (end_angle - start_angle) * i / (point_count - 1);
    _scratch_arc.push_back(center + Vec2::from_angle(a) * radius);
  }
  _strip(_scratch_arc, to_sdl(color), width, false);
}

void Canvas::draw_line(Vec2 from, Vec2 to, Color color, float width) {
  _begin(Kind::LINE, nullptr);
  Vec2 pts[2] = {from, to};
  _strip(pts, to_sdl(color), width, false);
}

void Canvas::draw_polyline(std::span<const Vec2> points, Color color, float width, bool closed) {
  _begin(Kind::POLYLINE, nullptr);
  _strip(points, to_sdl(color), width, closed);
}

// A band of quads along the points, with mitred joins so thick corners have no gaps.
void Canvas::_strip(std::span<const Vec2> pts, SDL_Color color, float width, bool closed) {
  std::size_t n = pts.size();
  if (n < 2) return;
  float half = std::max(width, 1.0f) * 0.5f;
  auto normal_of = [&](std::size_t i) {  // of segment i -> i+1
    return (pts[(i + 1) % n] - pts[i]).normalized().orthogonal();
  };
  auto& edge = _scratch_points;  // two per point: left and right of the line
  edge.clear();
  for (std::size_t i = 0; i < n; ++i) {
    bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    // An open line's end points have one neighbouring segment, so its normal serves for both sides
    // and the end is cut square.
    Vec2 np = has_prev ? normal_of((i + n - 1) % n) : normal_of(i);
    Vec2 nn = has_next ? normal_of(i) : np;
    Vec2 m = (np + nn).normalized();
    // When the line doubles back on itself the two normals cancel and leave no mitre direction, so
    // the next segment's normal is used.
    if (m.is_zero_approx()) m = nn;
    // Dividing by the cosine keeps the band's width constant through a bend: at a right angle a
    // half width of 2 becomes about 2.83. The floor of 0.3 stops sharp corners from spiking beyond
    // 3.33 half widths.
    float len = half / std::max(m.dot(nn), 0.3f);
    edge.push_back(pts[i] + m * len);
    edge.push_back(pts[i] - m * len);
  }
  std::size_t segs = closed ? n : n - 1;
  for (std::size_t i = 0; i < segs; ++i) {
    std::size_t j = (i + 1) % n;
    _quad(edge[2 * i], edge[2 * j], edge[2 * j + 1], edge[2 * i + 1], color);
  }
}

void Canvas::draw_polygon(std::span<const Vec2> pts, std::span<const Color> colors) {
  int n = static_cast<int>(pts.size());
  if (n < 3) return;
  _begin(Kind::POLYGON, nullptr);
  int first = static_cast<int>(_vertices.size());
  Vec2 lo = pts[0], hi = pts[0];
  for (const Vec2& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The minimum span avoids dividing by zero when all points share an x or a y.
  Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
  for (int i = 0; i < n; ++i) {
    // Colours apply per point only when the counts match; otherwise the first one fills the whole
    // polygon.
    Color c = colors.empty() ? Color{} : colors[colors.size() == pts.size() ? i : 0];
    Vec2 uv = pts[i] - lo;  // spans the texture, for the same reason as _quad
    _vertex(pts[i], to_sdl(c), {uv.x / span.x, uv.y / span.y});
  }
  float area = 0.0f;
  for (int i = 0; i < n; ++i) area += pts[i].cross(pts[(i + 1) % n]);
  // The sum is twice the signed area, and its sign gives the winding, so the corner test below
  // accepts outlines in either direction.
  float sign = area < 0 ? -1.0f : 1.0f;
  // Ear clipping: cut off a convex corner holding no other point until a triangle is left.
  auto& ring = _scratch_indices;
  ring.resize(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
  while (ring.size() > 3) {
    int m = static_cast<int>(ring.size());
    bool cut = false;
    for (int i = 0; i < m && !cut; ++i) {
      int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
      // Corners that bend inward or run straight cannot be ears.
      if ((pts[b] - pts[a]).cross(pts[c] - pts[b]) * sign <= 0.0f) continue;
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        int p = ring[j];
        if (p != a && p != b && p != c && inside_triangle(pts[p], pts[a], pts[b], pts[c])) empty = false;
      }
      if (!empty) continue;
      _triangle(first + a, first + b, first + c);
      // Erasing makes m and the neighbour positions stale, so cut ends the scan and the outer loop
      // starts again on the shorter ring.
      ring.erase(ring.begin() + i);
      cut = true;
    }
    if (!cut) break;  // self-crossing outline: fan what is left rather than drop it
  }
  // Normally three points remain and this adds one triangle. Ring entries count from the polygon's
  // own first point, hence the added offset.
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) _triangle(first + ring[0], first + ring[i], first + ring[i + 1]);
}

void Canvas::draw_texture_rect_region(const Texture& texture, const Rect2& rect, const Rect2& source, Color modulate) {
  _begin(Kind::TEXTURE, &texture);
  // An empty source selects the whole texture, which is how draw_texture calls this.
  Rect2 src = (source.size.x <= 0 || source.size.y <= 0) ? Rect2{{}, texture.size()} : source;
  Vec2 inv{1.0f / std::max(texture.width(), 1), 1.0f / std::max(texture.height(), 1)};
  Vec2 u0 = src.position * inv, u1 = src.end() * inv;
  // A mirrored rectangle (negative size) becomes an upright one with swapped texture
  // coordinates: SDL's software renderer crashes on quads whose corners run backwards.
  Rect2 dst = rect;
  // With x 100 and width -20 the rectangle becomes x 80 and width 20, and the swap keeps the
  // source's left edge at x 100.
  if (dst.size.x < 0) {
    dst.position.x += dst.size.x;
    dst.size.x = -dst.size.x;
    std::swap(u0.x, u1.x);
  }
  if (dst.size.y < 0) {
    dst.position.y += dst.size.y;
    dst.size.y = -dst.size.y;
    std::swap(u0.y, u1.y);
  }
  SDL_Color c = to_sdl(modulate);
  Vec2 e = dst.end();
  int i = _vertex(dst.position, c, u0);
  _vertex({e.x, dst.position.y}, c, {u1.x, u0.y});
  _vertex(e, c, u1);
  _vertex({dst.position.x, e.y}, c, {u0.x, u1.y});
  _triangle(i, i + 1, i + 2);
  _triangle(i, i + 2, i + 3);
}

void Canvas::draw_texture(const Texture& texture, Vec2 position, Color modulate) {
  draw_texture_rect_region(texture, {position, texture.size()}, {}, modulate);
}

Vec2 Canvas::draw_string(CanvasFont& font, Vec2 position, std::string_view text, int size, Color color) {
  auto& glyphs = _scratch_glyphs;
  glyphs.clear();
  font.shape(text, size, glyphs);
  SDL_Color c = to_sdl(color);
  for (const auto& g : glyphs) {
    if (!g.texture) continue;
    // Glyphs sharing an atlas page stay in one command, so a line is one run for the renderer.
    if (_commands.empty() || _commands.back().kind != Kind::TEXT || _commands.back().texture != g.texture ||
        &g == &glyphs.front()) {
      _begin(Kind::TEXT, g.texture);
    }
    Vec2 inv{1.0f / std::max(g.texture->width(), 1), 1.0f / std::max(g.texture->height(), 1)};
    Vec2 u0 = g.source.position * inv, u1 = g.source.end() * inv;
    Vec2 p0 = position + g.rect.position, p1 = position + g.rect.end();
    int i = _vertex(p0, c, u0);
    _vertex({p1.x, p0.y}, c, {u1.x, u0.y});
    _vertex(p1, c, u1);
    _vertex({p0.x, p1.y}, c, {u0.x, u1.y});
    _triangle(i, i + 1, i + 2);
    _triangle(i, i + 2, i + 3);
  }
  // The returned size comes from the font's own measurement, not from the quads added above.
  return font.measure(text, size);
}

const CanvasIndex& Canvas::index() const {
  if (!_index_valid) {
    _index.build(*this);
    _index_valid = true;
  }
  return _index;
}

Rect2 Canvas::bounds() const {
  if (_bounds_valid) return _bounds;
  _bounds_valid = true;
  _bounds = {};
  if (_vertices.empty()) return _bounds;
  // Starting from the first vertex rather than zero keeps the origin out of the box when nothing
  // is drawn there.
  float x0 = _vertices[0].position.x, y0 = _vertices[0].position.y, x1 = x0, y1 = y0;
  for (const auto& v : _vertices) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  _bounds = {x0, y0, x1 - x0, y1 - y0};
  return _bounds;
}

}  // namespace zorvat
