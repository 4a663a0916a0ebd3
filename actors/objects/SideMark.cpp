/*
 * Draws a ring of dashes turned by its own clock, with a caption above it when the world's game
 * has the display font.
 */
#include "actors/objects/SideMark.hpp"

#include "actors/ActorWorld.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

void SideMark::process(double dt) {
  clock += static_cast<float>(dt);
  queue_redraw();
}

void SideMark::draw(Canvas& canvas) {
  const Color c = done ? Palette::GREEN.with_alpha(0.3f) : Palette::AMBER.with_alpha(0.7f);
  const float step = geo::TAU / static_cast<float>(ARCS);
  const float turn = TURN * clock;
  // Every second slot is drawn: 28 slots give 14 dashes of about 12.9 degrees with equal gaps.
  // ARCS must stay even, or the last dash would run into the first.
  for (int i = 0; i < ARCS; i += 2) {
    const float a = turn + step * static_cast<float>(i);
    canvas.draw_arc({}, size, a, a + step, 6, c, 3.0f);
  }
  // Expects to sit two levels below the world; anywhere else the cast gives null and the ring goes
  // without its caption.
  auto* w = dynamic_cast<ActorWorld*>(get_parent() ? get_parent()->get_parent() : nullptr);
  if (!w || !w->game || !w->game->font_display) return;
  auto& f = *w->game->font_display;
  const std::string text = (done ? "\xE2\x9C\x93 " : "\xE2\x98\x85 ") + label;
  const Vec2 m = f.measure(text, 20);
  canvas.draw_string(f, {-m.x * 0.5f, -size - 10.0f - m.y}, text, 20, done ? Palette::GREEN : Palette::AMBER);
}

}  // namespace zorvat
