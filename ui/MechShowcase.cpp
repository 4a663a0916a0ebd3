#include "ui/MechShowcase.hpp"

#include <algorithm>
#include <cmath>

#include "data/Paint.hpp"
#include "data/Parts.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

MechShowcase::MechShowcase() : Control("MechShowcase") { mouse_filter = MouseFilter::IGNORE; }

void MechShowcase::preview(std::string paint, const FittedParts& fitted) {
  paint_id = std::move(paint);
  parts = fitted;
  queue_redraw();
}

void MechShowcase::enter_tree() {
  Control::enter_tree();
  if (thumb) {
    clip_contents = true;
    spin = false;
  }
  if (parts.shoulders.empty() && parts.antenna.empty() && parts.visor.empty()) parts = Parts::defaults();
}

void MechShowcase::process(double dt) {
  if (!spin || !is_visible_in_tree()) return;
  _spin_t += dt;
  if (_spin_t < SPIN_STEP) return;
  _spin_t -= SPIN_STEP;
  facing = (facing + 1) % FRAMES;
  queue_redraw();
}

void MechShowcase::draw(Canvas& canvas) {
  const Vec2 size = get_size();
  // The mech's frame is a square cell scaled like the sprites will be; focus picks the height
  // that sits at the widget's middle.
  const float cell = size.y * 1.3f * zoom;
  const Vec2 top{size.x * 0.5f, size.y * 0.5f - focus * cell};
  auto at = [&](float x, float y) { return Vec2{top.x + x * cell, top.y + y * cell}; };
  const Color tint = Paint::tint(paint_id);
  const Color armour = Paint::armour(paint_id);
  const Color plate = armour.a > 0.0f ? armour : tint.darkened(0.4f);
  // Facing squeezes the body a little so the turn reads even in the flat drawing.
  const float turn = 0.75f + 0.25f * std::fabs(std::cos(static_cast<float>(facing) * 3.14159265f / 8.0f));

  canvas.draw_rect({at(-0.16f * turn, 0.4f), Vec2{0.32f * turn, 0.4f} * cell}, plate);
  canvas.draw_rect({at(-0.13f * turn, 0.42f), Vec2{0.26f * turn, 0.3f} * cell}, tint);
  const bool heavy = parts.shoulders != "sh_standard";
  const float sw = heavy ? 0.14f : 0.1f;
  canvas.draw_rect({at(-0.16f * turn - sw, 0.38f), Vec2{sw, 0.14f} * cell}, plate);
  canvas.draw_rect({at(0.16f * turn, 0.38f), Vec2{sw, 0.14f} * cell}, plate);
  canvas.draw_rect({at(-0.09f, 0.26f), Vec2{0.18f, 0.14f} * cell}, tint);
  canvas.draw_rect({at(-0.07f, 0.3f), Vec2{0.14f, 0.035f} * cell}, Parts::visor_color(parts.visor));
  canvas.draw_line(at(0.05f, 0.26f), at(0.08f, 0.14f), plate, std::max(1.5f, 0.015f * cell));
  canvas.draw_rect({at(-0.13f, 0.8f), Vec2{0.09f, 0.14f} * cell}, plate);
  canvas.draw_rect({at(0.04f, 0.8f), Vec2{0.09f, 0.14f} * cell}, plate);
}

}  // namespace zorvat
