/*
 * Flies one missile of a salvo along a curve and deals its damage on landing. setup fixes the
 * flight time and the curve's shape, while process moves the end point with a living target and
 * lands when the time is up. There is no collision on the way: what gets hit is decided only at
 * the end point.
 */
#include "actors/ordnance/Missile.hpp"

#include <algorithm>
#include <cmath>

#include "actors/ordnance/ShotRules.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

void Missile::setup(Pilot& p, EnemyBody* aim, Vec2 at, const MissileDef& def, int i, int n) {
  world = p.world;
  shooter = &p;
  target = aim;
  _from = p.position;
  position = _from;
  _to = at;
  const float d = _from.distance_to(at);
  // The stagger is added after the clamp, so later missiles land one by one even at the longest
  // range. At distance 330 the base is 0.85, and missile 2 takes 0.97.
  _dur = std::clamp(0.55f + d / 1100.0f, 0.6f, 1.25f) + 0.06f * static_cast<float>(i);
  const Vec2 dir = ShotRules::away(_from, at);
  const Vec2 side{dir.y, -dir.x};
  // Fans the salvo evenly around the straight line: four missiles bend by -82.5, -27.5, 27.5 and
  // 82.5, and a single one by 0.
  _bend = side * ((static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * BEND);
  _lift = 150.0f + 0.2f * d;
  big = def.salvo == 1;
  color = Color::hex(def.color);
  blast = static_cast<float>(def.blast);
  damage = static_cast<float>(def.damage);
  ap = def.ap;
  blast_damage = static_cast<float>(def.blast_damage);
  z_index = 8;
}

Vec2 Missile::path_point(float k) const {
  const Vec2 mid = (_from + _to) * 0.5f + _bend;
  const Vec2 p = geo::bezier_quadratic(_from, mid, _to, k);
  // Both raises are gone at k = 1, so the curve ends on _to; at k = 0 the missile starts 70 above
  // the shooter's point.
  return p - Vec2{0.0f, std::sin(k * geo::PI) * _lift + (1.0f - k) * START_RAISE};
}

void Missile::process(double dt) {
  if (_landed) return;
  _t += static_cast<float>(dt);
  // Once the target dies or is gone, the last copied position stays as the end point.
  if (target && !target->dead) _to = target->position;
  queue_redraw();
  if (_t >= _dur) _land();
}

void Missile::_land() {
  _landed = true;
  if (!world || world->net_mode == ActorWorld::NET_CLIENT) {
    // The host's copy deals.
    visible = false;
    return;
  }
  EnemyBody* direct = nullptr;
  // process has just copied a living target's position to _to, so such a target counts as a direct
  // hit.
  if (target && !target->dead && target->position.distance_to(_to) <= DIRECT_REACH + target->radius)
    direct = target.get();
  // With the shooter gone no enemy is damaged, but the blast effects below still play.
  if (Pilot* by = shooter.get()) {
    if (direct) world->pilot_deal(*by, *direct, damage, ShotRules::away(_from, _to) * DIRECT_PUSH, ap);
    // Without a direct hit the splash is a share of the main damage: 50 gives 30.
    const float splash = direct ? blast_damage : NO_DIRECT_SHARE * damage;
    for (EnemyBody* e : ShotRules::living_enemies(*world)) {
      // The direct target has already taken its hit and must not take the splash as well.
      if (e == direct || _to.distance_to(e->position) > blast + e->radius) continue;
      world->pilot_deal(*by, *e, splash, ShotRules::away(_to, e->position) * SPLASH_PUSH, ap);
    }
  }
  if (big) world->friendly_blast(_to, blast, blast_damage, "your own missile");
  world->anim("explosion", _to, big ? 2.4f : 1.1f, Color{1.0f, 0.75f, 0.5f});
  world->shake(big ? 7.0f : 2.0f);
  world->splat(_to, Color{0.06f, 0.05f, 0.05f}, big ? 1.4f : 0.6f);
  world->play(big ? "boom" : "boom_small");
  queue_free();
}

void Missile::draw(Canvas& canvas) {
  const float k = std::clamp(_t / std::max(_dur, 1e-3f), 0.0f, 1.0f);
  for (int j = 1; j <= 10; ++j) {
    const float back = k - 0.025f * static_cast<float>(j);
    // No smoke from before the launch: at k = 0.06 only two puffs are drawn.
    if (back < 0.0f) break;
    const float fade = 1.0f - static_cast<float>(j) / 11.0f;
    canvas.draw_circle(path_point(back) - position, 4.0f * fade + 1.0f, Color{0.6f, 0.6f, 0.65f, 0.4f * fade});
  }
  const Vec2 head = path_point(k) - position;
  canvas.draw_circle(head, 4.0f, color);
  canvas.draw_circle(head, 2.0f, Color{1, 1, 1, 1});
  const float ring = big ? blast * 0.5f : 16.0f;
  canvas.draw_arc(_to - position, ring, 0.0f, geo::TAU, 32, color.with_alpha(0.2f + 0.7f * k), 2.0f);
}

}  // namespace zorvat
