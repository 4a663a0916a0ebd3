/*
 * Solids are built in model space and then painted as flat 2D shapes. The add calls bake the
 * current transform, group and depth bias into a stored solid, so those must be set beforehand and
 * later changes do not touch it. Rendering leaves the list unchanged, turns each solid by the yaw,
 * sorts by centre depth and paints far to near with no depth buffer. Polyhedra are filled face by
 * face, while blobs become one outline from a convex hull.
 */
#include "tools/assetgen/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;
// The direction that the projection flattens away, i.e. toward the viewer.
const V3 VIEW = V3{0.0f, 1.0f, 0.72f}.normalized();
// Light from the upper left of the screen and from above.
const V3 LIGHT = V3{-0.45f, -0.35f, 0.82f}.normalized();

// Alpha is kept, and a factor above 1 brightens without clamping here.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Monotone chain: sorts by x then y, then builds one side of the outline forward and the other
// backward. Popping on a cross product of zero also drops duplicates and points along a straight
// edge.
Contour hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  Contour h(2 * p.size());
  std::size_t k = 0;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); };
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The limit t stops the return pass from popping points of the finished first chain.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The return pass ends on the starting point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}
}  // namespace

// A near-zero vector gives the zero vector instead of a division by zero; render relies on this to
// skip faces without area.
V3 V3::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z);
  return l > 1e-9f ? V3{x / l, y / l, z / l} : V3{};
}

M34 M34::rot_x(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}, {}};
}
// A positive angle turns x toward -z, so it dips the model's front.
M34 M34::rot_y(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {}};
}
M34 M34::rot_z(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {}};
}

Color mask_color(Scene::Tag tag) {
  switch (tag) {
    case Scene::ARMOUR: return {1, 0, 0, 1};
    case Scene::VISOR: return {0, 1, 0, 1};
    case Scene::GLOW: return {0, 0, 1, 1};
    default: return {0, 0, 0, 1};
  }
}

void Scene::add_poly(std::vector<V3> verts, std::vector<std::vector<int>> faces, Look look) {
  Solid s;
  for (V3& v : verts) v = m.apply(v);
  s.verts = std::move(verts);
  s.faces = std::move(faces);
  s.look = look;
  s.group = group;
  s.bias = depth_bias;
  V3 c{};
  for (const V3& v : s.verts) c = c + v;
  // The vertex average lies inside a convex solid; render uses it both as sort point and to tell
  // outward from inward. The vertex list must not be empty.
  s.centre = c * (1.0f / static_cast<float>(s.verts.size()));
  _solids.push_back(std::move(s));
}

void Scene::box(V3 c, V3 h, Look look) { wedge(c, h, 0.0f, look); }

void Scene::wedge(V3 c, V3 h, float taper, Look look) {
  // Only the top's +x edge moves. With c.x = 0, h.x = 2 and taper 0.25, the top runs from -2 to 1
  // while the bottom keeps -2 to 2.
  float t = 1.0f - taper;
  std::vector<V3> v = {
      {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
      {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x - h.x + 2 * h.x * t, c.y - h.y, c.z + h.z},
      {c.x - h.x + 2 * h.x * t, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
  add_poly(v, {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, look);
}

void Scene::cyl(V3 c, V3 axis, float r0, float r1, int sides, Look look) {
  V3 a = axis.normalized();
  // A nearly vertical axis needs another reference, or the cross product would shrink toward zero.
  V3 ref = std::fabs(a.z) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0};
  V3 u = a.cross(ref).normalized(), w = a.cross(u).normalized();
  std::vector<V3> v;
  for (int end = 0; end < 2; ++end) {
    float r = end == 0 ? r0 : r1;
    V3 base = end == 0 ? c - axis : c + axis;
    for (int i = 0; i < sides; ++i) {
      // The half step puts corners at 45, 135, 225 and 315 degrees for four sides, so the radius
      // reaches the corners, not the flats.
      float ang = 2.0f * PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
      v.push_back(base + u * (std::cos(ang) * r) + w * (std::sin(ang) * r));
    }
  }
  std::vector<std::vector<int>> f;
  std::vector<int> cap0, cap1;
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    f.push_back({i, j, sides + j, sides + i});
    cap0.push_back(i);
    cap1.push_back(sides + i);
  }
  f.push_back(cap0);
  f.push_back(cap1);
  add_poly(v, f, look);
}

void Scene::blob(V3 c, V3 r, Look look) {
  Solid s;
  s.blob = true;
  s.centre = m.apply(c);
  // The radii are directions, so they take the rotation but not the translation.
  s.ra = m.dir({r.x, 0, 0});
  s.rb = m.dir({0, r.y, 0});
  s.rc = m.dir({0, 0, r.z});
  s.look = look;
  s.group = group;
  s.bias = depth_bias;
  _solids.push_back(std::move(s));
}

void Scene::render(Canvas& cv, Vec2 origin, float scale, float yaw, Mode mode, const std::vector<int>* show,
                   bool edges) const {
  M34 turn = M34::rot_z(yaw);
  struct Item {
    const Solid* s;
    float depth;
    std::size_t order;
  };
  std::vector<Item> items;
  items.reserve(_solids.size());
  for (std::size_t i = 0; i < _solids.size(); ++i) {
    const Solid& s = _solids[i];
    items.push_back({&s, turn.apply(s.centre).dot(VIEW) + s.bias, i});
  }
  // Larger depth is nearer the viewer, so a positive bias paints a solid later. Equal depths keep
  // the order of adding.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
  Canvas::Blend saved = cv.blend;
  for (const Item& it : items) {
    const Solid& s = *it.s;
    bool visible = !show || std::find(show->begin(), show->end(), s.group) != show->end();
    // Hidden solids stay in the depth order, so they cut only what is already painted and nearer
    // visible parts can still cover them.
    cv.blend = visible ? saved : Canvas::ERASE;
    Color base = s.look.color;
    if (mode == MASK) base = mask_color(s.look.tag);
    if (!visible) base = {0, 0, 0, 1};
    if (s.blob) {
      std::vector<Vec2> pts;
      V3 a = turn.dir(s.ra), b = turn.dir(s.rb), c = turn.dir(s.rc), ctr = turn.apply(s.centre);
      for (int i = 0; i < 12; ++i) {
        float v = PI * (static_cast<float>(i) + 0.5f) / 12.0f;
        for (int j = 0; j < 24; ++j) {
          float u = 2.0f * PI * static_cast<float>(j) / 24.0f;
          V3 p = ctr + a * (std::sin(v) * std::cos(u)) + b * (std::sin(v) * std::sin(u)) + c * std::cos(v);
          pts.push_back(origin + project(p) * scale);
        }
      }
      Contour h = hull(pts);
      if (mode == MASK || !visible || s.look.emissive) {
        cv.fill(h, Paint::solid(base));
      } else {
        // The lit point: the surface point whose normal faces the light.
        V3 lit = ctr + a * (LIGHT.dot(a.normalized()) * 0.55f) + b * (LIGHT.dot(b.normalized()) * 0.55f) +
                 c * (LIGHT.dot(c.normalized()) * 0.55f);
        float extent = 0.0f;
        Vec2 hc = origin + project(ctr) * scale;
        for (Vec2 p : h) extent = std::max(extent, p.distance_to(hc));
        Vec2 lc = origin + project(lit) * scale;
        // The lit point sits at most about 0.55 extents off centre, putting the far rim near 1.55,
        // so a radius of 1.7 reaches past the outline.
        cv.fill(h, Paint::radial(cv.xf.xform(lc), extent * 1.7f,
                                 {{0.0f, shade(base, 1.25f)}, {0.45f, shade(base, 0.85f)}, {1.0f, shade(base, 0.35f)}}));
      }
      continue;
    }
    std::vector<V3> wv(s.verts.size());
    for (std::size_t i = 0; i < s.verts.size(); ++i) wv[i] = turn.apply(s.verts[i]);
    V3 ctr = turn.apply(s.centre);
    for (const std::vector<int>& face : s.faces) {
      // Newell normal, turned outward.
      V3 n{};
      V3 fc{};
      for (std::size_t i = 0; i < face.size(); ++i) {
        const V3& p = wv[static_cast<std::size_t>(face[i])];
        const V3& q = wv[static_cast<std::size_t>(face[(i + 1) % face.size()])];
        n = n + V3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
        fc = fc + p;
      }
      fc = fc * (1.0f / static_cast<float>(face.size()));
      n = n.normalized();
      // Thanks to this flip, face lists may wind either way.
      if (n.dot(fc - ctr) < 0) n = n * -1.0f;
      // Drops faces turned away or edge-on. The remaining faces of a convex solid cannot overlap
      // on screen, so they need no sorting.
      if (n.dot(VIEW) <= 1e-3f) continue;
      Contour poly;
      for (int idx : face) poly.push_back(origin + project(wv[static_cast<std::size_t>(idx)]) * scale);
      Color col = base;
      if (mode == COLOUR && visible && !s.look.emissive) {
        // Normals are already turned, so the light stays fixed to the screen. A level top face
        // gets about 0.34 + 0.64 + 0.08 = 1.06.
        float k = 0.34f + 0.78f * std::max(0.0f, n.dot(LIGHT)) + 0.08f * std::max(0.0f, n.z);
        col = shade(base, k);
      }
      cv.fill(poly, Paint::solid(col));
      if (edges && mode == COLOUR && visible && !s.look.emissive && scale > 0.3f) {
        Contour closed = poly;
        cv.stroke(closed, 0.7f, shade(col, 0.55f).with_alpha(0.7f), true);
      }
    }
  }
  cv.blend = saved;
}

}  // namespace zorvat::assetgen
