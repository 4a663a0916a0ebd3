/*
 * Draws the mech for one facing out of 16 and changes that facing by timer or by drag. Mouse and
 * touch events both end in press(), drag_to() and release(), which share the drag state and the
 * spin timer with process(). Each change of facing, paint or parts queues a redraw, and draw()
 * works everything out again from the fields.
 */
#include "ui/MechShowcase.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/Paint.hpp"
#include "data/Parts.hpp"
#include "engine/input/InputEventDrag.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventTouch.hpp"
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
  // `thumb` has to be set before the node enters the tree, because clipping, spin and the mouse
  // filter are chosen from it here.
  if (thumb) {
    clip_contents = true;
    spin = false;
    mouse_filter = MouseFilter::IGNORE;
  } else {
    // Takes the drag but lets the pointer on to what lies below.
    mouse_filter = MouseFilter::PASS;
  }
  // Defaults come in only when these three slots are all empty; a partly filled set is kept as it
  // is.
  if (parts.shoulders.empty() && parts.antenna.empty() && parts.visor.empty()) parts = Parts::defaults();
}

void MechShowcase::process(double dt) {
  // Returning before the time is added means a hidden or held mech does not save up steps.
  if (!spin || _dragging || !is_visible_in_tree()) return;
  _spin_t += dt;
  if (_spin_t < SPIN_STEP) return;
  // Resetting to zero drops the surplus, so a long frame still turns one step. A full turn takes
  // at least 16 x 0.32 = 5.12 seconds.
  _spin_t = 0.0;
  facing = (facing + 1) % FRAMES;
  queue_redraw();
}

// The remainder of a negative number is negative in C++, hence the second wrap: facing 3 less 5
// steps gives -2, then 14.
int MechShowcase::turned(int f, int steps) { return ((f - steps) % FRAMES + FRAMES) % FRAMES; }

void MechShowcase::press(float x) {
  if (thumb) return;
  _dragging = true;
  _drag_x = x;
  _spin_t = -DRAG_HOLD;
}

void MechShowcase::release(float x) {
  if (thumb) return;
  _dragging = false;
  _drag_x = x;
  // Starting below zero makes the spin wait DRAG_HOLD on top of the usual SPIN_STEP after letting
  // go.
  _spin_t = -DRAG_HOLD;
}

void MechShowcase::drag_to(float x) {
  if (thumb || !_dragging) return;
  const float dx = x - _drag_x;
  if (std::fabs(dx) < DRAG_STEP) return;
  const int steps = static_cast<int>(dx / DRAG_STEP);
  facing = turned(facing, steps);
  // Only the whole steps are used up. After a drag of 2.5 steps the facing moves by 2 and the
  // remaining half counts towards the next event.
  _drag_x += static_cast<float>(steps) * DRAG_STEP;
  queue_redraw();
}

void MechShowcase::on_gui_input(InputEvent& event) {
  if (auto* mb = dynamic_cast<InputEventMouseButton*>(&event); mb && mb->button == 1) {  // the left button
    mb->pressed ? press(mb->position.x) : release(mb->position.x);
  } else if (auto* t = dynamic_cast<InputEventTouch*>(&event)) {
    t->pressed ? press(t->position.x) : release(t->position.x);
  } else if (auto* mm = dynamic_cast<InputEventMouseMotion*>(&event)) {
    drag_to(mm->position.x);
  } else if (auto* d = dynamic_cast<InputEventDrag*>(&event)) {
    drag_to(d->position.x);
  }
}

void MechShowcase::draw(Canvas& canvas) {
  const Vec2 size = get_size();
  if (!thumb) {
    // The floor ring, squashed to 28 % high, under the mech's feet.
    const float k = size.y * 1.3f * zoom;
    // This equals 0.9 of a cell below the cell's top, within the feet, which span 0.8 to 0.94.
    const Vec2 c{size.x * 0.5f, size.y * 0.5f + (0.5f - focus) * k + k * 0.4f};
    const float r = k * 0.22f;
    const Color blue{0.25f, 0.85f, 1.0f, 1.0f};
    auto oval = [&](float rad, Color col, float width) {
      std::vector<Vec2> pts;
      for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
        pts.push_back({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad * 0.28f});
      }
      if (width > 0.0f)
        canvas.draw_polyline(pts, col, width, true);
      else
        canvas.draw_polygon(pts, col);
    };
    oval(1.1f * r, blue.with_alpha(0.07f), 0.0f);
    oval(r, blue.with_alpha(0.45f), 3.0f);
    oval(0.7f * r, Color{0.0f, 0.0f, 0.0f, 0.35f}, 0.0f);
  }
  // The mech's frame is a square cell scaled like the sprites will be; focus picks the height
  // that sits at the widget's middle.
  const float cell = size.y * 1.3f * zoom;
  // A 200-pixel-high widget at zoom 1 has a 260-pixel cell; with focus 0.5 it starts 30 pixels
  // above the widget.
  const Vec2 top{size.x * 0.5f, size.y * 0.5f - focus * cell};
  auto at = [&](float x, float y) { return Vec2{top.x + x * cell, top.y + y * cell}; };
  const Color tint = Paint::tint(paint_id);
  const Color armour = Paint::armour(paint_id);
  // An armour colour with zero alpha counts as none, so the plates take a darker tint.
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
