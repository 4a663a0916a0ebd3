/*
 * Draws the health bar, armour badge, open core and searchlight lamp from the enemy's current
 * fields, keeping no state of its own beyond a handle. draw decides which parts apply to the kind,
 * with shows_bar gating the bar, and the bar in turn draws the badge, so a badge never appears
 * alone. EnemyLook asks for the redraw after each of its updates.
 */
#include "actors/enemies/EnemyOverlay.hpp"

#include <array>
#include <cmath>

#include "actors/enemies/Enemy.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

namespace {

// The points lie around the badge's centre, so the shape can be scaled before it is moved into
// place.
constexpr std::array<Vec2, 5> SHIELD = {Vec2{-9, -10}, Vec2{9, -10}, Vec2{9, 1}, Vec2{0, 11}, Vec2{-9, 1}};
constexpr Color BADGE_FILL{0.05f, 0.06f, 0.08f, 0.9f};
constexpr Color STEEL{0.78f, 0.82f, 0.9f};
const Color GOLD = Color::hex("#FFC94A");

}  // namespace

EnemyOverlay::EnemyOverlay(Enemy& enemy) : CanvasItem("Overlay"), _enemy(&enemy) { z_index = Z; }

// Brutes, sentries and beacons show it once hurt, even without armour. Any other kind needs front
// armour and must be alerted or hurt, and bosses never show one here.
bool EnemyOverlay::shows_bar() const {
  const Enemy* e = _enemy.get();
  if (!e || e->is_boss()) return false;
  const bool hurt = e->hp < e->max_hp;
  if ((e->kind == "brute" || e->kind == "sentry" || e->kind == "beacon") && hurt) return true;
  return e->armor > 0 && (e->alerted || hurt);
}

int EnemyOverlay::badge_level() const {
  const Enemy* e = _enemy.get();
  if (!e || e->armor <= 0) return -1;
  // A dazed roller returns 0 and not -1, so the badge stays and is drawn as broken while the daze
  // lasts.
  if (e->kind == "roller" && e->_stun > 0.0f) return 0;
  return e->armor;
}

void EnemyOverlay::draw(Canvas& canvas) {
  const Enemy* e = _enemy.get();
  if (!e || e->dead) return;
  if (e->kind == "roller" && e->_stun > 0.0f) _draw_core(canvas, *e);
  if (e->kind == "beacon") _draw_lamp(canvas, *e);
  if (shows_bar()) _draw_bar(canvas, *e);
}

void EnemyOverlay::_draw_bar(Canvas& canvas, const Enemy& e) const {
  const bool heavy = e.is_heavy();
  const float w = (heavy ? 2.4f : 2.0f) * e.radius;
  const float h = heavy ? 8.0f : 5.0f;
  // The height above the centre follows the radius, so a roller of radius 62 has its bar about 146
  // px up. The sentry and beacon use fixed heights instead.
  float top = 1.6f * e.radius;
  if (e.kind == "brute") top = 2.1f * e.radius;
  if (e.kind == "jugg") top = 2.9f * e.radius;
  if (e.kind == "roller") top = 2.35f * e.radius;
  if (e.kind == "sentry") top = 60.0f;
  if (e.kind == "beacon") top = 98.0f;
  const Rect2 back{{-w * 0.5f, -top}, {w, h}};
  canvas.draw_rect(back, Color{0, 0, 0, 0.6f});
  // The share is held between 0 and 1 so the fill cannot leave its frame, and a maximum of zero
  // gives an empty bar.
  const float share = e.max_hp > 0.0f ? std::clamp(e.hp / e.max_hp, 0.0f, 1.0f) : 0.0f;
  const bool dazed = e.kind == "roller" && e._stun > 0.0f;
  canvas.draw_rect({back.position, {w * share, h}}, dazed ? Palette::AMBER : e.color());
  if (const int level = badge_level(); level >= 0) _draw_badge(canvas, {-w * 0.5f - 14.0f, -top + h * 0.5f}, level);
}

void EnemyOverlay::_draw_badge(Canvas& canvas, Vec2 at, int level) const {
  std::array<Vec2, SHIELD.size()> pts;
  for (std::size_t i = 0; i < SHIELD.size(); ++i) pts[i] = at + SHIELD[i];
  canvas.draw_polygon(pts, BADGE_FILL);
  if (level == 0) {
    canvas.draw_polyline(pts, Palette::AMBER.with_alpha(0.5f), 2.5f, true);
    canvas.draw_line(at + Vec2{-6, -8}, at + Vec2{5, 8}, Palette::AMBER, 2.5f);
    return;
  }
  canvas.draw_polyline(pts, level >= 2 ? GOLD : STEEL, 2.5f, true);
  if (level < 2) return;
  // From level 2 a second outline at 55 percent size sits inside the first. Scaling happens before
  // the offset is added, which keeps both on one centre.
  for (std::size_t i = 0; i < SHIELD.size(); ++i) pts[i] = at + SHIELD[i] * 0.55f;
  canvas.draw_polyline(pts, GOLD, 2.0f, true);
}

void EnemyOverlay::_draw_core(Canvas& canvas, const Enemy& e) const {
  const double t = e.world ? e.world->elapsed : 0.0;
  // The pulse swings between 0 and 1, which moves the outer glow's alpha from 0.25 to 0.4.
  const float p = 0.5f + 0.5f * std::sin(10.0f * static_cast<float>(t));
  const Vec2 c{0.0f, -0.85f * e.radius};
  canvas.draw_circle(c, 0.75f * e.radius, Color{1.0f, 0.55f, 0.15f, 0.25f + 0.15f * p});
  canvas.draw_circle(c, 0.4f * e.radius, Color{1.0f, 0.75f, 0.3f, 0.75f});
  canvas.draw_circle(c, 0.18f * e.radius, Color{1, 1, 1});
  if (!e.world || !e.world->game || !e.world->game->font_display) return;
  auto& f = *e.world->game->font_display;
  const char* text = "WEAK SPOT! HIT IT NOW!";
  const Vec2 m = f.measure(text, 22);
  canvas.draw_string(f, {-m.x * 0.5f, -2.75f * e.radius - m.y}, text, 22, Palette::AMBER);
}

void EnemyOverlay::_draw_lamp(Canvas& canvas, const Enemy& e) const {
  const bool resting = e._call_cd > 0.0f || e._stun > 0.0f;
  const Color c = resting ? Palette::RED : Palette::AMBER.lerp(Palette::RED, e.spotting);
  // The lamp swings with the facing, more across than up and down: facing right puts it at (13,
  // -70), facing down at (0, -61).
  const Vec2 at{13.0f * e.face.x, -70.0f + 9.0f * e.face.y};
  canvas.draw_circle(at, 16.0f, c.with_alpha(0.22f));
  canvas.draw_circle(at, 8.0f, c.with_alpha(0.55f));
  canvas.draw_circle(at, 4.0f, Color{1, 1, 1, 0.9f});
}

}  // namespace zorvat
