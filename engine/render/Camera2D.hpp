#pragma once
#include "engine/core/Handle.hpp"
#include "engine/core/Node.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class CanvasItem;

// The view onto the world layer. It follows a target with exponential smoothing, keeps the
// view inside its limits and zooms (2 draws the world twice as large). `offset` moves the
// view after the limits, so a shake still shows at the map's edge.
class Camera2D : public Node {
 public:
  static constexpr const char* GROUP = "zorvat_cameras";
  static constexpr float NO_LIMIT = 10000000.0f;

  using Node::Node;

  Handle<CanvasItem> target;
  Vec2 position;  // the point the view centres on before limits and offset
  Vec2 offset;
  float zoom = 1.0f;
  bool smoothing_enabled = true;
  float smoothing_speed = 5.0f;  // per second: higher catches up sooner
  float limit_left = -NO_LIMIT;
  float limit_top = -NO_LIMIT;
  float limit_right = NO_LIMIT;
  float limit_bottom = NO_LIMIT;
  bool enabled = true;

  void set_limits(const Rect2& r);
  // The renderer sets this every frame from the window size.
  void set_viewport_size(Vec2 size) { _viewport = size; }
  Vec2 viewport_size() const { return _viewport; }

  // Jumps to the target at once, e.g. after a teleport or on the first frame.
  void reset_smoothing();
  // One frame of following; process() calls it.
  void update_camera(double dt);
  // Disables every other camera of the tree.
  void make_current();

  Vec2 get_screen_center() const;
  Transform2D get_canvas_transform() const;
  Vec2 world_to_screen(Vec2 world) const { return get_canvas_transform().xform(world); }
  Vec2 screen_to_world(Vec2 screen) const { return get_canvas_transform().affine_inverse().xform(screen); }
  // The world rectangle in view.
  Rect2 get_view_rect() const;

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void process(double dt) override { update_camera(dt); }

 private:
  Vec2 _limited(Vec2 center) const;
  Vec2 _target_point() const;

  Vec2 _viewport{1280.0f, 720.0f};
  bool _snap = true;
};

}  // namespace zorvat
