/*
 * Shows a catalogue item as a framed icon, looked up by category and id. Icon::draw gets the
 * colour from color_for, paints the frame and calls paint. paint prefers the picture that gear_tex
 * finds and otherwise builds a Pen and passes it to the drawing function of the category. These
 * functions work in a 100 x 100 box around (0, 0), and the Pen turns that into pixels, so one
 * drawing serves every size. Pictures are kept in one map shared by all icons, while the drawings
 * hold no state.
 */
#include "ui/kit/Icon.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/Melee.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {
const Color FRAME_BG = Color::hex("#0D171E");
const Color PART_COLOR = Color::hex("#9FC3D8");
const Color MISSILE_COLOR = Color::hex("#FF6A3D");
}  // namespace

Icon::Icon() : Control("Icon") { mouse_filter = MouseFilter::IGNORE; }

// The size is a minimum, so a layout may make the icon larger; draw then scales to the smaller
// side.
std::unique_ptr<Icon> Icon::make(std::string cat, std::string id, float px) {
  auto icon = std::make_unique<Icon>();
  icon->cat = std::move(cat);
  icon->id = std::move(id);
  icon->set_custom_minimum_size({px, px});
  return icon;
}

// Changes both fields before asking for the redraw, so a new category is not drawn with the old
// id.
void Icon::set_item(std::string c, std::string i) {
  cat = std::move(c);
  id = std::move(i);
  queue_redraw();
}

// The category is tested first because ids repeat between categories: "emp" has a drawing as a
// gadget, a zorvation and a call-in. A gadget or missile that is not found gets a default colour,
// and an unknown category gets INK.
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
    // A visor shows its own colour, while other parts and unknown ids share one. Testing p first
    // keeps a null result from being read.
    return p && p->slot == "visor" ? Parts::visor_color(i) : PART_COLOR;
  }
  return Palette::INK;
}

// Empty names and "mchips" are turned down before the catalogue is asked. The rest is a linear
// search through the category's items.
bool Icon::known(std::string_view c, std::string_view i) {
  if (c == "mchips" || c.empty() || i.empty()) return false;
  const auto all = Armory::items(c);
  return std::find(all.begin(), all.end(), i) != all.end();
}

std::shared_ptr<Texture> Icon::gear_tex(std::string_view c, std::string_view i) {
  // Only catalogue items have picture files: any other id would make a path of outside text.
  if (!known(c, i)) return nullptr;
  // The map lives as long as the program and is shared without a lock, so calls have to come from
  // one thread.
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> seen;
  // The category in the key keeps equal ids apart: "gadget_emp" and "callins_emp" are separate
  // entries and separate files.
  std::string key = std::string(c) + "_" + std::string(i);
  if (auto it = seen.find(key); it != seen.end()) return it->second;
  std::string path = Art::root() + "/gear/" + key + ".png";
  std::shared_ptr<Texture> tex = FileSystem::exists(path) ? Texture::load(path) : nullptr;
  // A missing picture is stored too, as null, so the disk is asked once per item. A file added
  // while the program runs is therefore not noticed for an item already looked up.
  seen.emplace(key, tex);
  return tex;
}

namespace {

const Color DARK = Color::hex("#22313A");
const Color FIRE_ORANGE{1.0f, 0.5f, 0.15f, 1.0f};
const Color FIRE_YELLOW{1.0f, 0.9f, 0.4f, 1.0f};
constexpr float TAU = 6.2831853f;

// Shapes in the 100 x 100 design box, y down, centred on `o`.
struct Pen {
  // Held by reference, so a Pen must not outlive the canvas; paint makes one for each call.
  Canvas& cv;
  Vec2 o;
  // Pixels per design unit. An icon of 64 px has u = 0.64, so P(50, 0) lies 32 px to the right of
  // the centre.
  float u;
  Color col;
  Color light;

  Vec2 P(float x, float y) const { return o + Vec2{x, y} * u; }
  // Widths scale with the icon but stay at 1 px or more: at u = 0.64 a width of 2.5 becomes 1.6,
  // and one of 1.2 would be 0.77 and is raised to 1.
  float W(float w) const { return std::max(1.0f, w * u); }
  void rect(float x, float y, float w, float h, Color c) const { cv.draw_rect({P(x, y), Vec2{w, h} * u}, c); }
  // A dark block outlined in the item colour.
  void body(float x, float y, float w, float h) const {
    rect(x, y, w, h, DARK);
    cv.draw_rect_outline({P(x, y), Vec2{w, h} * u}, col, W(2.5f));
  }
  void disc(float x, float y, float r, Color c) const { cv.draw_circle(P(x, y), r * u, c); }
  // Angles are in radians and, with y down, run clockwise from the right, so -3.1416 to 0 is the
  // upper half.
  void ring(float x, float y, float r, Color c, float w = 2.5f, float a0 = 0.0f, float a1 = TAU) const {
    cv.draw_arc(P(x, y), r * u, a0, a1, 40, c, W(w));
  }
  void line(float x0, float y0, float x1, float y1, Color c, float w = 2.5f) const {
    cv.draw_line(P(x0, y0), P(x1, y1), c, W(w));
  }
  void poly(std::initializer_list<Vec2> pts, Color c) const {
    std::vector<Vec2> v;
    for (Vec2 p : pts) v.push_back(P(p.x, p.y));
    cv.draw_polygon(v, c);
  }
  void path(std::initializer_list<Vec2> pts, Color c, float w = 2.5f, bool closed = false) const {
    std::vector<Vec2> v;
    for (Vec2 p : pts) v.push_back(P(p.x, p.y));
    cv.draw_polyline(v, c, W(w), closed);
  }
  // A zigzag bolt from (x, y), `n` legs of `dx` by alternating `dy`.
  void zig(float x, float y, float dx, float dy, int n, Color c, float w = 2.5f) const {
    std::vector<Vec2> v{P(x, y)};
    // Odd points are shifted by dy and even ones return to y. From (20, -6) with dx 6, dy -6 and n
    // = 4, x runs from 20 to 44 while y goes -6, -12, -6, -12, -6.
    for (int k = 1; k <= n; ++k) v.push_back(P(x + dx * static_cast<float>(k), y + (k % 2 ? dy : 0.0f)));
    cv.draw_polyline(v, c, W(w));
  }
  // (x, y) is the middle of the base and the flame grows upwards from it: y = 34 with h = 40 puts
  // the tip at -6. The yellow core goes on last so that it shows over the orange.
  void flame(float x, float y, float w, float h) const {
    poly({{x - w / 2, y}, {x - w / 4, y - h * 0.6f}, {x, y - h}, {x + w / 4, y - h * 0.55f}, {x + w / 2, y}},
         FIRE_ORANGE);
    poly({{x - w / 4, y}, {x, y - h * 0.55f}, {x + w / 4, y}}, FIRE_YELLOW);
  }
  void grip(float x, float y) const { poly({{x, y}, {x + 8, y}, {x + 4, y + 16}, {x - 4, y + 16}}, DARK); }
};

// The general picture, also used by the drawing functions that meet an id they have no shapes for.
// Four pins a side sit at -15, -5, 5 and 15 and touch the body's edge at 24.
void draw_chip(const Pen& p) {
  for (int k = 0; k < 4; ++k) {
    const float t = -15.0f + 10.0f * static_cast<float>(k);
    p.line(t, -34, t, -24, p.col, 3.0f);
    p.line(t, 24, t, 34, p.col, 3.0f);
    p.line(-34, t, -24, t, p.col, 3.0f);
    p.line(24, t, 34, t, p.col, 3.0f);
  }
  p.body(-24, -24, 48, 48);
  p.rect(-12, -12, 24, 24, p.col.with_alpha(0.6f));
}

// Guns point to the right. The grip comes before the body, which covers its upper edge. Since
// paint lets through only ids that Guns::find accepts, the chip at the end stands for a gun in the
// catalogue without a drawing of its own.
void draw_gun(const Pen& p, std::string_view id) {
  const Color c = p.col, L = p.light;
  if (id == "pulse") {
    p.grip(-16, 8);
    p.rect(-2, 8, 8, 12, DARK);
    p.body(-34, -9, 52, 18);
    p.rect(18, -5, 14, 10, c);
    for (float x : {-24.0f, -14.0f, -4.0f}) p.disc(x, 0, 2.5f, L);
  } else if (id == "scatter") {
    p.grip(-20, 10);
    p.body(-36, -11, 44, 22);
    p.rect(8, -10, 26, 8, c);
    p.rect(8, 1, 26, 8, c);
    for (float y : {-8.0f, 0.0f, 8.0f}) p.disc(40, y, 2.5f, L);
  } else if (id == "rail") {
    p.grip(-30, 8);
    p.body(-42, -8, 30, 16);
    p.rect(-12, -9, 54, 4, c);
    p.rect(-12, 5, 54, 4, c);
    p.line(-12, 0, 44, 0, L, 2.0f);
  } else if (id == "arc") {
    p.grip(-24, 10);
    p.body(-40, -10, 36, 20);
    // The faint fill goes under the ring, so the outline keeps its full colour.
    p.disc(8, 0, 12, c.with_alpha(0.3f));
    p.ring(8, 0, 12, c);
    p.zig(20, -6, 6, -6, 4, L);
    p.zig(20, 6, 6, 6, 4, L);
  } else if (id == "rocket") {
    p.grip(-24, 13);
    p.body(-34, -13, 60, 26);
    for (float y : {-7.0f, 0.0f, 7.0f}) p.disc(18, y, 3.0f, L);
    p.poly({{16, -16}, {26, -16}, {21, -24}}, c);
  } else if (id == "torch") {
    p.disc(-24, 14, 10, DARK);
    p.ring(-24, 14, 10, c);
    p.body(-34, -8, 40, 16);
    p.poly({{6, -7}, {30, -12}, {44, 0}, {30, 12}, {6, 7}}, FIRE_ORANGE);
    p.poly({{6, -3}, {24, -5}, {32, 0}, {24, 5}, {6, 3}}, FIRE_YELLOW);
  } else {
    draw_chip(p);
  }
}

void draw_grenade(const Pen& p, std::string_view id) {
  const Color c = p.col, L = p.light;
  // Moves the shell left to make room for what is drawn beside it. Its right edge is then at 16,
  // while the flame starts at 21 and the right bolt at 22.
  const float gx = id == "fire" || id == "shock" ? -8.0f : 0.0f;
  // The shell shared by the grenades. It is a lambda so that each id can place it in its own paint
  // order: frag draws its spikes first, while the others add their effect on top.
  auto body = [&] {
    p.disc(gx, 6, 24, DARK);
    p.ring(gx, 6, 24, c);
    p.rect(gx - 8, -26, 16, 10, c);
    p.ring(gx + 14, -24, 6, c, 2.5f, -3.1416f, 0.0f);
    p.rect(gx - 24, 2, 48, 7, c.with_alpha(0.5f));
  };
  if (id == "frag") {
    for (int k = 0; k < 6; ++k) {
      const float a = TAU * static_cast<float>(k) / 6.0f + 0.5f;
      p.line(std::cos(a) * 26, 6 + std::sin(a) * 26, std::cos(a) * 36, 6 + std::sin(a) * 36, L, 4.0f);
    }
    body();
  } else if (id == "grav") {
    body();
    const float alpha[3] = {0.8f, 0.6f, 0.4f};
    for (int k = 0; k < 3; ++k)
      p.ring(0, 6, 30.0f + 6.0f * static_cast<float>(k), c.with_alpha(alpha[k]), 2.5f, -2.6f, -0.54f);
  } else if (id == "fire") {
    body();
    p.flame(30, 34, 18, 40);
  } else if (id == "shock") {
    body();
    p.zig(-44, -14, 4, 6, 6, L);
    p.zig(22, -14, 4, 6, 6, L);
  } else if (id == "emp") {
    body();
    p.ring(14, -10, 22, L, 2.5f, -1.5f, -0.2f);
    p.ring(14, -10, 30, L.with_alpha(0.5f), 2.5f, -1.5f, -0.2f);
    p.zig(-18, 6, 6, -8, 6, L);
  } else if (id == "cryo") {
    body();
    for (int k = 0; k < 3; ++k) {
      // Three lines through (30, -30), 60 degrees apart, make a flake with six arms.
      const float a = 3.1416f * static_cast<float>(k) / 3.0f;
      p.line(30 - std::cos(a) * 12, -30 - std::sin(a) * 12, 30 + std::cos(a) * 12, -30 + std::sin(a) * 12, L, 3.0f);
    }
  } else {
    draw_chip(p);
  }
}

void draw_zorvation(const Pen& p, std::string_view id) {
  const Color c = p.col, L = p.light;
  if (id == "overclock") {
    p.ring(0, 0, 32, c.with_alpha(0.4f), 3.0f);
    // The bright arc covers 5.4 of the 6.28 radians and leaves its gap at the top, where the faint
    // full ring below shows through.
    p.ring(0, 0, 32, c, 7.0f, -1.2f, 4.2f);
    p.poly({{4, -20}, {-10, 2}, {-1, 2}, {-5, 20}, {10, -3}, {1, -3}}, L);
  } else if (id == "repair") {
    p.disc(0, 0, 32, c.with_alpha(0.18f));
    p.ring(0, 0, 32, c, 3.0f);
    p.rect(-5, -20, 10, 40, L);
    p.rect(-20, -5, 40, 10, L);
  } else if (id == "cloak") {
    for (int k = 0; k < 5; ++k) {
      const float half = k % 2 ? 26.0f : 36.0f;
      const float y = -12.0f + 10.0f * static_cast<float>(k);
      // The lines grow more solid downwards, with alpha going from 0.2 to 0.92.
      p.line(-half, y, half, y, c.with_alpha(0.2f + 0.18f * static_cast<float>(k)), 4.0f);
    }
    p.ring(0, -12, 26, L, 3.0f, -3.1416f, 0.0f);
    p.disc(-9, -4, 3.5f, L);
    p.disc(9, -4, 3.5f, L);
  } else if (id == "emp") {
    const float alpha[3] = {0.8f, 0.5f, 0.25f};
    for (int k = 0; k < 3; ++k) p.ring(0, 0, 14.0f + 11.0f * static_cast<float>(k), c.with_alpha(alpha[k]), 3.0f);
    p.disc(0, 0, 8, L);
    // Dark on purpose and drawn last, so that it stands out against the light disc in the middle.
    p.zig(-14, -4, 7, 8, 4, DARK, 3.0f);
  } else {
    draw_chip(p);
  }
}

void draw_melee(const Pen& p, std::string_view id) {
  const Color c = p.col, L = p.light;
  if (id == "fist") {
    p.rect(-18, 14, 22, 18, DARK);
    p.body(-26, -10, 38, 28);
    for (int k = 0; k < 4; ++k) p.rect(-25.0f + 9.5f * static_cast<float>(k), -20, 8, 10, c);
    p.line(22, -4, 40, -4, L, 3.0f);
    p.line(22, 8, 36, 8, L, 3.0f);
  } else if (id == "saber") {
    // A wide translucent line under a thin light one makes the glow. The guard below crosses the
    // same start point, (-14, 14), at a right angle to the blade.
    p.line(-14, 14, 34, -34, c.with_alpha(0.35f), 12.0f);
    p.line(-14, 14, 34, -34, L, 4.0f);
    p.line(-24, 4, -4, 24, c, 6.0f);
    p.line(-16, 16, -34, 34, Color::hex("#5A6670"), 8.0f);
  } else if (id == "baton") {
    p.line(-30, 30, 22, -22, DARK, 10.0f);
    p.line(-28, 28, 20, -20, c.with_alpha(0.6f), 2.5f);
    p.disc(24, -24, 8, L);
    p.zig(30, -40, 5, 5, 3, c);
    p.zig(34, -16, 5, 5, 3, c);
  } else if (id == "hammer") {
    p.line(-34, 34, 10, -10, Color::hex("#7A5E40"), 8.0f);
    // The head, 52 x 28, turned by 45 degrees across the handle's end.
    const float cx = 14, cy = -14, a = 0.7071f;
    // Turns a point of the head by 45 degrees and moves it to the handle's end; `a` serves as both
    // sine and cosine. The corner (-26, -14) lands at about (5.5, -42.3).
    auto at = [&](float x, float y) { return Vec2{cx + (x - y) * a, cy + (x + y) * a}; };
    const Vec2 q[4] = {at(-26, -14), at(26, -14), at(26, 14), at(-26, 14)};
    p.poly({q[0], q[1], q[2], q[3]}, DARK);
    p.path({q[0], q[1], q[2], q[3]}, c, 2.5f, true);
    p.zig(at(-14, 0).x, at(-14, 0).y, 4, -4, 6, L);
  } else {
    draw_chip(p);
  }
}

void draw_callin(const Pen& p, std::string_view id) {
  const Color c = p.col, L = p.light;
  if (id == "orbital") {
    p.line(0, -48, 0, 18, c.with_alpha(0.5f), 14.0f);
    p.line(0, -48, 0, 18, L, 4.0f);
    p.ring(0, 20, 26, c, 3.0f);
    p.ring(0, 20, 12, c, 3.0f);
  } else if (id == "drone") {
    p.poly({{-32, -22}, {30, -10}, {-32, 2}, {-20, -10}}, DARK);
    p.path({{-32, -22}, {30, -10}, {-32, 2}, {-20, -10}}, c, 2.5f, true);
    for (float x : {-16.0f, 0.0f, 16.0f}) p.line(x, 12, x - 4, 30, L, 3.0f);
  } else if (id == "napalm") {
    // Five flames 16 apart, from x = -32 to 32, with the even ones taller so that the row looks
    // uneven.
    for (int k = 0; k < 5; ++k) p.flame(-32.0f + 16.0f * static_cast<float>(k), 26, 14, k % 2 ? 28.0f : 42.0f);
    p.line(-42, 28, 42, 28, c, 3.0f);
  } else if (id == "decoy") {
    const Color f = c.with_alpha(0.3f);
    p.rect(-14, -26, 28, 30, f);
    p.cv.draw_rect_outline({p.P(-14, -26), Vec2{28, 30} * p.u}, c, p.W(2.5f));
    p.rect(-26, -22, 10, 26, f);
    p.rect(16, -22, 10, 26, f);
    p.rect(-12, 6, 10, 30, f);
    p.rect(2, 6, 10, 30, f);
    for (float y : {-16.0f, -6.0f, 4.0f}) p.line(-34, y, 34, y, L.with_alpha(0.7f), 1.2f);
  } else if (id == "swarm") {
    const Vec2 at[5] = {{-26, -10}, {-4, -24}, {20, -6}, {-14, 18}, {16, 22}};
    for (Vec2 q : at) p.poly({{q.x, q.y - 6}, {q.x + 5, q.y}, {q.x, q.y + 6}, {q.x - 5, q.y}}, c);
    p.line(-6, -44, 6, -36, c.with_alpha(0.6f), 3.0f);
  } else if (id == "turret") {
    // The barrels are drawn before the hexagon, which then covers their inner ends.
    p.rect(10, -10, 30, 6, c);
    p.rect(10, 4, 30, 6, c);
    std::vector<Vec2> hex;
    for (int k = 0; k < 6; ++k) {
      const float a = TAU * static_cast<float>(k) / 6.0f;
      // Corners around (-6, 0), the first at (16, 0). The two calls below name all six by index,
      // so a different number of corners means changing them as well.
      hex.push_back({-6 + std::cos(a) * 22, std::sin(a) * 22});
    }
    p.poly({hex[0], hex[1], hex[2], hex[3], hex[4], hex[5]}, DARK);
    p.path({hex[0], hex[1], hex[2], hex[3], hex[4], hex[5]}, c, 2.5f, true);
    p.disc(-6, 0, 5, L);
  } else if (id == "emp") {
    p.line(0, -48, 0, 6, c.with_alpha(0.7f), 4.0f);
    const float alpha[3] = {0.9f, 0.6f, 0.3f};
    for (int k = 0; k < 3; ++k) {
      const float r = 14.0f + 10.0f * static_cast<float>(k);
      // One arc above and one below for each radius, leaving the sides open.
      p.ring(0, 10, r, c.with_alpha(alpha[k]), 3.0f, -2.6f, -0.54f);
      p.ring(0, 10, r, c.with_alpha(alpha[k]), 3.0f, 0.54f, 2.6f);
    }
    p.disc(0, 10, 7, L);
  } else if (id == "shield") {
    p.disc(0, 0, 36, c.with_alpha(0.15f));
    p.ring(0, 0, 36, c, 3.0f);
    // A short white arc on the upper left, just inside the rim, reads as a reflection.
    p.ring(0, 0, 30, Color{1.0f, 1.0f, 1.0f, 0.6f}, 3.0f, -2.6f, -1.6f);
    p.rect(-4, -16, 8, 32, L);
    p.rect(-16, -4, 32, 8, L);
  } else {
    draw_chip(p);
  }
}

// There is no chip here: an id other than "swarm" and "buster" gets the launcher with four tubes.
// The trails begin at the launcher's top edge and are drawn first, so the body covers their ends.
void draw_missile(const Pen& p, std::string_view id) {
  const Color c = p.col, L = p.light;
  if (id == "swarm") {
    for (int k = 0; k < 4; ++k) {
      const float x = -16.0f + 12.0f * static_cast<float>(k);
      p.line(x, -14, x + 14, -38, c.with_alpha(0.8f), 2.5f);
      p.disc(x + 14, -38, 3.5f, L);
    }
    p.body(-30, -14, 50, 50);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) p.disc(-18.0f + 13.0f * static_cast<float>(i), -2.0f + 13.0f * static_cast<float>(j), 4.0f, L);
  } else if (id == "buster") {
    p.rect(-34, 10, 16, 14, DARK);
    p.body(-38, -14, 58, 28);
    p.poly({{20, -14}, {40, 0}, {20, 14}}, c);
    p.rect(-20, -14, 5, 28, c);
    p.rect(-4, -14, 5, 28, c);
  } else {
    for (float x : {-4.0f, 14.0f}) {
      p.line(x, -16, x + 22, -44, c.with_alpha(0.8f), 3.0f);
      p.disc(x + 22, -44, 4.5f, L);
    }
    p.body(-26, -16, 44, 44);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) p.disc(-14.0f + 20.0f * static_cast<float>(i), -4.0f + 20.0f * static_cast<float>(j), 6.5f, L);
  }
}

// The id plays no part: p.col already holds the paint's tint. Darker limbs and a lighter head keep
// the figure readable when everything comes from one colour.
void draw_paint(const Pen& p) {
  const Color t = p.col, limb = t.darkened(0.25f);
  p.rect(-22, -14, 9, 28, limb);
  p.rect(13, -14, 9, 28, limb);
  p.rect(-12, 14, 9, 28, limb);
  p.rect(3, 14, 9, 28, limb);
  p.rect(-13, -18, 26, 34, t);
  p.rect(-10, -38, 20, 18, t.lightened(0.2f));
  p.rect(-8, -32, 16, 5, Color::hex("#4FE3F0"));
}

// Draws the same bust for every part and brings out the one that `id` names. The order is back to
// front: antenna, shoulders, then the torso, which hides the foot of the antenna. An id that is
// not found counts as a shoulder part.
void draw_part(const Pen& p, std::string_view id) {
  const PartDef* part = Parts::find(id);
  const std::string_view slot = part ? part->slot : std::string_view("shoulders");
  const Color visor = slot == "visor" ? p.col : Color::hex("#40E8FF");
  const Color amber = Color::hex("#FFB547");
  // Antenna behind the head.
  if (id == "an_whip") {
    p.line(8, -8, 14, -46, amber, 3.0f);
    p.disc(14, -46, 4, visor);
  } else if (id == "an_dish") {
    p.line(8, -8, 10, -28, amber, 3.0f);
    p.ring(10, -34, 10, amber, 3.0f, 0.3f, 2.8f);
  } else if (id == "an_twin") {
    for (float x : {-10.0f, 10.0f}) {
      // The factor 1.3 spreads the tips, so a rod that starts at x = -10 ends at -13.
      p.line(x, -8, x * 1.3f, -40, amber, 3.0f);
      p.disc(x * 1.3f, -40, 3.5f, visor);
    }
  } else if (id == "an_none") {
    p.line(-6, -36, 6, -24, Color{1.0f, 1.0f, 1.0f, 0.35f}, 2.5f);
    p.line(6, -36, -6, -24, Color{1.0f, 1.0f, 1.0f, 0.35f}, 2.5f);
  }
  // Shoulders on both sides.
  for (float s : {-1.0f, 1.0f}) {
    // Mirrors single points for the left side. Rectangles can't use it for their left edge,
    // because mirroring 20 gives -20, which is the right edge there. They name both edges instead:
    // with a width of 24, -44 and 20 cover -44 to -20 and 20 to 44.
    auto X = [s](float x) { return s * x; };
    if (id == "sh_heavy") {
      p.rect(s < 0 ? -44 : 20, -8, 24, 26, amber);
    } else if (id == "sh_blade") {
      p.poly({{X(18), 4}, {X(30), -22}, {X(46), -34}, {X(38), -8}, {X(26), 14}}, amber);
    } else if (id == "sh_titan") {
      p.rect(s < 0 ? -42 : 20, -10, 22, 30, Color::hex("#525A66"));
      p.disc(X(31), 0, 3.5f, Color::hex("#FF3344"));
    } else {
      // Parts of other slots also come here and get plain grey pads; amber marks the pads when a
      // shoulder part is the subject.
      p.rect(s < 0 ? -34 : 20, 0, 14, 14, slot == "shoulders" ? amber : Color::hex("#D0D8E0"));
    }
  }
  p.rect(-18, -10, 36, 34, Color::hex("#41566E"));
  p.rect(-10, -2, 20, 12, visor);
  // The frame leaves 3 units around the visor on each side, which marks it as the part being
  // shown.
  if (slot == "visor") p.cv.draw_rect_outline({p.P(-13, -5), Vec2{26, 18} * p.u}, p.col, p.W(2.5f));
}

}  // namespace

// Takes a centre and a unit instead of a box, so a caller can draw an item anywhere: the whole
// picture covers 100 * unit pixels each way. `col` affects only the drawn version, not a picture
// file.
void Icon::paint(Canvas& canvas, std::string_view c, std::string_view i, Color col, Vec2 centre, float unit) {
  if (auto tex = gear_tex(c, i)) {
    canvas.draw_texture_rect_region(*tex, {centre - Vec2{50, 50} * unit, Vec2{100, 100} * unit}, {});
    return;
  }
  const Pen p{canvas, centre, unit, col, col.lightened(0.45f)};
  if (c == "parts") return draw_part(p, i);
  if (c == "missile") return draw_missile(p, i);
  if (c == "paint") return draw_paint(p);
  // A gun or melee id must exist in its table, otherwise control falls through to the chip at the
  // end. The other branches hand on any id and leave the fallback to their drawing function. Chips
  // have no branch, so they end there as well.
  if (c == "gun" && Guns::find(i)) return draw_gun(p, i);
  if (c == "gadget") return draw_grenade(p, i);
  if (c == "zorvation") return draw_zorvation(p, i);
  if (c == "melee" && Melee::find(i)) return draw_melee(p, i);
  if (c == "callins") return draw_callin(p, i);
  draw_chip(p);
}

void Icon::draw(Canvas& canvas) {
  const Vec2 size = get_size();
  const float s = std::min(size.x, size.y);
  if (s <= 0.0f) return;
  const Color col = color_for(cat, id);
  // The largest centred square: a control of 120 x 80 gives s = 80 and a frame that starts at (20,
  // 0).
  const Rect2 frame{(size - Vec2{s, s}) * 0.5f, {s, s}};
  // The dark ground goes down first, so the thin tint on top looks alike whatever lies behind the
  // icon.
  canvas.draw_rect(frame, FRAME_BG);
  canvas.draw_rect(frame, col.with_alpha(0.18f));
  canvas.draw_rect_outline(frame, col.with_alpha(0.7f), std::max(1.5f, s * 0.025f));
  // Dividing by 100 makes the design box fill the frame exactly; 80 px gives a unit of 0.8.
  paint(canvas, cat, id, col, frame.center(), s / 100.0f);
}

}  // namespace zorvat
