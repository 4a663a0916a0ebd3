#include "engine/physics/PhysicsSpace.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvat {

namespace {

// Bodies are pushed this far past contact so float noise does not report a touch on the next
// move along the same wall.
constexpr float SKIN = 0.01f;
// Push-outs per step: two walls of an inner corner need two, a narrow gap a few more.
constexpr int MAX_PUSHES = 4;
// Far above any speed the game uses; it only stops a runaway loop on an absurd velocity.
constexpr int MAX_STEPS = 4096;
// Smaller circles still collide as circles of this size.
constexpr float MIN_RADIUS = 0.5f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Far-off points clamp to far-off cells instead of overflowing the conversion.
int floor_cell(float v, float cell) { return static_cast<int>(std::floor(std::clamp(v / cell, -1.0e6f, 1.0e6f))); }

}  // namespace

void PhysicsSpace::reset(int width, int height, float cell_size) {
  bool ok = width > 0 && height > 0 && std::isfinite(cell_size) && cell_size > 0.0f;
  _width = ok ? width : 0;
  _height = ok ? height : 0;
  _cell = ok ? cell_size : 80.0f;
  _solid.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
  rebuild_walls();
}

void PhysicsSpace::set_cells(std::span<const std::uint8_t> solid) {
  std::size_t n = std::min(solid.size(), _solid.size());
  for (std::size_t i = 0; i < n; ++i) _solid[i] = solid[i] != 0 ? 1 : 0;
  rebuild_walls();
}

void PhysicsSpace::set_solid(int x, int y, bool solid) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::uint8_t& c = _solid[static_cast<std::size_t>(y * _width + x)];
  if ((c != 0) == solid) return;
  c = solid ? 1 : 0;
  rebuild_walls();
}

bool PhysicsSpace::is_solid(int x, int y) const {
  return x >= 0 && y >= 0 && x < _width && y < _height && cell_solid(x, y);
}

int PhysicsSpace::wall_at(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return -1;
  return _cell_rect[static_cast<std::size_t>(y * _width + x)];
}

void PhysicsSpace::rebuild_walls() {
  _rects.clear();
  _cell_rect.assign(_solid.size(), -1);
  for (int y = 0; y < _height; ++y) {
    int x = 0;
    while (x < _width) {
      if (_solid[static_cast<std::size_t>(y * _width + x)] == 0) {
        ++x;
        continue;
      }
      int s = x;
      while (x < _width && _solid[static_cast<std::size_t>(y * _width + x)] != 0) ++x;
      int id = static_cast<int>(_rects.size());
      _rects.emplace_back(static_cast<float>(s) * _cell, static_cast<float>(y) * _cell,
                          static_cast<float>(x - s) * _cell, _cell);
      for (int i = s; i < x; ++i) _cell_rect[static_cast<std::size_t>(y * _width + i)] = id;
    }
  }
}

bool PhysicsSpace::any_solid_in(Vec2 lo, Vec2 hi) const {
  int x0 = std::max(floor_cell(lo.x, _cell), 0), x1 = std::min(floor_cell(hi.x, _cell), _width - 1);
  int y0 = std::max(floor_cell(lo.y, _cell), 0), y1 = std::min(floor_cell(hi.y, _cell), _height - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (cell_solid(x, y)) return true;
  return false;
}

// One push out of the nearest wall point. With the centre outside the walls the nearest point of
// the union of cells always lies on its outer boundary, so seams between cells never snag.
bool PhysicsSpace::push_out(Vec2& center, float radius, Vec2& normal) const {
  int x0 = std::max(floor_cell(center.x - radius, _cell), 0);
  int x1 = std::min(floor_cell(center.x + radius, _cell), _width - 1);
  int y0 = std::max(floor_cell(center.y - radius, _cell), 0);
  int y1 = std::min(floor_cell(center.y + radius, _cell), _height - 1);
  float best = radius * radius;
  int bx = -1, by = -1;
  Vec2 best_point;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!cell_solid(x, y)) continue;
      Vec2 lo{static_cast<float>(x) * _cell, static_cast<float>(y) * _cell};
      Vec2 p{std::clamp(center.x, lo.x, lo.x + _cell), std::clamp(center.y, lo.y, lo.y + _cell)};
      float d2 = center.distance_squared_to(p);
      if (d2 < best) {
        best = d2;
        bx = x;
        by = y;
        best_point = p;
      }
    }
  }
  if (bx < 0) return false;
  if (best > 1e-8f) {
    float d = std::sqrt(best);
    normal = (center - best_point) / d;
    center = best_point + normal * (radius + SKIN);
    return true;
  }
  // The centre is inside a wall cell (a body placed there): leave by the nearest face that has
  // open ground behind it. A body buried in solid rock stays where it is.
  float lx = static_cast<float>(bx) * _cell, ly = static_cast<float>(by) * _cell;
  struct Exit {
    bool open;
    float dist;
    Vec2 n;
  };
  const Exit exits[4] = {
      {!is_solid(bx - 1, by), center.x - lx, {-1, 0}},
      {!is_solid(bx + 1, by), lx + _cell - center.x, {1, 0}},
      {!is_solid(bx, by - 1), center.y - ly, {0, -1}},
      {!is_solid(bx, by + 1), ly + _cell - center.y, {0, 1}},
  };
  const Exit* pick = nullptr;
  for (const Exit& e : exits)
    if (e.open && (pick == nullptr || e.dist < pick->dist)) pick = &e;
  if (pick == nullptr) return false;
  normal = pick->n;
  center += pick->n * (pick->dist + radius + SKIN);
  return true;
}

Vec2 PhysicsSpace::move_and_slide(CircleBody& body, Vec2 velocity, float dt) const {
  body.touched_wall = false;
  body.wall_normal = {};
  if (!finite(velocity) || !std::isfinite(dt) || dt <= 0.0f) {
    body.velocity = finite(velocity) ? velocity : Vec2{};
    return body.velocity;
  }
  Vec2 motion = velocity * dt;
  float r = std::max(body.radius, MIN_RADIUS);
  bool collides = (body.mask & LAYER_WALL) != 0 && !_rects.empty();
  Vec2 end = body.position + motion;
  Vec2 lo{std::min(body.position.x, end.x) - r, std::min(body.position.y, end.y) - r};
  Vec2 hi{std::max(body.position.x, end.x) + r, std::max(body.position.y, end.y) + r};
  if (!collides || !any_solid_in(lo, hi)) {
    // Open ground all the way: one step, no pushes.
    body.position = end;
    body.velocity = velocity;
    return velocity;
  }

  float max_step = r * 0.5f;
  int steps = static_cast<int>(std::ceil(motion.length() / max_step));
  steps = std::clamp(steps, 1, MAX_STEPS);
  float h = dt / static_cast<float>(steps);
  Vec2 v = velocity;
  Vec2 pos = body.position;
  for (int i = 0; i < steps; ++i) {
    pos += v * h;
    for (int k = 0; k < MAX_PUSHES; ++k) {
      Vec2 n;
      if (!push_out(pos, r, n)) break;
      body.touched_wall = true;
      body.wall_normal = n;
      float vn = v.dot(n);
      if (vn < 0.0f) v -= n * vn;
    }
    if (v.is_zero_approx()) {
      v = {};
      break;
    }
  }
  body.position = pos;
  body.velocity = v;
  return v;
}

std::optional<RayHit> PhysicsSpace::intersect_ray(Vec2 from, Vec2 to, std::uint32_t mask) const {
  if ((mask & LAYER_WALL) == 0 || _rects.empty() || !finite(from) || !finite(to)) return std::nullopt;
  const double cs = _cell;
  const double ox = from.x, oy = from.y;
  const double dx = static_cast<double>(to.x) - ox, dy = static_cast<double>(to.y) - oy;

  // Clip to the grid: outside it there are no walls to walk.
  double t0 = 0.0, t1 = 1.0;
  auto clip = [&](double p, double q) {  // keeps the part where p * t <= q
    if (p == 0.0) return q >= 0.0;
    double t = q / p;
    if (p < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!clip(-dx, ox) || !clip(dx, _width * cs - ox) || !clip(-dy, oy) || !clip(dy, _height * cs - oy))
    return std::nullopt;

  auto solid_at = [&](int x, int y) { return is_solid(x, y); };
  auto hit = [&](double px, double py, Vec2 n, int cx, int cy) {
    return RayHit{{static_cast<float>(px), static_cast<float>(py)}, n, wall_at(cx, cy)};
  };

  if (dx == 0.0 && dy == 0.0) {
    int cx = static_cast<int>(std::floor(ox / cs)), cy = static_cast<int>(std::floor(oy / cs));
    if (solid_at(cx, cy)) return hit(ox, oy, {}, cx, cy);
    return std::nullopt;
  }
  if (t0 >= t1) return std::nullopt;  // only touches the grid's edge

  double px = ox + dx * t0, py = oy + dy * t0;
  double qx = px / cs, qy = py / cs;
  if (t0 > 0.0) {
    // Entered through the grid's edge: land exactly on it.
    if (std::fabs(qx - std::round(qx)) < 1e-9) qx = std::round(qx), px = qx * cs;
    if (std::fabs(qy - std::round(qy)) < 1e-9) qy = std::round(qy), py = qy * cs;
  }
  const bool on_vline = qx == std::floor(qx);
  const bool on_hline = qy == std::floor(qy);
  // A ray running exactly along a grid line only grazes the cells on either side; it is inside
  // a wall only where both sides are solid.
  const bool along_v = dx == 0.0 && on_vline;
  const bool along_h = dy == 0.0 && on_hline;
  auto blocks = [&](int x, int y) {
    if (along_v) return solid_at(x - 1, y) && solid_at(x, y);
    if (along_h) return solid_at(x, y - 1) && solid_at(x, y);
    return solid_at(x, y);
  };
  const int sx = dx > 0.0 ? 1 : -1, sy = dy > 0.0 ? 1 : -1;
  // Start cell: a point on a grid line belongs to the cell the ray heads into.
  auto start_index = [](double q, double d, bool on_line, int n) {
    int i = static_cast<int>(std::floor(q));
    if (on_line && d < 0.0) --i;
    return std::clamp(i, 0, n - 1);
  };
  int cx = along_v ? static_cast<int>(qx) : start_index(qx, dx, on_vline, _width);
  int cy = along_h ? static_cast<int>(qy) : start_index(qy, dy, on_hline, _height);

  if (blocks(cx, cy)) {
    Vec2 n;
    if (on_vline && dx != 0.0 && !blocks(cx - sx, cy))
      n = {static_cast<float>(-sx), 0.0f};
    else if (on_hline && dy != 0.0 && !blocks(cx, cy - sy))
      n = {0.0f, static_cast<float>(-sy)};
    else
      n = -Vec2{static_cast<float>(dx), static_cast<float>(dy)}.normalized();
    return hit(px, py, n, cx, cy);
  }

  const double inf = std::numeric_limits<double>::infinity();
  auto bound_x = [&](int x) { return (x + (sx > 0 ? 1 : 0)) * cs; };
  auto bound_y = [&](int y) { return (y + (sy > 0 ? 1 : 0)) * cs; };
  double tx = dx != 0.0 ? (bound_x(cx) - ox) / dx : inf;
  double ty = dy != 0.0 ? (bound_y(cy) - oy) / dy : inf;
  const Vec2 nx{static_cast<float>(-sx), 0.0f}, ny{0.0f, static_cast<float>(-sy)};
  const bool x_major = std::fabs(dx) >= std::fabs(dy);

  for (int guard = _width + _height + 2; guard > 0; --guard) {
    double t = std::min(tx, ty);
    if (t >= t1) return std::nullopt;
    if (tx < ty) {
      double bx = bound_x(cx);
      cx += sx;
      if (cx < 0 || cx >= _width) return std::nullopt;
      if (blocks(cx, cy)) return hit(bx, oy + dy * t, nx, cx, cy);
      tx = (bound_x(cx) - ox) / dx;
    } else if (ty < tx) {
      double by = bound_y(cy);
      cy += sy;
      if (cy < 0 || cy >= _height) return std::nullopt;
      if (blocks(cx, cy)) return hit(ox + dx * t, by, ny, cx, cy);
      ty = (bound_y(cy) - oy) / dy;
    } else {
      // Exactly through a cell corner. A lone wall corner is only grazed; two walls meeting at
      // the corner, or a wall beyond it, stop the ray there.
      double bx = bound_x(cx), by = bound_y(cy);
      bool side_x = blocks(cx + sx, cy), side_y = blocks(cx, cy + sy), ahead = blocks(cx + sx, cy + sy);
      if ((side_x && side_y) || ahead) {
        // Against a flat face made of two cells take that face; else the major axis.
        Vec2 n = (ahead && side_x && !side_y) ? nx : (ahead && side_y && !side_x) ? ny : x_major ? nx : ny;
        return ahead ? hit(bx, by, n, cx + sx, cy + sy) : hit(bx, by, n, cx + sx, cy);
      }
      cx += sx;
      cy += sy;
      if (cx < 0 || cx >= _width || cy < 0 || cy >= _height) return std::nullopt;
      tx = (bound_x(cx) - ox) / dx;
      ty = (bound_y(cy) - oy) / dy;
    }
  }
  return std::nullopt;
}

}  // namespace zorvat
