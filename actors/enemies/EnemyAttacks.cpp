// The attack cycles of the walking and standing kinds: spitter, drone, leaper, brute, sentry,
// sniper and mortar, with the leap and the charge that move the body.
#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyShared.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/EnemyTarget.hpp"
#include "core/Palette.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

namespace {

using enemy_shared::count_down;
using enemy_shared::unit_or;

using enemy_shared::PLASMA;
const Color LEAP_DUST = Color::hex("#FF9A3D");
using enemy_shared::DARK_SPLAT;

}  // namespace

Vec2 Enemy::_behave(EnemyTarget& target, float dt) {
  // Fires within 470 units every 1.9 seconds, closes in beyond 380, backs off under 260 and
  // circles at half pace in between.
  static const GunnerKind SPITTER{{360.0f, 8.0f, 9.0f, PLASMA, 600.0f}, 470.0f, 1.9f, 380.0f, 260.0f, 0.5f};
  static const GunnerKind DRONE{{520.0f, 5.0f, 6.0f, Palette::RED, 600.0f}, 460.0f, 0.8f, 340.0f, 230.0f, 0.7f};
  if (kind == "spitter") return _gunner(target, dt, SPITTER);
  if (kind == "drone") return _gunner(target, dt, DRONE);  // it never bites
  if (kind == "leaper") return _leaper(target, dt);
  if (kind == "brute") return _brute(target, dt);
  if (kind == "sentry") return _sentry(target, dt);
  if (kind == "sniper") return _sniper(target, dt);
  if (kind == "mortar") return _mortar(target, dt);
  if (kind == "jugg") return _jugg(target, dt);
  if (kind == "roller") return _roller(target, dt);
  if (kind == "boss") return _queen(target, dt);
  if (kind == "titan") return _titan(target, dt);
  // The skitter only closes in and bites.
  _bite_if_close(target);
  return _steer(target.position, dt);
}

// `dir` must be a unit vector, since it also sets the muzzle distance: with a radius of 16 the
// bolt starts 16 + 6 = 22 units from the centre. A given `from` is used as it stands, without that
// offset.
void Enemy::_shoot(Vec2 dir, const ShotKind& shot, const Vec2* from, const char* source) {
  auto b = std::make_unique<Bolt>();
  b->position = from ? *from : position + dir * (radius + SHOT_LEAD);
  b->setup_enemy(*world, dir, shot.speed, shot.damage, shot.size, shot.color, shot.reach);
  b->source = source ? source : kind;
  world->actor_layer().add_child(std::move(b));
  world->play("enemy_shot");
}

// Needs no timer of its own: the remainder of the mission clock drops below `dt` just after each
// multiple of `gap`. With a gap of 0.12 and steps of 0.016, a clock of 0.125 leaves 0.005 and
// passes, while the next step leaves 0.021 and does not. Enemies using the same gap therefore fire
// in the same step.
bool Enemy::_passes_mark(float gap, float dt) const {
  // A long step still fires at most one shot.
  return std::fmod(world->elapsed, static_cast<double>(gap)) < static_cast<double>(dt);
}

// Between `near` and `far` the move is sideways, always to the same side, and a `strafe` of 0
// makes the enemy hold its ground there.
Vec2 Enemy::_keep_range(const EnemyTarget& target, float dt, bool los, float far, float near, float strafe) {
  const float d = position.distance_to(target.position);
  if (!los || d > far) return _steer(target.position, dt);
  const Vec2 to = unit_or(target.position - position, face);
  if (d < near) return -to;
  return to.orthogonal() * strafe;
}

Vec2 Enemy::_gunner(EnemyTarget& target, float dt, const GunnerKind& g) {
  const Vec2 to = unit_or(target.position - position, face);
  const bool los = world->has_los(position, target.position);
  // The cooldown also runs without sight of the target, so a gunner that has waited it out fires
  // as soon as the target shows itself in range.
  _shot_cd = count_down(_shot_cd, dt);
  if (los && position.distance_to(target.position) < g.range && _shot_cd <= 0.0f) {
    _shot_cd = g.gap;
    _shoot(to, g.shot);
  }
  _bite_if_close(target);
  return _keep_range(target, dt, los, g.far, g.near, g.strafe);
}

// Wind-up, leap and recovery follow each other through `_windup`, `_leap_t` and `_shot_cd`. The
// leap starts only in the step that counts `_windup` down to zero in here, so zeroing it from
// outside, as `stun_at_least` does, cancels the leap while the cooldown stays spent. The other
// wind-up attacks rely on the same rule.
Vec2 Enemy::_leaper(EnemyTarget& target, float dt) {
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    if (_windup <= 0.0f) {
      _leap_t = LEAP_TIME;
      _leap_from = position;
      world->play("dash");
    }
    return {};
  }
  _bite_if_close(target);
  _shot_cd = count_down(_shot_cd, dt);
  // `_leap_step` writes the position itself while the leap lasts, so no move is asked for.
  if (_leap_t > 0.0f) return {};
  const float d = position.distance_to(target.position);
  if (_shot_cd <= 0.0f && d > 90.0f && d < LEAP_RANGE && world->has_los(position, target.position)) {
    const Vec2 to = unit_or(target.position - position, face);
    // The wind-up branch returns before the countdown, so this starts to run only after the
    // wind-up: at a factor of 1, leaps come at least 0.65 + 3.4 = 4.05 seconds apart.
    _shot_cd = 3.4f;
    _windup = LEAP_WINDUP * windup_factor();
    // The landing point is fixed now, not at take-off, which gives the target the whole wind-up to
    // get clear. It lies 10 units short of the ray's end.
    _leap_to = world->ray_end(position, target.position) - to * 10.0f;
    face = to;
    return {};
  }
  return _steer(target.position, dt);
}

// Call it only while `_leap_t` is above zero, because a call at zero would land the blow again.
// The position comes from the time left rather than from a velocity: with 0.19 of 0.38 seconds
// left, the body is halfway between the two points.
void Enemy::_leap_step(float dt) {
  _leap_t = count_down(_leap_t, dt);
  position = _leap_from.lerp(_leap_to, std::clamp(1.0f - _leap_t / LEAP_TIME, 0.0f, 1.0f));
  // The physics body has to follow, or it would stay behind at the take-off point.
  _body.position = position;
  if (_leap_t > 0.0f) return;
  world->shake(5.0f);
  world->burst(position, LEAP_DUST, 12, 220.0f, 4.0f);
  world->splat(position, DARK_SPLAT, 0.8f);
  for (EnemyTarget* p : ShotRules::living_pilots(*world))
    if (position.distance_to(p->position) <= LEAP_RADIUS + p->radius) p->hurt(LEAP_DAMAGE, position, "leaper");
  // Survivors are measured to their centre, while pilots above get their own radius added to the
  // reach.
  for (EnemyTarget* s : world->following_survivors())
    if (s && !s->dead && position.distance_to(s->position) <= LEAP_RADIUS) s->hurt(LEAP_DAMAGE, position, "leaper");
}

// Both the charge and the wind-up return before the cooldown is counted, so a full cycle at a
// factor of 1 takes at least 0.8 + 0.55 + 3.2 = 4.55 seconds when the charge runs its whole time.
Vec2 Enemy::_brute(EnemyTarget& target, float dt) {
  if (_charge_t > 0.0f) return {};
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    if (_windup <= 0.0f) _charge_t = BRUTE_CHARGE_TIME;
    return {};
  }
  _bite_if_close(target);
  _shot_cd = count_down(_shot_cd, dt);
  if (_shot_cd <= 0.0f && position.distance_to(target.position) < 400.0f &&
      world->has_los(position, target.position)) {
    _shot_cd = 3.2f;
    _windup = BRUTE_WINDUP * windup_factor();
    // The direction is locked as the wind-up begins and is not corrected afterwards, so a sidestep
    // can avoid the charge.
    _lock_dir = face = unit_or(target.position - position, face);
    return {};
  }
  return _steer(target.position, dt);
}

// Shared by the brute and the queen. The first pilot touched takes the hit and ends the charge, so
// one charge hurts at most one pilot. Pilots are checked before the wall, so a hit in the same
// step as a wall contact spares the charger the stun.
void Enemy::_charge_step(float dt) {
  _charge_t = count_down(_charge_t, dt);
  const bool queen = kind == "boss";
  for (EnemyTarget* p : ShotRules::living_pilots(*world)) {
    if (position.distance_to(p->position) > radius + p->radius + 6.0f) continue;
    p->hurt(queen ? 40.0f : 25.0f, position, queen ? "tyrant charge" : "brute charge");
    _charge_t = 0.0f;
    return;
  }
  if (!_body.touched_wall) return;
  _charge_t = 0.0f;
  // Taking the larger value keeps a longer stun that is already running.
  _stun = std::max(_stun, queen ? 2.2f : 1.4f);
  world->shake(5.0f);
  world->burst(position + _lock_dir * radius, Palette::ACID, 12, 200.0f, 5.0f);
}

// The beam's end is fixed when charging starts and is not aimed again, so the shot strikes that
// line wherever the target has gone. It hits every living pilot within 10 units of the line beyond
// their own radius, not just the first.
Vec2 Enemy::_sentry(EnemyTarget& target, float dt) {
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    if (_windup > 0.0f) return {};
    for (EnemyTarget* p : ShotRules::living_pilots(*world))
      if (geo::distance_to_segment(p->position, position, _laser_end) <= p->radius + 10.0f)
        p->hurt(20.0f, position, "sentry laser");
    world->line_flash(position, _laser_end, Palette::PINK, 6.0f);
    world->play("laser_fire");
    return {};
  }
  const Vec2 to = unit_or(target.position - position, face);
  // The fraction is capped at 1 so that a long step cannot turn past the target.
  _turn_toward(to, std::min(1.0f, 4.0f * dt));
  _shot_cd = count_down(_shot_cd, dt);
  if (_shot_cd <= 0.0f && position.distance_to(target.position) < 620.0f &&
      world->has_los(position, target.position)) {
    _shot_cd = SENTRY_GAP;
    _windup = SENTRY_CHARGE * windup_factor();
    _lock_dir = face = to;
    _laser_end = world->ray_end(position, position + to * 900.0f);
    world->play("laser_charge");
  }
  return {};
}

Vec2 Enemy::_sniper(EnemyTarget& target, float dt) {
  static const ShotKind SNIPE{1500.0f, 24.0f, 7.0f, Palette::RED, SNIPE_RANGE};
  const bool los = world->has_los(position, target.position);
  const Vec2 to = unit_or(target.position - position, face);
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    // It tracks until the lock, and only what it can see.
    if (_windup > SNIPE_LOCK && los) _lock_dir = to;
    face = _lock_dir;
    _laser_end = world->ray_end(position, position + _lock_dir * SNIPE_RANGE);
    if (_windup <= 0.0f) {
      // Set at the shot rather than at the start of the aim, so a cancelled aim costs no cooldown.
      _shot_cd = SNIPE_CD;
      _shoot(_lock_dir, SNIPE);
    }
    return {};
  }
  _shot_cd = count_down(_shot_cd, dt);
  const float d = position.distance_to(target.position);
  if (los && d < SNIPE_RANGE && _shot_cd <= 0.0f) {
    _windup = SNIPE_AIM * windup_factor();
    _lock_dir = to;
    _laser_end = world->ray_end(position, position + _lock_dir * SNIPE_RANGE);
    world->play("laser_charge");
    return {};
  }
  return _keep_range(target, dt, los, 720.0f, 380.0f, 0.0f);
}

Vec2 Enemy::_mortar(EnemyTarget& target, float dt) {
  const Vec2 to = unit_or(target.position - position, face);
  const float d = position.distance_to(target.position);
  _shot_cd = count_down(_shot_cd, dt);
  // No line of sight is asked for, so the mortar also shells targets behind walls.
  if (d < MORTAR_RANGE && _shot_cd <= 0.0f) {
    _shot_cd = MORTAR_CD + world->rng.randf_range(-0.4f, 0.6f);
    // Only a pilot's movement is led.
    const auto* pilot = dynamic_cast<const Pilot*>(&target);
    // The lead is 0.35 seconds of movement: a speed of 200 shifts the aim by 70 units, and from
    // about 343 upwards it stays at 120.
    const Vec2 lead = pilot ? (pilot->velocity * 0.35f).limit_length(120.0f) : Vec2{};
    face = to;
    world->lob_shell(position, target.position + lead);
  }
  _bite_if_close(target);
  if (d < 330.0f) return -to;
  // It closes in beyond 0.85 * 740 = 629 units, backs off under 330 and stands still in between.
  if (d > 0.85f * MORTAR_RANGE) return _steer(target.position, dt);
  return {};
}

}  // namespace zorvat
