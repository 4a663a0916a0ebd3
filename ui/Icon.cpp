/*
 * Draws one square item icon: a framed box with the item's gear picture if there is one, otherwise
 * a simple shape in the item's colour. draw() passes the stored category and id to color_for() and
 * gear_tex(), and falls back to paint() when no picture comes back.
 */
#include "ui/Icon.hpp"

#include <algorithm>
#include <map>

#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "data/CallIns.hpp"
#include "data/Guns.hpp"
#include "data/Kit.hpp"
#include "data/Melee.hpp"
#include "data/Paint.hpp"
#include "data/Parts.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"
#include "ui/Style.hpp"

namespace zorvat {

namespace {
const Color FRAME_BG = Color::hex("#0A141B");
const Color PART_COLOR = Color::hex("#9FC3D8");
const Color MISSILE_COLOR = Color::hex("#FF6A3D");
}  // namespace

Icon::Icon() : Control("Icon") { mouse_filter = MouseFilter::IGNORE; }

std::unique_ptr<Icon> Icon::make(std::string cat, std::string id, float px) {
  auto icon = std::make_unique<Icon>();
  icon->cat = std::move(cat);
  icon->id = std::move(id);
  icon->set_custom_minimum_size({px, px});
  return icon;
}

void Icon::set_item(std::string c, std::string i) {
  cat = std::move(c);
  id = std::move(i);
  queue_redraw();
}

// The category picks the table and the id picks the entry. Gadgets and missiles that are not found
// get a fixed colour, and an unknown category gets INK. Among parts only visors have their own
// colour; other slots and unknown ids share PART_COLOR.
Color Icon::color_for(std::string_view c, std::string_view i) {
  if (c == "gun") return Color::hex(Guns::get_gun(i).color);
  if (c == "gadget") {
    const GadgetDef* g = Kit::find_gadget(i);
    return g ? Color::hex(g->color) : Palette::AMBER;
  }
  if (c == "zorvation") return Palette::PINK;
  if (c == "melee") return Color::hex(Melee::get_weapon(i).color);
  if (c == "callins") return Color::hex(CallIns::get_call(i).color);
  if (c == "chips") return Color::hex(Kit::chip_color(i));
  if (c == "missile") {
    const MissileDef* m = Kit::find_missile(i);
    return m ? Color::hex(m->color) : MISSILE_COLOR;
  }
  if (c == "paint") return Paint::tint(i);
  if (c == "parts") {
    const PartDef* p = Parts::find(i);
    return p && p->slot == "visor" ? Parts::visor_color(i) : PART_COLOR;
  }
  return Palette::INK;
}

std::shared_ptr<Texture> Icon::gear_tex(std::string_view c, std::string_view i) {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> seen;
  // The key is also the file name: category gun with id x gives gun_x, looked up as gear/gun_x.png
  // under the art root.
  std::string key = std::string(c) + "_" + std::string(i);
  if (auto it = seen.find(key); it != seen.end()) return it->second;
  std::string path = Art::root() + "/gear/" + key + ".png";
  std::shared_ptr<Texture> tex = FileSystem::exists(path) ? Texture::load(path) : nullptr;
  // A null is remembered too, so a missing picture costs one file check per key instead of one per
  // redraw. A file added later is not noticed while the program runs.
  seen.emplace(key, tex);
  return tex;
}

// Shapes are written in units around the centre, reaching about 38 each way, and `unit` turns them
// into pixels. Categories without a branch, such as chips, paint and parts, become a plain disc.
void Icon::paint(Canvas& canvas, std::string_view c, std::string_view, Color col, Vec2 centre, float unit) {
  auto P = [&](float x, float y) { return centre + Vec2{x, y} * unit; };
  // The floor keeps lines visible on tiny icons: at unit 0.2 the product is 1, so 1.5 is used.
  const float w = std::max(1.5f, 5.0f * unit);
  if (c == "gun") {
    canvas.draw_rect({P(-34, -12), Vec2{56, 16} * unit}, col);
    canvas.draw_rect({P(22, -8), Vec2{16, 8} * unit}, col.darkened(0.2f));
    canvas.draw_line(P(-22, 4), P(-28, 26), col, 2.0f * w);
  } else if (c == "missile") {
    for (float x : {-20.0f, 0.0f, 20.0f}) {
      Vec2 body[5] = {P(x, -30), P(x + 7, -18), P(x + 7, 26), P(x - 7, 26), P(x - 7, -18)};
      canvas.draw_polygon(body, col);
    }
  } else if (c == "gadget") {
    canvas.draw_circle(P(0, 6), 24 * unit, col);
    canvas.draw_rect({P(-8, -28), Vec2{16, 12} * unit}, col.darkened(0.3f));
  } else if (c == "zorvation") {
    Vec2 bolt[6] = {P(6, -36), P(-16, 4), P(0, 4), P(-6, 36), P(16, -6), P(0, -6)};
    canvas.draw_polygon(bolt, col);
  } else if (c == "melee") {
    Vec2 blade[4] = {P(-4, -38), P(6, -30), P(6, 18), P(-4, 18)};
    canvas.draw_polygon(blade, col);
    canvas.draw_line(P(-16, 18), P(18, 18), col, 1.6f * w);
    canvas.draw_line(P(1, 18), P(1, 36), col.darkened(0.3f), 1.8f * w);
  } else if (c == "callins") {
    canvas.draw_arc(centre, 26 * unit, 0.0f, 6.2832f, 40, col, w);
    canvas.draw_line(P(0, -38), P(0, 38), col, 0.8f * w);
    canvas.draw_line(P(-38, 0), P(38, 0), col, 0.8f * w);
    canvas.draw_circle(centre, 7 * unit, col);
  } else {
    canvas.draw_circle(centre, 30 * unit, col);
  }
}

void Icon::draw(Canvas& canvas) {
  const Vec2 size = get_size();
  const float s = std::min(size.x, size.y);
  if (s <= 0.0f) return;
  const Color col = color_for(cat, id);
  // A control that is not square still gets a square icon: 120 x 80 gives an 80-pixel square
  // starting 20 pixels from the left.
  const Rect2 frame{(size - Vec2{s, s}) * 0.5f, {s, s}};
  Style::box(FRAME_BG, col.with_alpha(0.55f), 2.0f, 10.0f)->draw(canvas, frame);
  if (auto tex = gear_tex(cat, id)) {
    canvas.draw_texture_rect_region(*tex, frame, {});
    return;
  }
  // An 80-pixel square gives a unit of 0.64, so a shape reaching 38 units ends about 24 pixels
  // from the middle, inside the 40-pixel half side.
  paint(canvas, cat, id, col, frame.center(), s / 100.0f * 0.8f);
}

}  // namespace zorvat
