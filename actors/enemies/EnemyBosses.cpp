// The two bosses: the queen's charges, fans and hatchlings by phase, and the Iron Titan's
// salvos, beam sweep and swarm calls.
#include <algorithm>
#include <cmath>

#include "actors/ActorDirector.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyShared.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "core/EnemyTarget.hpp"
#include "core/Palette.hpp"
#include "data/Threat.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

namespace {

using enemy_shared::count_down;
using enemy_shared::unit_or;

constexpr float HATCH_CLEAR = 16.0f;
constexpr std::array<float, 7> FAN = {-0.6f, -0.4f, -0.2f, 0.0f, 0.2f, 0.4f, 0.6f};

}  // namespace

// Only starts the charge; `_charge_step` ends it on a hit or a wall, or when its time runs out.
// The phase is checked before the early returns so that it can also change during a charge or
// wind-up, while the volley, hatch and charge cooldowns stand still in both.
Vec2 Enemy::_queen(EnemyTarget& target, float dt) {
  static const ShotKind SPORE{330.0f, 9.0f, 11.0f, Palette::ACID, 700.0f};
  _check_phase();
  if (_charge_t > 0.0f) return {};
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    if (_windup <= 0.0f) _charge_t = QUEEN_CHARGE_TIME;
    return {};
  }
  _bite_if_close(target);
  const bool last = boss_phase >= 3;
  const Vec2 to = unit_or(target.position - position, face);
  const bool los = world->has_los(position, target.position);
  if (boss_phase >= 2) {
    _volley_cd = count_down(_volley_cd, dt);
    if (_volley_cd <= 0.0f && los) {
      _volley_cd = last ? 2.4f : 3.2f;
      for (float a : FAN) _shoot(to.rotated(a), SPORE);
      world->play("enemy_shot");
    }
    _hatch_cd = count_down(_hatch_cd, dt);
    if (_hatch_cd <= 0.0f) {
      // Reset before the cap is checked, so a brood skipped on a full field is lost for the whole
      // 12 seconds rather than retried in the next step.
      _hatch_cd = 12.0f;
      ActorDirector* d = _director();
      // The hatch skips a brood while the field is full.
      if (d && d->alive() < Threat::CAP[static_cast<std::size_t>(Threat::lv(world->threat))]) {
        for (int i = 0; i < 3; ++i) {
          // A hatchling that would land in a wall comes out just short of it.
          const Vec2 dir = Vec2::from_angle(geo::TAU * static_cast<float>(i) / 3.0f);
          const Vec2 spot = position + dir * (radius + 30.0f);
          const Vec2 open = world->ray_end(position, spot);
          world->spawn_enemy("skitter", open == spot ? spot : open - dir * HATCH_CLEAR, true);
        }
        world->burst(position, Palette::ACID, 16, 200.0f, 5.0f);
      }
    }
  }
  _shot_cd = count_down(_shot_cd, dt);
  if (_shot_cd <= 0.0f && position.distance_to(target.position) < 560.0f && los) {
    _shot_cd = last ? 3.0f : 4.0f;
    // Depends on the phase alone; unlike the brute's wind-up, it is not scaled by `windup_factor`.
    _windup = last ? 0.75f : 1.0f;
    _lock_dir = face = to;
    return {};
  }
  return _steer(target.position, dt);
}

// One call is one tick of 12 damage to each pilot the beam touches, so staying in it hurts
// repeatedly.
void Enemy::_titan_beam_hits() {
  for (EnemyTarget* p : ShotRules::living_pilots(*world))
    if (geo::distance_to_segment(p->position, position, _laser_end) <= p->radius + 14.0f)
      p->hurt(12.0f, position, "titan laser");
}

// Here `_charge_t` times the beam sweep and is counted down in this method, not used as a body
// charge. Wind-up and sweep return early, which holds back the shot cooldown and the swarm timer.
Vec2 Enemy::_titan(EnemyTarget& target, float dt) {
  auto aim_beam = [this](float angle) {
    _lock_dir = Vec2::from_angle(angle);
    _laser_end = world->ray_end(position, position + _lock_dir * TITAN_BEAM);
  };
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    aim_beam(_sweep_from);
    if (_windup <= 0.0f) {
      _charge_t = TITAN_SWEEP_TIME;
      world->play("laser_fire");
    }
    return {};
  }
  if (_charge_t > 0.0f) {
    _charge_t = count_down(_charge_t, dt);
    // Halfway through, with 1 of 2 seconds left, the beam has turned 0.95 of its 1.9 radians and
    // points where the target stood when the attack began.
    aim_beam(_sweep_from + TITAN_SWEEP_ARC * (1.0f - _charge_t / TITAN_SWEEP_TIME));
    face = _lock_dir;
    _beam_tick -= dt;
    if (_beam_tick <= 0.0f) {
      _beam_tick = BEAM_TICK;
      _titan_beam_hits();
    }
    return {};
  }
  const Vec2 to = unit_or(target.position - position, face);
  const float d = position.distance_to(target.position);
  const bool last = boss_phase >= 3;
  _shot_cd = count_down(_shot_cd, dt);
  if (_shot_cd <= 0.0f && d < 760.0f) {
    ++_titan_turn;
    // Every second attack from phase 2 on is a sweep; without line of sight that turn becomes a
    // salvo instead.
    if (boss_phase >= 2 && _titan_turn % 2 == 0 && world->has_los(position, target.position)) {
      _sweep_from = to.angle() - 0.5f * TITAN_SWEEP_ARC;
      aim_beam(_sweep_from);
      _windup = TITAN_SWEEP_WIND;
      // Zero makes the first step of the sweep deal damage at once instead of after a tick.
      _beam_tick = 0.0f;
      _shot_cd = 5.0f;
      world->play("laser_charge");
      return {};
    }
    const Vec2 from = position - Vec2{0.0f, 60.0f};
    // Phases 1, 2 and 3 throw 4, 6 and 8 shells; the clamp keeps the index inside the table.
    const int shells = TITAN_SALVO[static_cast<std::size_t>(std::clamp(boss_phase, 0, 3))];
    for (int i = 0; i < shells; ++i) {
      Vec2 at = target.position;
      // The first shell goes straight at the target, and the others scatter 90 to 220 units around
      // it.
      if (i > 0) {
        const float angle = world->rng.randf_range(0.0f, geo::TAU);
        at += Vec2::from_angle(angle) * world->rng.randf_range(90.0f, 220.0f);
      }
      world->lob_shell(from, at);
    }
    _shot_cd = last ? 3.2f : 4.2f;
  }
  if (last) {
    // Runs only in the last phase, so the first swarm comes 12 seconds of counted time after that
    // phase begins and later ones every 14.
    _call_t -= dt;
    if (_call_t <= 0.0f) {
      _call_t = 14.0f;
      if (ActorDirector* dir = _director()) dir->call_swarm(position, 4);
    }
  }
  _bite_if_close(target);
  _turn_toward(to, std::min(1.0f, 1.5f * dt));
  return d > 380.0f ? _steer(target.position, dt) : Vec2{};
}

}  // namespace zorvat
