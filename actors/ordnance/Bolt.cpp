/*
 * Flies a shot step by step and settles what it meets. After one of the setup calls,
 * physics_process steers, cuts the step short at a wall, and then tests either enemies, for a
 * pilot's shot, or domes, survivors and pilots, for an enemy's. Pilot shots may burn, splash,
 * bounce or pierce before they are spent. Every ending goes through _remove, whose _gone flag the
 * rest of the step checks.
 */
#include "actors/ordnance/Bolt.hpp"

#include <algorithm>
#include <cmath>

#include "actors/ordnance/ShotRules.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

void Bolt::setup_from_pilot(Pilot& p, Vec2 dir, Color colour) {
  const GunDef& g = p.gun;
  const float speed = static_cast<float>(g.speed);
  world = p.world;
  shooter = &p;
  from_pilot = true;
  color = colour;
  velocity = dir * speed;
  damage = p.gun_damage();
  // Life is the time needed to cover the range: 900 px at 600 px/s lasts 1.5 seconds. A speed of
  // zero gives no life, so the bolt goes on its first step.
  life = speed > 0.0f ? p.gun_range() / speed : 0.0f;
  radius = 5.0f * static_cast<float>(g.size);
  knockback = static_cast<float>(g.knockback);
  pierce = p.has_chip("pierce") ? 1 : 0;
  bounces = p.has_chip("ricochet") ? 1 : 0;
  ap = p.gun_ap();
  // Only guns of kind "bolt" carry the burn; for others the chip changes nothing here.
  burn = (g.kind == "bolt" && p.kc("dragon") > 0) ? p.kv("dragon") : 0.0f;
  rotation = dir.angle();
  lift = world ? world->pilot_gun_lift(p, dir) : Vec2{};
  // From the mech's centre, so the first sweep covers the gap to the muzzle.
  _prev = p.position;
  _prev_set = true;
}

// Leaves _prev unset; the first physics step takes it from the position at that time, so the node
// may be placed after this call.
void Bolt::setup_enemy(ActorWorld& w, Vec2 dir, float speed, float dmg, float size, Color colour, float reach) {
  world = &w;
  add_to_group("enemy_bolts");
  from_pilot = false;
  velocity = dir * speed;
  damage = dmg;
  radius = size;
  color = colour;
  life = speed > 0.0f ? reach / speed : 0.0f;
  rotation = dir.angle();
}

void Bolt::_remove() {
  // queue_free only asks for deletion, so the flag is what stops the shot from acting again
  // meanwhile.
  _gone = true;
  queue_free();
}

// Keeps a piercing or bouncing bolt that overlaps a body for several steps from hurting it more
// than once.
bool Bolt::_was_hit(const EnemyBody* e) const {
  return std::any_of(_hit.begin(), _hit.end(), [e](const Handle<EnemyBody>& h) { return h.get() == e; });
}

void Bolt::physics_process(double step) {
  if (_gone) return;
  const float dt = static_cast<float>(step);
  if (!world || world->finished) return _remove();
  life -= dt;
  if (life <= 0.0f) return _remove();
  if (!_prev_set) {
    _prev = position;
    _prev_set = true;
  }
  _steer(dt);
  if (is_rocket) {
    _smoke_t -= dt;
    if (_smoke_t <= 0.0f) {
      _smoke_t = SMOKE_GAP;
      world->burst(position - velocity.normalized() * SMOKE_BEHIND, SMOKE, 1, 20.0f, 5.0f);
    }
  }
  Vec2 next = position + velocity * dt;
  // The ray stops the step at the wall before any hit is tested, so an enemy well behind the wall
  // isn't reached.
  const auto wall = world->space().intersect_ray(position, next);
  const bool blocked = wall.has_value();
  if (blocked) next = wall->point;
  _flown += position.distance_to(next);
  position = next;
  if (from_pilot) {
    _hit_enemies(_prev, next);
  } else {
    _hit_as_enemy(next);
  }
  _prev = next;
  queue_redraw();
  // A bolt already spent on an enemy in this step must not burst, or splash a second time, at the
  // wall.
  if (blocked && !_gone) {
    world->burst(position, color, 4, 90.0f, 3.0f);
    if (from_pilot && blast > 0.0f) _splash(nullptr);
    _remove();
  }
}

void Bolt::_steer(float dt) {
  if (!homing) return;
  // When its target dies the shot drops it and flies straight on; it doesn't look for another.
  if (homing->dead) {
    homing = Handle<EnemyBody>();
    return;
  }
  const float speed = velocity.length();
  const Vec2 want = ShotRules::away(position, homing->position) * speed;
  // Blends toward the target at the same speed, about 8% per step at 60 steps per second. A blend
  // of two equally long vectors is shorter than either, so a sharp turn also slows the shot.
  velocity = velocity.lerp(want, std::min(1.0f, HOMING_RATE * dt));
  rotation = velocity.angle();
}

void Bolt::_hit_enemies(Vec2 from, Vec2 to) {
  Pilot* by = shooter.get();
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (_gone) return;
    if (e->dead || _was_hit(e)) continue;
    // Measured from the whole segment, not its end: a 20 px enemy and a 5 px bolt touch within 25
    // px of the path.
    if (geo::distance_to_segment(e->position, from, to) > e->radius + radius) continue;
    _hit.emplace_back(e);
    const Vec2 push = velocity.normalized() * knockback;
    if (by) {
      world->pilot_deal(*by, *e, damage, push, ap);
      // The hit itself may have killed the enemy, so dead is read again before burning.
      if (burn > 0.0f && !e->dead) e->burn(burn, by);
    } else {
      // The shooter no longer exists, so the damage is dealt directly and credited to nobody.
      e->hurt(damage, push, nullptr, EnemyBody::FULL_AP);
    }
    world->burst(position, color, 5, 110.0f, 3.0f);
    world->anim("spark", position, 1.4f, color);
    if (blast > 0.0f) {
      // e already took the direct damage, so the splash leaves it out. Returning here means that a
      // shot with a blast never bounces or pierces.
      _splash(e);
      return _remove();
    }
    // Bouncing comes before piercing. The bounce is used up even when no unhit enemy is within
    // BOUNCE_RANGE; then a pierce, if there is one, carries the bolt on, and otherwise it ends.
    if (bounces > 0) {
      --bounces;
      EnemyBody* best = nullptr;
      float best_d = BOUNCE_RANGE;
      for (EnemyBody* o : ShotRules::living_enemies(*world)) {
        if (o == e || _was_hit(o)) continue;
        const float d = position.distance_to(o->position);
        if (d <= best_d) {
          best_d = d;
          best = o;
        }
      }
      if (best) {
        velocity = ShotRules::away(position, best->position) * velocity.length();
        rotation = velocity.angle();
        // Tops up a nearly spent bolt so that it has time to reach its new target.
        life = std::max(life, BOUNCE_LIFE);
        continue;
      }
    }
    if (pierce > 0) {
      --pierce;
      continue;
    }
    return _remove();
  }
}

// Tests the end point of the step. Domes come first, so a shot inside one is stopped before it can
// hurt a survivor or pilot there, and one shot harms at most one target.
void Bolt::_hit_as_enemy(Vec2 at) {
  if (tree()) {
    for (Node* n : tree()->get_nodes_in_group("domes")) {
      auto* dome = dynamic_cast<EnemyTarget*>(n);
      if (dome && at.distance_to(dome->position) <= dome->radius) {
        world->burst(at, Palette::AMBER, 4, 80.0f, 3.0f);
        return _remove();
      }
    }
  }
  for (EnemyTarget* s : world->following_survivors()) {
    if (at.distance_to(s->position) <= s->radius + radius) {
      s->hurt(damage, at, source);
      return _remove();
    }
  }
  for (EnemyTarget* p : ShotRules::living_pilots(*world)) {
    if (at.distance_to(p->position) <= p->radius + radius) {
      // Passes a point 20 px back along the flight as the origin, so the hit has a direction even
      // when the shot ends on the pilot's centre.
      p->hurt(damage, at - velocity.normalized() * PILOT_FROM_BACK, source);
      world->burst(at, color, 5, 110.0f, 3.0f);
      return _remove();
    }
  }
}

void Bolt::_splash(EnemyBody* direct) {
  world->anim("explosion", position, 1.3f, Color{1.0f, 0.75f, 0.5f});
  world->play("boom_small");
  if (Pilot* by = shooter.get()) {
    for (EnemyBody* e : ShotRules::living_enemies(*world)) {
      // Reaches any enemy whose edge is inside the blast: a blast of 80 px catches a 20 px enemy
      // up to 100 px away.
      if (e == direct || position.distance_to(e->position) > blast + e->radius) continue;
      world->pilot_deal(*by, *e, blast_damage, ShotRules::away(position, e->position) * SPLASH_PUSH, ap);
    }
  }
  if (from_pilot) world->friendly_blast(position, blast, blast_damage, "your own rocket");
}

void Bolt::draw(Canvas& canvas) {
  // Drawn in the bolt's own turned frame: +x is the heading.
  Vec2 off;
  if (from_pilot) {
    const float k = std::min(1.0f, _flown / LIFT_SETTLE);
    // The offset moves from the muzzle's lift to 22 px above the path over the first 260 px; at
    // 130 px it is halfway. The turn by -rotation keeps "up" pointing up on the screen, since the
    // canvas is turned with the bolt. Only the picture moves, not the hit tests.
    off = lift.lerp(Vec2{0.0f, -LIFT_HEIGHT}, k).rotated(-rotation);
  }
  if (is_rocket) {
    canvas.draw_line(off + Vec2{-14, 0}, off + Vec2{-7, 0}, Color{1.0f, 0.7f, 0.3f, 0.9f}, 3.0f);
    canvas.draw_line(off + Vec2{-7, 0}, off + Vec2{5, 0}, ROCKET_BODY, 4.0f);
    canvas.draw_line(off + Vec2{5, 0}, off + Vec2{9, 0}, color, 4.0f);
    return;
  }
  // The trail grows with speed: a 5 px bolt at 800 px/s gets 20 px, within limits of 10 and 26.
  // The inner max keeps the upper limit from falling below the lower one for radii over 13, which
  // std::clamp requires.
  const float len = std::clamp(velocity.length() * 0.025f, 2.0f * radius, std::max(2.0f * radius, 26.0f));
  canvas.draw_circle(off, radius * 3.2f, color.with_alpha(0.12f));
  canvas.draw_circle(off, radius * 2.0f, color.with_alpha(0.22f));
  canvas.draw_line(off + Vec2{-len * 1.6f, 0}, off, color.with_alpha(0.15f), radius * 1.6f);
  canvas.draw_line(off + Vec2{-len, 0}, off, color, radius);
  canvas.draw_line(off + Vec2{-len * 0.6f, 0}, off, Color{1, 1, 1, 1}, std::max(1.0f, radius * 0.4f));
}

}  // namespace zorvat
