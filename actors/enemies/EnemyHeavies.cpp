// The heavy machines: the juggernaut's slam and bursts, and the Iron Roller's roll, crush,
// daze and side-pod volleys.
#include <algorithm>
#include <cmath>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyShared.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/EnemyTarget.hpp"
#include "core/Palette.hpp"

namespace zorvat {

namespace {

using enemy_shared::count_down;
using enemy_shared::unit_or;

using enemy_shared::PLASMA;
using enemy_shared::HOT_DEBRIS;
// Tints the slam's explosion only; the debris and splat colours come from the shared header.
const Color SLAM_TINT{1.0f, 0.8f, 0.6f};
using enemy_shared::DARK_SPLAT;

}  // namespace

// Returns the movement for this step, which is zero while a slam winds up. Slam and burst share
// the one cooldown _shot_cd, so starting either holds back both.
Vec2 Enemy::_jugg(EnemyTarget& target, float dt) {
  static const ShotKind BURST{460.0f, 4.0f, 7.0f, PLASMA, 560.0f};
  // This branch returns before _shot_cd is counted, so the 3 seconds set when a slam starts only
  // begin to run after it lands.
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    if (_windup <= 0.0f) _slam();
    return {};
  }
  const Vec2 to = unit_or(target.position - position, face);
  const float d = position.distance_to(target.position);
  _shot_cd = count_down(_shot_cd, dt);
  // The wind-up starts 20 px inside SLAM_RADIUS while _slam reaches the full radius, so a target
  // standing at the trigger's edge has to back off before it is out of reach.
  if (_shot_cd <= 0.0f && d < SLAM_RADIUS - 20.0f) {
    _shot_cd = 3.0f;
    _windup = SLAM_WINDUP * windup_factor();
    world->play("laser_charge");
    return {};
  }
  // A burst only goes where the slow body already faces.
  if (_shot_cd <= 0.0f && d > 150.0f && d < 440.0f && face.dot(to) > 0.5f &&
      world->has_los(position, target.position)) {
    // Only the number of rounds is stored. Each round is aimed afresh at the target's current
    // position when it leaves, within 0.09 radians either way, and the body keeps walking
    // meanwhile.
    _jugg_burst = 4;
    _shot_cd = 3.6f;
  }
  if (_jugg_burst > 0 && _passes_mark(BURST_GAP, dt)) {
    --_jugg_burst;
    _shoot(to.rotated(world->rng.randf_range(-0.09f, 0.09f)), BURST);
  }
  return _steer(target.position, dt);
}

// Pilots and survivors come from separate world lists and take the same damage, but only pilots
// are shoved.
void Enemy::_slam() {
  world->shake(9.0f);
  world->burst(position, HOT_DEBRIS, 26, 320.0f, 6.0f);
  world->anim("explosion", position, 2.0f, SLAM_TINT);
  world->splat(position, DARK_SPLAT, 2.0f);
  world->play("boom");
  // Walls do not shield.
  for (EnemyTarget* t : ShotRules::living_pilots(*world)) {
    auto* p = dynamic_cast<Pilot*>(t);
    // Half the pilot's radius is added to the reach, so a pilot whose centre is just outside the
    // circle is still hit. Survivors below are measured by their centre alone.
    if (!p || position.distance_to(p->position) > SLAM_RADIUS + 0.5f * p->radius) continue;
    p->hurt_and_shove(SLAM_DAMAGE, position, "juggernaut slam", ShotRules::away(position, p->position) * SLAM_SHOVE);
  }
  for (EnemyTarget* s : world->following_survivors())
    if (s && !s->dead && position.distance_to(s->position) <= SLAM_RADIUS)
      s->hurt(SLAM_DAMAGE, position, "juggernaut slam");
}

// Works through wind-up, roll, volley and choice in that order, and each of the first three
// returns early. _shot_cd therefore runs only while the roller walks, and a cooldown set with an
// attack starts counting once that attack is over.
Vec2 Enemy::_roller(EnemyTarget& target, float dt) {
  static const ShotKind POD{560.0f, 4.0f, 7.0f, Palette::RED, 700.0f};
  const bool angry = is_angry();
  if (_windup > 0.0f) {
    _windup = count_down(_windup, dt);
    // The facing is pinned to the direction chosen at the start, so the target can step out of the
    // lane during the wind-up.
    face = _lock_dir;
    if (_windup <= 0.0f) {
      _charge_t = ROLL_TIME;
      // Emptied for each roll, because _roll_step uses the list to hit a pilot at most once per
      // roll.
      _roll_hit.clear();
      world->play("dash");
    }
    return {};
  }
  // No steering during a roll; _roll_step counts _charge_t down and deals with contacts.
  if (_charge_t > 0.0f) return {};
  const Vec2 to = unit_or(target.position - position, face);
  if (_roll_volley > 0.0f) {
    _roll_volley = count_down(_roll_volley, dt);
    // The cap at 1 keeps a long step from turning past the target: 3 * dt would be 1.5 at half a
    // second.
    _turn_toward(to, std::min(1.0f, 3.0f * dt));
    if (_passes_mark(angry ? 0.16f : 0.2f, dt)) {
      // The sign flips before each shot, so the side pods take turns. The shot is aimed from the
      // pod, not from the body's centre, so that both sides converge on the target.
      _pod_side = -_pod_side;
      const Vec2 pod = position + face.orthogonal() * _pod_side * (radius + 10.0f);
      const Vec2 dir = unit_or(target.position - pod, to).rotated(world->rng.randf_range(-0.07f, 0.07f));
      _shoot(dir, POD, &pod, "iron roller");
    }
    return {};
  }
  _shot_cd = count_down(_shot_cd, dt);
  const float d = position.distance_to(target.position);
  if (_shot_cd <= 0.0f && d < 720.0f && world->has_los(position, target.position)) {
    // At 200 px or nearer it is always a volley. Farther out a calm roller rolls with a chance of
    // 0.55 and an angry one with 0.7.
    if (d > 200.0f && world->rng.randf() < (angry ? 0.7f : 0.55f)) {
      _lock_dir = to;
      _windup = ROLL_WINDUP * windup_factor() * (angry ? 0.85f : 1.0f);
      // Marks where the roll would end, for the lane that EnemyLook draws during the wind-up. The
      // length is the roll's speed times its time.
      _laser_end = world->ray_end(position, position + to * (ROLL_SPEED * ROLL_TIME));
      world->play("laser_charge");
      _shot_cd = angry ? 3.6f : 4.5f;
    } else {
      _roll_volley = ROLL_VOLLEY;
      _shot_cd = angry ? 3.2f : 4.0f;
    }
    return {};
  }
  return _steer(target.position, dt) * (angry ? 1.2f : 1.0f);
}

// Handles one step of a roll: it hits pilots, crushes smaller machines and ends the roll early in
// a daze if the body has met a wall. A roll that runs out of time without a wall brings no daze.
void Enemy::_roll_step(float dt) {
  _charge_t = count_down(_charge_t, dt);
  const Vec2 side = _lock_dir.orthogonal();
  for (EnemyTarget* t : ShotRules::living_pilots(*world)) {
    auto* p = dynamic_cast<Pilot*>(t);
    if (!p || position.distance_to(p->position) > radius + p->radius + 6.0f) continue;
    if (std::any_of(_roll_hit.begin(), _roll_hit.end(), [p](const Handle<Pilot>& h) { return h.get() == p; }))
      continue;
    _roll_hit.emplace_back(p);
    // The shove goes across the lane, toward the side the pilot already stands on. A pilot exactly
    // on the centre line gives a dot product of 0 and goes to the positive side, so there is
    // always a way out.
    const float toward = (p->position - position).dot(side) >= 0.0f ? 1.0f : -1.0f;
    p->hurt_and_shove(ROLL_HIT, position, "iron roller", side * toward * ROLL_SHOVE);
  }
  for (Enemy* e : world->living_enemies()) {
    if (e == this || e->dead || e->is_heavy() || e->is_boss() || e->radius >= CRUSH_BELOW) continue;
    if (position.distance_to(e->position) < radius + e->radius) e->hurt(999.0f, _lock_dir * 300.0f, nullptr);
  }
  if (!_body.touched_wall) return;
  _charge_t = 0.0f;
  // Taking the larger value keeps a longer stun that is already running from being cut short.
  _stun = std::max(_stun, ROLL_DAZE);
  world->shake(10.0f);
  world->burst(position + _lock_dir * radius, HOT_DEBRIS, 22, 260.0f, 6.0f);
  world->play("boom");
  world->on_roller_dazed(*this);
}

}  // namespace zorvat
