/*
 * Draws a chip from lines, rectangles and one polygon, all measured from the control's centre in
 * units of h, so the picture scales with the control. The colour and the emblem are looked up from
 * the chip id on each draw.
 */
#include "ui/front/SalvageIcon.hpp"

#include <algorithm>
#include <array>

#include "data/chips/Chips.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

SalvageIcon::SalvageIcon(std::string chip, float side, bool dim)
    : Control("SalvageIcon"), _chip(std::move(chip)), _dim(dim) {
  mouse_filter = MouseFilter::IGNORE;
  set_custom_minimum_size({side, side});
}

void SalvageIcon::draw(Canvas& canvas) {
  Color c = Color::hex(Chips::color(_chip));
  if (_dim) c = c.darkened(DIM_BY);
  const Vec2 size = get_size();
  const Vec2 m = size * 0.5f;
  // h is half the body's side. At a size of 86 it is 27.52, and the pins reach 1.35h, about 37.2,
  // inside the half size of 43.
  const float h = 0.32f * std::min(size.x, size.y);

  // Each offset serves as x for the top and bottom pins and as y for the left and right ones:
  // three passes, twelve pins.
  for (float off : {-0.6f * h, 0.0f, 0.6f * h}) {
    canvas.draw_line(m + Vec2(off, -1.0f * h), m + Vec2(off, -1.35f * h), c, 2.0f);
    canvas.draw_line(m + Vec2(off, 1.0f * h), m + Vec2(off, 1.35f * h), c, 2.0f);
    canvas.draw_line(m + Vec2(-1.0f * h, off), m + Vec2(-1.35f * h, off), c, 2.0f);
    canvas.draw_line(m + Vec2(1.0f * h, off), m + Vec2(1.35f * h, off), c, 2.0f);
  }
  const Rect2 body{m - Vec2(h, h), Vec2(2.0f * h, 2.0f * h)};
  canvas.draw_rect(body, c.with_alpha(0.16f * c.a));
  canvas.draw_rect_outline(body, c, 2.5f);

  if (Chips::is_gear(_chip)) {
    // Barrel and grip share this top left corner and overlap there, forming an L on its side.
    const Vec2 corner = m + Vec2(-0.6f * h, -0.16f * h);
    canvas.draw_rect({corner, Vec2(1.2f * h, 0.32f * h)}, c);   // barrel
    canvas.draw_rect({corner, Vec2(0.3f * h, 0.62f * h)}, c);   // grip
  } else {
    // The points run in order around the outline, so reordering them would make its edges cross.
    const std::array<Vec2, 6> bolt = {m + Vec2(-0.1f * h, -0.65f * h), m + Vec2(0.4f * h, -0.05f * h),
                                      m + Vec2(0.05f * h, -0.05f * h), m + Vec2(0.15f * h, 0.65f * h),
                                      m + Vec2(-0.4f * h, 0.05f * h),  m + Vec2(-0.05f * h, 0.05f * h)};
    canvas.draw_polygon(bolt, c);
  }
}

}  // namespace zorvat
