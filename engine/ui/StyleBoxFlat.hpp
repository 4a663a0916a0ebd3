#pragma once
#include <array>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Canvas;

// A box drawn from shapes: fill, border, corners rounded or cut by one straight chamfer, and a
// soft shadow. Content margins tell a container how far to keep its child off the edges.
class StyleBoxFlat {
 public:
  enum Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };
  enum Corner { TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };
  enum class CornerStyle { ROUND, CHAMFER };

  Color bg_color{0.1f, 0.12f, 0.16f, 1.0f};
  bool draw_center = true;
  Color border_color{0.5f, 0.55f, 0.6f, 1.0f};
  std::array<float, 4> border_width{};  // by Side
  std::array<float, 4> corner_radius{};  // by Corner
  CornerStyle corner_style = CornerStyle::ROUND;
  int corner_detail = 6;  // segments per rounded corner
  std::array<float, 4> content_margin{};  // by Side
  Color shadow_color{0.0f, 0.0f, 0.0f, 0.0f};
  float shadow_size = 0.0f;
  Vec2 shadow_offset;
  bool anti_aliased = true;

  void set_bg_color(Color c) { bg_color = c; }
  void set_border_width_all(float w) { border_width = {w, w, w, w}; }
  void set_corner_radius_all(float r) { corner_radius = {r, r, r, r}; }
  void set_chamfer_all(float cut) {
    corner_style = CornerStyle::CHAMFER;
    set_corner_radius_all(cut);
  }
  void set_content_margin_all(float m) { content_margin = {m, m, m, m}; }
  void set_content_margins(float left, float top, float right, float bottom) {
    content_margin = {left, top, right, bottom};
  }

  // The room the margins take: left + right, top + bottom.
  Vec2 minimum_size() const {
    return {content_margin[LEFT] + content_margin[RIGHT], content_margin[TOP] + content_margin[BOTTOM]};
  }
  Vec2 content_offset() const { return {content_margin[LEFT], content_margin[TOP]}; }
  Rect2 content_rect(const Rect2& r) const;

  void draw(Canvas& canvas, const Rect2& rect) const;
  // The outline of the box, clockwise from the top-left, `inset` pixels in from every side
  // (negative grows it). Corners shrink with the inset so parallel edges stay parallel.
  void contour(const Rect2& rect, std::array<float, 4> inset, std::vector<Vec2>& out) const;

 private:
  void _corner_points(Vec2 corner, Vec2 inward, float cut_x, float cut_y, int corner_index,
                      std::vector<Vec2>& out) const;
};

}  // namespace zorvat
