/*
 * Draws one mission marker from its state fields and gives it button behaviour. The owner sets the
 * fields and then calls refresh, which hands the lock or mission glyph and its colour to the child
 * made in ready. draw works from back to front: halo and ring, disc, number badge, name plate,
 * stars.
 */
#include "ui/hub/MapNode.hpp"

#include <cmath>
#include <cstdio>

#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"
#include "ui/kit/Glyph.hpp"

namespace zorvat {

namespace {
constexpr float GLYPH_PX = 0.5f * MapNode::NODE;
constexpr float BADGE_R = 12.0f;
constexpr float PLATE_H = 24.0f;
constexpr int NAME_SIZE = 17;
constexpr int BADGE_SIZE = 15;
constexpr float DARK_DISC_ALPHA = 0.92f;
const Color DARK_DISC = Color::hex("#0A1117");
}  // namespace

MapNode::MapNode(std::string node_id) : id(std::move(node_id)) {
  set_name("Node_" + id);
  focus_mode = FocusMode::ALL;
  set_custom_minimum_size(SIZE);
  // Flat: the node draws itself, so every state box is empty.
  auto none = std::make_shared<StyleBoxFlat>();
  none->bg_color = {0, 0, 0, 0};
  none->border_color = {0, 0, 0, 0};
  for (auto s : {State::NORMAL, State::HOVER, State::PRESSED, State::FOCUS, State::DISABLED}) set_style(s, none);
}

Color MapNode::state_color() const {
  // cleared is tested first, so a cleared mission is AMBER whether or not open is set.
  if (cleared) return Palette::AMBER;
  return open ? Palette::CYAN : LOCKED;
}

void MapNode::ready() {
  auto g = Glyph::make("lock", GLYPH_PX, LOCKED_GLYPH);
  g->set_anchors_preset(Preset::TOP_LEFT);
  g->set_offsets(CENTRE.x - GLYPH_PX * 0.5f, CENTRE.y - GLYPH_PX * 0.5f, CENTRE.x + GLYPH_PX * 0.5f,
                 CENTRE.y + GLYPH_PX * 0.5f);
  _glyph = add_child(std::move(g));
  refresh();
}

void MapNode::refresh() {
  // Before ready has made the glyph, only the redraw is requested; ready calls refresh itself to
  // pick up fields set earlier.
  if (_glyph) {
    _glyph->kind = open ? kind : "lock";
    _glyph->color = open ? state_color() : LOCKED_GLYPH;
    _glyph->queue_redraw();
  }
  queue_redraw();
}

void MapNode::draw(Canvas& canvas) {
  const Vec2 c = CENTRE;
  const float r = RADIUS;
  const Color col = state_color();
  const float t = static_cast<float>(clock);
  if (open && !cleared) {
    // The sine is mapped to 0..1, so the halo's radius swings between r + 10 and r + 16, about
    // once every 2.1 seconds.
    const float p = 0.5f + 0.5f * std::sin(3.0f * t);
    canvas.draw_circle(c, r + 10.0f + 6.0f * p, col.with_alpha(0.12f));
  }
  if (selected) {
    canvas.draw_circle(c, r + 14.0f, col.with_alpha(0.18f));
    constexpr float STEP = 2.0f * geo::PI / 12.0f;
    for (int k = 0; k < 12; ++k) {
      // Twelve steps of 30 degrees, each drawn for its first 15, make a dashed ring that turns
      // with the clock at 0.8 radians per second.
      const float a = 0.8f * t + static_cast<float>(k) * STEP;
      canvas.draw_arc(c, r + 12.0f, a, a + STEP * 0.5f, 6, col, 3.0f);
    }
  } else if (has_focus()) {
    // The keyboard's place among the nodes, before anything is picked.
    canvas.draw_arc(c, r + 7.0f, 0.0f, 2.0f * geo::PI, 48, Palette::INK.with_alpha(0.7f), 1.5f);
  }
  canvas.draw_circle(c, r, DARK_DISC.with_alpha(DARK_DISC_ALPHA));
  canvas.draw_arc(c, r, 0.0f, 2.0f * geo::PI, 48, col, selected ? 3.5f : 2.5f);

  if (place > 0) {
    // The offset 0.74 * 29.4 puts the badge near (116.8, 13.2), on the disc's upper right edge.
    // The training node, place 0, gets neither badge nor stars.
    const Vec2 b = c + Vec2{0.74f * r, -0.74f * r};
    canvas.draw_circle(b, BADGE_R, col);
    if (font_badge) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%d", place);
      const Vec2 m = font_badge->measure(digits, BADGE_SIZE);
      font_badge->draw(canvas, {std::round(b.x - m.x * 0.5f), std::round(b.y + font_badge->ascent(BADGE_SIZE) * 0.5f - 1.0f)},
                       digits, BADGE_SIZE, BADGE_TEXT);
    }
  }

  if (font_name) {
    // The 20 added pixels hold the 3 pixel colour bar and the margins: the text starts 11 in,
    // leaving about 9 on the right.
    const float w = font_name->measure(name, NAME_SIZE).x + 20.0f;
    const Rect2 plate{{std::round(c.x - w * 0.5f), NODE + 2.0f}, {std::round(w), PLATE_H}};
    canvas.draw_rect(plate, PLATE);
    canvas.draw_rect({plate.position, {3.0f, PLATE_H}}, col);
    const float baseline = plate.position.y + std::round((PLATE_H + font_name->ascent(NAME_SIZE)) * 0.5f) - 1.0f;
    font_name->draw(canvas, {plate.position.x + 11.0f, baseline}, name, NAME_SIZE, open ? Palette::INK : Palette::DIM);
  }

  if (place > 0) {
    for (int i = 0; i < 3; ++i) {
      const Vec2 at{c.x + static_cast<float>(i - 1) * 18.0f, NODE + 40.0f};
      auto pts = Glyph::_star(at, 7.5f, 3.2f);
      if (stars[static_cast<std::size_t>(i)])
        canvas.draw_polygon(pts, Palette::AMBER);
      else
        canvas.draw_polyline(pts, STAR_OFF, 1.5f, true);
    }
  }
}

}  // namespace zorvat
