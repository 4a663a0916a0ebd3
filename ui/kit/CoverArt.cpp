/*
 * Draws a picture so that it covers the control, with its proportions kept. art_rect places the
 * whole picture, overflow included, and draw cuts that to the control and maps the cut back to
 * texture pixels. Both work from the current size, so nothing has to be kept in step after a
 * resize.
 */
#include "ui/kit/CoverArt.hpp"

#include <algorithm>

#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

CoverArt::CoverArt() : Control("CoverArt") { mouse_filter = MouseFilter::IGNORE; }

Rect2 CoverArt::art_rect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {};
  Vec2 area = get_size();
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // The larger ratio wins, so neither side falls short. A 100 x 100 picture in a 200 x 100 control
  // gets k = 2 and 100 px of vertical overflow, of which 5 go at the top with focus_y 0.05.
  float k = std::max(area.x / tw, area.y / th);
  Vec2 scaled{tw * k, th * k};
  return {{(area.x - scaled.x) * 0.5f, -(scaled.y - area.y) * focus_y}, scaled};
}

void CoverArt::draw(Canvas& canvas) {
  Rect2 r = art_rect();
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  // Only the part inside the rectangle is drawn, so the overflow never spills over neighbours.
  Rect2 area{{}, get_size()};
  Vec2 lo{std::max(r.position.x, area.position.x), std::max(r.position.y, area.position.y)};
  Vec2 hi{std::min(r.end().x, area.end().x), std::min(r.end().y, area.end().y)};
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  float k = r.size.x / static_cast<float>(texture->width());
  Rect2 dest{lo, hi - lo};
  // Mirrored, screen column x shows picture column (right edge - x).
  float src_x = flip_h ? (r.end().x - hi.x) / k : (lo.x - r.position.x) / k;
  Rect2 source{{src_x, (lo.y - r.position.y) / k}, (hi - lo) / k};
  // The mirrored rectangle starts at its right edge and runs back over the same pixels with a
  // negative width.
  if (flip_h) dest = {{dest.end().x, dest.position.y}, {-dest.size.x, dest.size.y}};
  canvas.draw_texture_rect_region(*texture, dest, source);
}

}  // namespace zorvat
