/*
 * Turns an enemy's state into its picture. The constructor hangs sprites on the enemy and keeps
 * handles to them; update then sets their frame, height, scale and tint, by distance walked for
 * walkers and by the world's clock for machines. draw_under paints the shadow, sight cone and
 * attack warnings in coordinates relative to the enemy. Nothing here changes the fight: the attack
 * code sets the timers and end points, and this code only reads them.
 */
#include "actors/enemies/EnemyLook.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyGround.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/enemies/EnemyOverlay.hpp"
#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "core/Sprite.hpp"
#include "data/Threat.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

namespace {

// There is one more row than there are kinds because the brute has a second, armoured sheet under
// the key "brute+". Only the sentry and the beacon have a separate base.
constexpr std::array<EnemyLook::Sheet, 14> SHEETS = {{
    {"skitter", "crawler", "", 1.12f, 0.35f, 0.0f},
    {"spitter", "gunner", "", 1.2f, 0.35f, 0.0f},
    {"leaper", "pouncer", "", 1.25f, 0.35f, 0.0f},
    {"brute", "wrecker", "", 1.3f, 0.35f, 0.0f},
    {"brute+", "wreckera", "", 1.3f, 0.35f, 0.0f},
    {"boss", "boss", "", 1.4f, 0.0f, 42.0f},
    {"sniper", "sniper", "", 1.25f, 0.35f, 0.0f},
    {"mortar", "mortar", "", 1.15f, 0.35f, 0.0f},
    {"titan", "titan", "", 1.0f, 0.35f, 0.0f},
    {"jugg", "jugg", "", 1.5f, 0.0f, 24.0f},
    {"roller", "roller", "", 1.3f, 0.0f, 30.0f},
    {"drone", "drone", "", 0.75f, 0.0f, 10.0f},
    {"sentry", "sentry_gun", "sentry_base", 1.0f, 0.0f, 22.0f},
    {"beacon", "tower_head", "tower_base", 1.0f, 0.0f, 37.0f},
}};

// These kinds have no walk cycle and take the _machine_update path.
bool is_machine_look(std::string_view kind) { return kind == "drone" || kind == "sentry" || kind == "beacon"; }

// Whether an art name's file is there; asked once per name, so a missing sheet is skipped
// instead of showing the registry's checker.
bool art_present(std::string_view name) {
  static std::map<std::string, bool, std::less<>> known;
  static std::string known_root;
  // The answers hold for one art root only, so a change of root empties them; otherwise a sheet
  // missing from the old root would stay missing.
  if (known_root != Art::root()) {
    known.clear();
    known_root = Art::root();
  }
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  const std::string_view file = Art::path_of(name);
  const bool ok = !file.empty() && FileSystem::is_file(Art::root() + "/" + std::string(file));
  known.emplace(std::string(name), ok);
  return ok;
}

// Gives the progress of a wind-up from 0 at the start to 1 at the strike: 0.3 s left of 1.2 gives
// 0.75. A timer longer than the base stays at 0, and a base of zero counts as finished instead of
// dividing by it.
float windup_k(float left, float base) { return base > 0.0f ? std::clamp(1.0f - left / base, 0.0f, 1.0f) : 1.0f; }

// Flattens a point around the enemy's centre and then moves it down: (10, 20) with down 4 and
// squash 0.55 becomes (10, 15).
Vec2 ground(Vec2 p, float down, float squash) { return {p.x, p.y * squash + down}; }

}  // namespace

// The armoured flag matters for brutes alone. A kind without a row gives null, and the look then
// goes without sprites.
const EnemyLook::Sheet* EnemyLook::sheet_of(std::string_view kind, bool armored) {
  const std::string key = kind == "brute" && armored ? "brute+" : std::string(kind);
  for (const Sheet& s : SHEETS)
    if (s.kind == key) return &s;
  return nullptr;
}

// Reads the kind, the armour and the position, so these must be set first. The sheet pointer leads
// into the static table and owns nothing.
EnemyLook::EnemyLook(Enemy& enemy) : _enemy(&enemy) {
  _sheet = sheet_of(enemy.kind, enemy.armored);
  // Starting from the present position keeps the first update from counting the way from the
  // origin as walking.
  _last = enemy.position;
  if (_sheet) {
    if (!_sheet->base.empty()) {
      _base = _add_sprite(_sheet->base, 1, _sheet->scale);
      _base_flash = _add_sprite(std::string(_sheet->base) + "_flash", 1, _sheet->scale);
    }
    _head = _add_sprite(_sheet->head, Art::FACINGS, _sheet->scale);
    _head_flash = _add_sprite(std::string(_sheet->head) + "_flash", Art::FACINGS, _sheet->scale);
  }
  _ground = enemy.add_child(std::make_unique<EnemyGround>(enemy));
  // Brutes, sentries and beacons get the overlay even without armour, since their bar shows once
  // they are hurt and the beacon also has its lamp.
  if (enemy.armor > 0 || enemy.kind == "brute" || enemy.kind == "sentry" || enemy.kind == "beacon") {
    auto o = std::make_unique<EnemyOverlay>(enemy);
    _overlay = enemy.add_child(std::move(o));
  }
}

Sprite* EnemyLook::head() const { return _head.get(); }
Sprite* EnemyLook::head_flash() const { return _head_flash.get(); }
Sprite* EnemyLook::base() const { return _base.get(); }
EnemyOverlay* EnemyLook::overlay() const { return _overlay.get(); }

// The sprite becomes a child of the enemy and only a handle is kept here. Missing art gives an
// empty handle, which is why each use tests for null first.
Handle<Sprite> EnemyLook::_add_sprite(std::string_view name, int columns, float scale) {
  if (!art_present(name)) return {};
  Sprite* s = _enemy->add_child(Art::sheet_sprite(name, columns, scale));
  return Handle<Sprite>(s);
}

// The step time is not needed: walkers advance by distance and machines by the world's clock.
void EnemyLook::update(float dt) {
  (void)dt;
  if (!_enemy) return;
  if (is_machine_look(_enemy->kind)) {
    _machine_update();
  } else {
    _walk_update();
  }
  if (_overlay) _overlay->queue_redraw();
}

void EnemyLook::_walk_update() {
  Enemy& e = *_enemy;
  const float moved = e.position.distance_to(_last);
  _last = e.position;
  // Tiny drifts and jumps of 60 px or more do not count as steps, so jitter or a sudden change of
  // place does not spin the walk cycle.
  if (moved > WALK_MIN && moved < WALK_JUMP) _walked += moved;
  const float step_len = e.stats().step_len;
  const int col = Art::facing(e.face.angle());
  float lift = 0.0f;
  float crouch = 0.0f;
  if (e.kind == "leaper") {
    // A half sine wave over the 0.38 s leap: with 0.19 s left lift is 1, which raises the sprite
    // by 70 px and enlarges it by 35 percent. At both ends it is back to 0.
    if (e._leap_t > 0.0f) lift = std::sin(geo::PI * (1.0f - e._leap_t / 0.38f));
    if (e._windup > 0.0f) crouch = 0.12f;
  }
  const float y = -(_sheet ? _sheet->lift_r * e.radius + _sheet->lift_px : 0.0f) - 70.0f * lift;
  Vec2 scale{1.0f, 1.0f};
  if (_sheet) scale = Vec2{_sheet->scale, _sheet->scale} * (1.0f + 0.35f * lift - crouch);
  if (e.kind == "boss") {
    const float s = 1.0f + 0.04f * std::sin(e._wiggle);
    // Width shrinks as height grows, so the body seems to breathe without changing its bulk: s of
    // 1.04 gives 0.96 across and 1.04 up.
    scale = {scale.x * (2.0f - s), scale.y * s};
  }
  Color tint = e._stun > 0.0f ? STUN_TINT : (e.kind == "boss" ? QUEEN_TINT : Color{});
  // The flash twin gets the same frame, place and scale as the head, so that it covers it exactly
  // when it is shown.
  for (Sprite* s : {_head.get(), _head_flash.get()}) {
    if (!s) continue;
    const int rows = s->vframes();
    // The row follows the distance walked: 40 px at 7 px per frame is step 5, which is row 1 on a
    // sheet of four rows. A standing enemy goes back to row 0.
    const int row = rows > 1 && moved > WALK_MIN ? static_cast<int>(_walked / step_len) % rows : 0;
    // Frames are numbered row by row, with the facing as the column.
    s->set_frame(row * s->hframes() + col);
    s->position = {0.0f, y};
    s->scale = scale;
    s->modulate = tint;
  }
  if (Sprite* f = _head_flash.get()) f->visible = e._flash > 0.0f;
}

// The frame and the height come from the world's elapsed time, so no animation state is kept.
// Without a world the time is 0 and the pose stands still.
void EnemyLook::_machine_update() {
  Enemy& e = *_enemy;
  const double t = e.world ? e.world->elapsed : 0.0;
  const int col = Art::facing(e.face.angle());
  float y = -(_sheet ? _sheet->lift_px : 0.0f);
  int row = 0;
  if (e.kind == "drone") {
    // The drone floats 19 to 25 px higher than its sheet's lift. Its home position shifts the
    // phase, so drones with different homes bob out of step.
    y -= DRONE_HOVER + 3.0f * std::sin(2.6f * static_cast<float>(t) + e.home.x);
    if (Sprite* h = _head.get(); h && h->vframes() > 1) row = static_cast<int>(t * ROTOR_FPS) % h->vframes();
  }
  const Color tint = e._stun > 0.0f ? STUN_TINT : Color{};
  for (Sprite* s : {_head.get(), _head_flash.get()}) {
    if (!s) continue;
    s->set_frame(row * s->hframes() + col);
    s->position = {0.0f, y};
    s->modulate = tint;
  }
  for (Sprite* s : {_base.get(), _base_flash.get()}) {
    if (!s) continue;
    // The base takes the sheet's own lift, without any hover.
    s->position = {0.0f, -(_sheet ? _sheet->lift_px : 0.0f)};
    s->modulate = tint;
  }
  if (Sprite* f = _head_flash.get()) f->visible = e._flash > 0.0f;
  if (Sprite* f = _base_flash.get()) f->visible = e._flash > 0.0f;
}

// --- the drawing under the sprites ---

void EnemyLook::ground_disc(Canvas& canvas, float r, Color color, float down, float squash) {
  // The circle is built from 28 points because each one has to be flattened by ground().
  constexpr int N = 28;
  std::array<Vec2, N> pts;
  for (int i = 0; i < N; ++i)
    pts[static_cast<std::size_t>(i)] = ground(Vec2::from_angle(geo::TAU * static_cast<float>(i) / N) * r, down, squash);
  canvas.draw_polygon(pts, color);
}

void EnemyLook::ground_ring(Canvas& canvas, float r, Color color, float width, float down, float squash) {
  constexpr int N = 32;
  std::array<Vec2, N> pts;
  for (int i = 0; i < N; ++i)
    pts[static_cast<std::size_t>(i)] = ground(Vec2::from_angle(geo::TAU * static_cast<float>(i) / N) * r, down, squash);
  canvas.draw_polyline(pts, color, width, true);
}

// Casts the rays from one edge of the cone to the other and fills the gap between each pair of
// neighbours with a triangle, so the light stops at walls.
void EnemyLook::draw_cone(Canvas& canvas, const Enemy& e, int rays, float half, float reach, Color tip) {
  // With a single ray the step below would divide by zero, and one ray has no triangle to fill.
  if (!e.world || rays < 2) return;
  const float a0 = e.face.angle() - half;
  const float step = 2.0f * half / static_cast<float>(rays - 1);
  Vec2 prev;
  const Color clear = tip.with_alpha(0.0f);
  for (int i = 0; i < rays; ++i) {
    const Vec2 far = e.position + Vec2::from_angle(a0 + step * static_cast<float>(i)) * reach;
    // The ray is cast in world coordinates, and the enemy's position is then taken off because the
    // canvas is centred on the enemy.
    const Vec2 end = e.world->ray_end(e.position, far) - e.position;
    // The cross product is twice the triangle's area, so triangles of 2 square px or less are
    // skipped. They arise when two rays are cut very short or lie almost on one line.
    if (i > 0 && std::abs(prev.cross(end)) > SLIVER) {
      const std::array<Vec2, 3> tri = {Vec2{}, prev, end};
      const std::array<Color, 3> cols = {tip, clear, clear};
      canvas.draw_polygon(tri, cols);
    }
    prev = end;
  }
}

// Draws from the ground up: shadow first, then the cone or ring of the kind, and the attack
// warning last so that it lies on top. For the beacon the cone comes before the shadow.
void EnemyLook::draw_under(Canvas& canvas) const {
  if (!_enemy) return;
  const Enemy& e = *_enemy;
  const Color kc = e.color();
  if (e.kind == "drone") {
    ground_disc(canvas, 22.0f, Color{0, 0, 0, 0.38f}, 6.0f, 0.45f);
    if (!e.alerted) {
      draw_cone(canvas, e, 13, Enemy::CONE, 400.0f, Palette::RED.with_alpha(0.28f + 0.3f * e.spotting));
      if (e.spotting > 0.0f) {
        const float top = -geo::PI * 0.5f;
        // The arc starts at the top and closes as spotting rises: 0.25 is a quarter turn and 1 the
        // full ring.
        canvas.draw_arc({0.0f, -78.0f}, 10.0f, top, top + geo::TAU * e.spotting, 24, Palette::RED, 4.0f);
        if (e.world && e.world->game && e.world->game->font_display) {
          auto& f = *e.world->game->font_display;
          const Vec2 m = f.measure("!", 20);
          canvas.draw_string(f, {-m.x * 0.5f, -78.0f - m.y * 0.5f}, "!", 20, Palette::RED);
        }
      }
    }
  } else if (e.kind == "sentry") {
    ground_disc(canvas, 1.4f * e.radius, Color{0, 0, 0, 0.4f}, 8.0f, 0.5f);
  } else if (e.kind == "beacon") {
    // During its call cooldown or a stun the beacon's cone fades to a faint red. EnemyOverlay uses
    // the same test for the lamp, so the two should change together.
    const bool resting = e._call_cd > 0.0f || e._stun > 0.0f;
    const Color tip = resting ? Palette::RED.with_alpha(0.06f)
                              : Palette::AMBER.lerp(Palette::RED, e.spotting).with_alpha(0.22f + 0.3f * e.spotting);
    draw_cone(canvas, e, 11, Enemy::BEACON_CONE, 470.0f, tip);
    ground_disc(canvas, 1.5f * e.radius, Color{0, 0, 0, 0.45f}, 10.0f, 0.5f);
  } else {
    ground_disc(canvas, 1.5f * e.radius, Color{0, 0, 0, 0.4f}, 4.0f, 0.55f);
    ground_disc(canvas, 1.35f * e.radius, kc.with_alpha(e.alerted ? 0.16f : 0.1f), 4.0f, 0.55f);
    ground_ring(canvas, 1.35f * e.radius, kc.with_alpha(e.alerted ? 0.85f : 0.45f), 2.5f, 4.0f, 0.55f);
  }
  _telegraph(canvas);
}

// Draws the warning for the attack in progress, mostly growing stronger as the timer runs down.
// The base given to windup_k has to match the time the attack code starts from, or the progress
// shown is off.
void EnemyLook::_telegraph(Canvas& canvas) const {
  const Enemy& e = *_enemy;
  // The threat level's wind-up factor stretches the bases of the sentry, jugg, roller and brute.
  // The leaper, titan and boss use fixed times.
  const float w = e.world ? static_cast<float>(Threat::WINDUP[static_cast<std::size_t>(Threat::lv(e.world->threat))]) : 1.0f;
  const Vec2 laser = e._laser_end - e.position;
  const Color red = Palette::RED;
  auto target_rings = [&](Vec2 at, float r, float k, float fill, float grow) {
    canvas.draw_circle(at, r, red.with_alpha(fill + grow * k));
    canvas.draw_arc(at, r, 0.0f, geo::TAU, 40, red.with_alpha(0.8f), 3.0f);
    canvas.draw_arc(at, r * k, 0.0f, geo::TAU, 40, red.with_alpha(0.5f), 2.0f);
  };
  auto lane = [&](Vec2 dir, float len, float alpha) {
    // The enemy's radius is the half width, so the lane is as wide as the body that will come down
    // it.
    const Vec2 side = dir.orthogonal() * e.radius;
    const std::array<Vec2, 4> quad = {side, side + dir * len, -side + dir * len, -side};
    canvas.draw_polygon(quad, red.with_alpha(alpha));
  };
  if (e.kind == "sentry" && e._windup > 0.0f) {
    const float k = windup_k(e._windup, 1.0f * w);
    canvas.draw_line({}, laser, Palette::PINK.with_alpha(geo::lerp(0.12f, 0.5f, k)), geo::lerp(8.0f, 22.0f, k));
    canvas.draw_line({}, laser, Palette::PINK, 2.0f);
  } else if (e.kind == "leaper" && (e._windup > 0.0f || e._leap_t > 0.0f)) {
    const float k = e._leap_t > 0.0f ? 1.0f : windup_k(e._windup, 0.65f);
    target_rings(e._leap_to - e.position, 75.0f, k, 0.08f, 0.15f);
  } else if (e.kind == "sniper" && e._windup > 0.0f) {
    // For the last 0.45 s the thin line turns thick and blinks in slices of 0.06 s: 0.27 s left
    // falls in slice 4 and is bright, 0.33 s in slice 5 and is dim.
    const bool locked = e._windup <= 0.45f;
    const bool blink = static_cast<int>(e._windup / 0.06f) % 2 == 0;
    const float a = locked ? (blink ? 0.9f : 0.5f) : 0.25f;
    canvas.draw_line({}, laser, red.with_alpha(a), locked ? 3.5f : 2.0f);
    canvas.draw_circle(laser, 5.0f, red.with_alpha(a));
  } else if (e.kind == "titan" && e._windup > 0.0f) {
    canvas.draw_line({}, laser, red.with_alpha(0.25f + 0.4f * windup_k(e._windup, 1.1f)), 4.0f);
  } else if (e.kind == "titan" && e._charge_t > 0.0f) {
    canvas.draw_line({}, laser, red.with_alpha(0.35f), 30.0f);
    canvas.draw_line({}, laser, Color{1.0f, 0.55f, 0.5f}, 10.0f);
    canvas.draw_line({}, laser, Color{1, 1, 1}, 3.0f);
    canvas.draw_circle(laser, 16.0f, Color{1.0f, 0.6f, 0.4f, 0.8f});
  } else if (e.kind == "jugg" && e._windup > 0.0f) {
    // The ring's radius is written out here, while the damage in Enemy::_slam uses SLAM_RADIUS, so
    // a change to one calls for a look at the other.
    target_rings({}, 150.0f, windup_k(e._windup, 0.9f * w), 0.08f, 0.17f);
  } else if (e.kind == "roller" && e._windup > 0.0f) {
    // With a wall right in front the end point can lie on the enemy itself, and a vector of no
    // length has no direction, so the facing is used instead.
    const Vec2 dir = laser.length() > 0.01f ? laser.normalized() : e.face;
    lane(dir, laser.length(), geo::lerp(0.12f, 0.45f, windup_k(e._windup, 1.1f * w)));
    canvas.draw_line({}, laser, red.with_alpha(0.8f), 3.0f);
  } else if ((e.kind == "brute" || e.kind == "boss") && e._windup > 0.0f) {
    const bool queen = e.kind == "boss";
    const float k = windup_k(e._windup, queen ? 1.0f : 0.8f * w);
    lane(e._lock_dir, queen ? 540.0f : 396.0f, geo::lerp(0.15f, queen ? 0.6f : 0.55f, k));
  }
  // Stands apart from the chain above because a stun can show without any wind-up.
  if ((e.kind == "brute" || e.kind == "boss") && e._stun > 0.0f)
    canvas.draw_arc({0.0f, -2.0f * e.radius}, 12.0f, 0.0f, geo::TAU, 24, Palette::INK, 3.0f);
}

}  // namespace zorvat
