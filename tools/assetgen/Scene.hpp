#pragma once
#include <vector>

#include "tools/assetgen/Canvas.hpp"

namespace zorvat::assetgen {

struct V3 {
  float x = 0, y = 0, z = 0;
  constexpr V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr V3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr float dot(V3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr V3 cross(V3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  V3 normalized() const;
};

// A 3 x 4 affine transform of model space.
struct M34 {
  V3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1}, o{};
  V3 apply(V3 p) const { return ax * p.x + ay * p.y + az * p.z + o; }
  V3 dir(V3 v) const { return ax * v.x + ay * v.y + az * v.z; }
  M34 operator*(const M34& b) const { return {dir(b.ax), dir(b.ay), dir(b.az), apply(b.o)}; }
  static M34 rot_x(float a);
  static M34 rot_y(float a);
  static M34 rot_z(float a);
  static M34 move(V3 d) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, d}; }
};

// A tiny flat-shaded solid renderer for the top-down three-quarter view of the game: model x
// points forward, y to the model's right, z up; a facing turns the model about z. The ground is
// seen squashed to 0.72 of its depth and heights stand straight up, the projection the game uses
// for its muzzle and barrel offsets. Convex solids are sorted back to front and drawn whole.
class Scene {
 public:
  // What a part is, for the paint mask: R armour plates, G visor, B overclock glow.
  enum Tag { PLAIN = 0, ARMOUR = 1, VISOR = 2, GLOW = 3 };
  enum Mode { COLOUR, MASK };

  struct Look {
    Color color{1, 1, 1, 1};
    Tag tag = PLAIN;
    bool emissive = false;
  };

  M34 m{};
  int group = 0;          // solids remember the group that was current when they were added
  float depth_bias = 0;   // added to the sort depth of solids added now
  void push() { _stack.push_back(m); }
  void pop() {
    m = _stack.back();
    _stack.pop_back();
  }
  void move(V3 d) { m = m * M34::move(d); }
  void turn_x(float a) { m = m * M34::rot_x(a); }
  void turn_y(float a) { m = m * M34::rot_y(a); }
  void turn_z(float a) { m = m * M34::rot_z(a); }

  void box(V3 c, V3 half, Look look);
  // A prism or frustum along `axis` (its half length vector), radii r0 at -axis and r1 at +axis.
  void cyl(V3 c, V3 axis, float r0, float r1, int sides, Look look);
  // A wedge: a box whose top face is shrunk toward its front by `taper` (0..1).
  void wedge(V3 c, V3 half, float taper, Look look);
  void blob(V3 c, V3 radii, Look look);
  void clear() { _solids.clear(); }
  bool empty() const { return _solids.empty(); }

  // Draws every solid: turned by `yaw` about z, projected and placed at `origin` with
  // `scale`. Solids whose group is not in `show` (when given) erase what lies behind them,
  // so that a layer sheet keeps only the parts the body does not hide.
  void render(Canvas& cv, Vec2 origin, float scale, float yaw, Mode mode, const std::vector<int>* show = nullptr,
              bool edges = true) const;

  static Vec2 project(V3 p) { return {p.x, p.y * 0.72f - p.z}; }

 private:
  struct Solid {
    std::vector<V3> verts;
    std::vector<std::vector<int>> faces;
    bool blob = false;
    V3 centre, ra, rb, rc;  // blob axes
    Look look;
    int group = 0;
    float bias = 0;
  };
  void add_poly(std::vector<V3> verts, std::vector<std::vector<int>> faces, Look look);
  std::vector<Solid> _solids;
  std::vector<M34> _stack;
};

Color mask_color(Scene::Tag tag);

}  // namespace zorvat::assetgen
