/*
 * Follows a target, or holds its own position, and turns the result into the transform between
 * world and screen. Each update takes a goal already held inside the limits and either jumps to it
 * or eases toward it. Entering the tree arms a jump, so the first update does not glide in from an
 * old position.
 */
#include "engine/render/Camera2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

void Camera2D::enter_tree() {
  add_to_group(GROUP);
  _snap = true;
}

void Camera2D::exit_tree() { remove_from_group(GROUP); }

void Camera2D::set_limits(const Rect2& r) {
  limit_left = r.position.x;
  limit_top = r.position.y;
  limit_right = r.end().x;
  limit_bottom = r.end().y;
}

void Camera2D::make_current() {
  enabled = true;
  if (!tree()) return;
  for (Node* n : tree()->get_nodes_in_group(GROUP)) {
    if (auto* c = dynamic_cast<Camera2D*>(n); c && c != this) c->enabled = false;
  }
}

Vec2 Camera2D::_limited(Vec2 c) const {
  float z = zoom > 0.0f ? zoom : 1.0f;
  Vec2 half = _viewport * (0.5f / z);
  // A limit box narrower than the view centres the view on it instead of flickering.
  auto axis = [](float v, float lo, float hi, float h) {
    if (hi - lo <= 2.0f * h) return (lo + hi) * 0.5f;
    // The check above ensures lo + h is below hi - h, as std::clamp needs. With limits 0 to 2000,
    // a 1280-wide viewport and zoom 2, h is 320 and the centre stays within 320 to 1680.
    return std::clamp(v, lo + h, hi - h);
  };
  return {axis(c.x, limit_left, limit_right, half.x), axis(c.y, limit_top, limit_bottom, half.y)};
}

Vec2 Camera2D::_target_point() const {
  CanvasItem* t = target.get();
  return _limited(t ? t->get_global_position() : position);
}

void Camera2D::reset_smoothing() {
  position = _target_point();
  _snap = false;
}

void Camera2D::update_camera(double dt) {
  if (_snap || !smoothing_enabled) {
    reset_smoothing();
    return;
  }
  // Limits apply to the goal first, so the view does not lag behind at an edge.
  Vec2 goal = _target_point();
  // The exponential keeps the pace independent of frame rate: two half steps multiply to the same
  // factor as one whole step.
  float keep = std::exp(-smoothing_speed * static_cast<float>(std::max(dt, 0.0)));
  position = goal + (position - goal) * keep;
}

Vec2 Camera2D::get_screen_center() const { return _limited(position) + offset; }

Transform2D Camera2D::get_canvas_transform() const {
  float z = zoom > 0.0f ? zoom : 1.0f;
  Vec2 c = get_screen_center();
  return {{z, 0.0f}, {0.0f, z}, _viewport * 0.5f - c * z};
}

Rect2 Camera2D::get_view_rect() const {
  float z = zoom > 0.0f ? zoom : 1.0f;
  Vec2 size = _viewport / z;
  return {get_screen_center() - size * 0.5f, size};
}

}  // namespace zorvat
