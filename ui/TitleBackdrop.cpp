/*
 * Builds the title scene from small nodes whose drawing and movement are given as functions.
 * ready() calls build_scene(), which adds the city, lamps, mech, beacon and camera in that order
 * and starts the tweens. The mech follows patrol_point() in the physics step and the camera
 * follows the mech. City size, streets and patrol loop all derive from the same block and street
 * constants, so they stay lined up.
 */
#include "ui/TitleBackdrop.hpp"

#include <cmath>
#include <functional>
#include <memory>

#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Rng.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasLayer.hpp"

namespace zorvat {

namespace {

const Color BG = Palette::BG;
const Color CYAN = Palette::CYAN;
const Color AMBER = Palette::AMBER;
const Color RED = Palette::RED;

constexpr float BLOCK = 160.0f;
constexpr float STREET = 48.0f;
constexpr int BLOCKS_X = 16;
constexpr int BLOCKS_Y = 10;
constexpr float CELL = BLOCK + STREET;
// The added STREET closes the grid on the far sides: 16 x 208 + 48 = 3376 wide and 10 x 208 + 48 =
// 2128 high.
const Rect2 CITY{0.0f, 0.0f, BLOCKS_X * CELL + STREET, BLOCKS_Y * CELL + STREET};

// A drawn node of the backdrop: what it draws and how it moves are given as functions.
class SceneItem : public CanvasItem {
 public:
  // Either function may be left empty; the item then draws nothing or stays where it is.
  std::function<void(Canvas&)> painter;
  std::function<void(SceneItem&, double)> mover;

 protected:
  void draw(Canvas& c) override {
    if (painter) painter(c);
  }
  void physics_process(double dt) override {
    if (mover) mover(*this, dt);
  }
};

SceneItem* add_item(Node* parent, std::function<void(Canvas&)> painter) {
  auto* item = parent->make_child<SceneItem>();
  item->painter = std::move(painter);
  return item;
}

void paint_city(Canvas& c) {
  // The fixed seed makes each repaint give the same city. Adding or moving a random draw below
  // changes the blocks that follow.
  Rng rng(7);
  for (int gx = 0; gx <= BLOCKS_X; ++gx) {
    // The line runs down the middle of a street: x is 24, then 232, and so on.
    float x = gx * CELL + STREET * 0.5f;
    c.draw_line({x, 0.0f}, {x, CITY.size.y}, CYAN.with_alpha(0.08f), 2.0f);
  }
  for (int gy = 0; gy <= BLOCKS_Y; ++gy) {
    float y = gy * CELL + STREET * 0.5f;
    c.draw_line({0.0f, y}, {CITY.size.x, y}, CYAN.with_alpha(0.08f), 2.0f);
  }
  for (int gy = 0; gy < BLOCKS_Y; ++gy) {
    for (int gx = 0; gx < BLOCKS_X; ++gx) {
      Vec2 o{STREET + gx * CELL, STREET + gy * CELL};
      // The cut shortens the four corners, turning the square block into an octagon.
      float cut = rng.randf_range(6.0f, 34.0f);
      Vec2 pts[8] = {o + Vec2{cut, 0}, o + Vec2{BLOCK - cut, 0}, o + Vec2{BLOCK, cut}, o + Vec2{BLOCK, BLOCK - cut},
                     o + Vec2{BLOCK - cut, BLOCK}, o + Vec2{cut, BLOCK}, o + Vec2{0, BLOCK - cut}, o + Vec2{0, cut}};
      c.draw_polygon(pts, BG.lightened(0.05f + rng.randf() * 0.04f));
      c.draw_polyline(pts, CYAN.with_alpha(0.35f), 2.0f, true);
      int lights = rng.randi_range(0, 5);
      for (int i = 0; i < lights; ++i) {
        // Starting at `cut` keeps lights clear of the corners, and taking off 10 and 6, the
        // light's own size, keeps them within the far edges.
        Vec2 p = o + Vec2{rng.randf_range(cut, BLOCK - cut - 10), rng.randf_range(cut, BLOCK - cut - 6)};
        c.draw_rect({p, {10.0f, 6.0f}}, AMBER.with_alpha(0.55f));
      }
    }
  }
}

// The mech walks the street loop around the city's middle blocks.
Vec2 patrol_point(float t) {
  // Corners lie on street centres: the loop starts at (648, 440) and measures 1872 x 1040, a lap
  // of 5824.
  const Rect2 loop{STREET * 0.5f + 3 * CELL, STREET * 0.5f + 2 * CELL, 9 * CELL, 5 * CELL};
  float perimeter = 2.0f * (loop.size.x + loop.size.y);
  // The distance wraps into one lap, then each side is taken off in turn. At 2000 the first side
  // uses 1872, and the remaining 128 gives (2520, 568) on the second side.
  float d = geo::fposmod(t, perimeter);
  Vec2 a = loop.position, e = loop.end();
  if (d < loop.size.x) return {a.x + d, a.y};
  d -= loop.size.x;
  if (d < loop.size.y) return {e.x, a.y + d};
  d -= loop.size.y;
  if (d < loop.size.x) return {e.x - d, e.y};
  return {a.x, e.y - (d - loop.size.x)};
}

void build_scene(Node* root) {
  // The root must already be in a tree, as the pointer is used unchecked; ready() meets this.
  SceneTree& tree = *root->tree();
  add_item(root, paint_city);

  // Additive street lamps that breathe out of step with one another.
  auto* lamps = add_item(root, [](Canvas& c) {
    Rng rng(11);
    for (int gy = 0; gy <= BLOCKS_Y; ++gy) {
      for (int gx = 0; gx <= BLOCKS_X; ++gx) {
        // A crossing that fails this draw uses no colour draw, so the seed fixes both which lamps
        // exist and which are red.
        if (!rng.chance(0.3f)) continue;
        Vec2 p{gx * CELL + STREET * 0.5f, gy * CELL + STREET * 0.5f};
        Color col = rng.chance(0.25f) ? RED : AMBER;
        c.draw_circle(p, 34.0f, col.with_alpha(0.10f));
        c.draw_circle(p, 16.0f, col.with_alpha(0.25f));
        c.draw_circle(p, 4.0f, col);
      }
    }
  });
  lamps->blend = CanvasItem::BlendMode::ADD;
  // The alpha rises from 0.6 to 1.0 in 1.4 seconds and falls back in the next 1.4, so a repeat
  // starts where the last one ended.
  tree.create_tween(lamps)
      ->set_trans(Trans::SINE)
      .tween_method([lamps](double t) { lamps->modulate = Color{1, 1, 1, static_cast<float>(0.6 + 0.4 * t)}; },
                     0.0, 1.0, 1.4)
      .tween_method([lamps](double t) { lamps->modulate = Color{1, 1, 1, static_cast<float>(1.0 - 0.4 * t)}; },
                    0.0, 1.0, 1.4)
      .set_loops(0);

  // The patrolling mech: a gradient hull over an additive glow.
  auto* mech = add_item(root, [](Canvas& c) {
    // The nose points along positive x, which is the direction of rotation zero, so the heading
    // can be used as the rotation directly.
    Vec2 hull[6] = {{22, 0}, {4, 12}, {-14, 14}, {-8, 0}, {-14, -14}, {4, -12}};
    Color shade[6] = {CYAN, CYAN.darkened(0.3f), CYAN.darkened(0.7f), CYAN.darkened(0.5f), CYAN.darkened(0.7f),
                      CYAN.darkened(0.3f)};
    c.draw_polygon(hull, shade);
    c.draw_polyline(hull, CYAN.lightened(0.4f), 1.5f, true);
  });
  mech->z_index = 2;
  mech->scale = {1.6f, 1.6f};
  // As a child of the mech the glow moves along with it.
  auto* glow = add_item(mech, [](Canvas& c) {
    c.draw_circle({}, 46.0f, CYAN.with_alpha(0.12f));
    c.draw_circle({}, 24.0f, CYAN.with_alpha(0.22f));
  });
  glow->blend = CanvasItem::BlendMode::ADD;
  glow->z_index = -1;
  // The distance walked lives outside the function object, so copies of the mover share one count.
  auto distance = std::make_shared<float>(0.0f);
  mech->mover = [distance](SceneItem& self, double dt) {
    *distance += 170.0f * static_cast<float>(dt);
    // A point 4 units ahead gives the heading. Near a corner it already lies on the next side, so
    // the mech starts to turn just before it: at 1870 it faces halfway between the two sides.
    Vec2 next = patrol_point(*distance + 4.0f);
    self.position = patrol_point(*distance);
    self.rotation = self.position.angle_to_point(next);
  };
  // Places the mech on the loop before the first physics step, so that the camera has a proper
  // target from the start.
  mech->position = patrol_point(0.0f);

  // A red beacon ring that swells and fades over the city's centre.
  auto* beacon = add_item(root, [](Canvas& c) {
    // The ring is drawn around the node's own origin, so scaling swells it in place.
    c.draw_arc({}, 60.0f, 0.0f, geo::TAU, 64, RED, 4.0f);
    c.draw_circle({}, 8.0f, RED);
  });
  beacon->position = CITY.center();
  beacon->blend = CanvasItem::BlendMode::ADD;
  beacon->z_index = 1;
  // The ring's radius grows from 24 to 120 while its alpha falls to zero, which hides the jump
  // back to the small size at each repeat.
  tree.create_tween(beacon)
      ->tween_method(
          [beacon](double t) {
            beacon->scale = Vec2{1, 1} * static_cast<float>(0.4 + 1.6 * t);
            beacon->modulate = Color{1, 1, 1, static_cast<float>(1.0 - t)};
          },
          0.0, 1.0, 1.8)
      .with(Trans::QUAD, Ease::OUT)
      .set_loops(0);

  auto* camera = root->make_child<Camera2D>();
  camera->target = mech;
  camera->smoothing_speed = 3.0f;
  camera->set_limits(CITY);
}

}  // namespace

void TitleBackdrop::ready() { build_scene(this); }

}  // namespace zorvat
