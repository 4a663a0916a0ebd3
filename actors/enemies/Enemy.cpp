/*
 * Runs one enemy from start-up to death. A fixed step counts timers down, applies burning, then
 * picks one branch: stunned, searching, hunting, patrolling or idling, while the searchlight tower
 * has a path of its own. The branch fills in a wished move, which becomes facing, velocity and a
 * slide against the walls. Sightings and alarm calls go out through the world's director; damage
 * comes in through hurt, which can end a search, raise the alert and lead to die. The flags
 * alerted and searching choose the branch, and dead ends the step early.
 */
#include "actors/enemies/Enemy.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "actors/ActorDirector.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/enemies/EnemyLook.hpp"
#include "actors/enemies/EnemyShared.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "data/Threat.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

namespace {

using enemy_shared::count_down;
using enemy_shared::unit_or;

const Color SPARK{0.85f, 0.9f, 1.0f};
const Color PALE_GREY{0.8f, 0.82f, 0.86f};
const Color FLAME = Color::hex("#FF8A3D");
const Color BLAST_TINT{1.0f, 0.9f, 0.7f};
const Color BOSS_BLAST_TINT{1.0f, 0.85f, 0.6f};

}  // namespace

Enemy::Enemy() : EnemyBody("Enemy") {}
Enemy::~Enemy() = default;

float Enemy::windup_factor() const {
  return world ? static_cast<float>(Threat::WINDUP[static_cast<std::size_t>(Threat::lv(world->threat))]) : 1.0f;
}

float Enemy::sight() const { return _row ? _row->sight : 0.0f; }

Color Enemy::color() const { return _is_machine() ? Palette::RED : Palette::ACID; }

std::string Enemy::boss_name() const {
  if (kind == "boss") return "Drennik Queen";
  if (kind == "titan") return "Iron Titan";
  if (kind == "roller") return "Iron Roller";
  return "BOSS";
}

ActorDirector* Enemy::_director() const { return world ? world->director.get() : nullptr; }

// --- start-up ---

void Enemy::enter_tree() {
  // Start-up runs once, so an enemy taken out of the tree and put back keeps its health, armour
  // and patrol.
  if (_started) return;
  _started = true;
  _start_up();
}

void Enemy::exit_tree() {
  // The cached list holds plain pointers, so it must be dropped before a removed enemy can be
  // freed.
  if (world) world->enemies_changed();
}

void Enemy::_start_up() {
  _row = EnemyKindStats::checked(kind);
  if (!_row) {
    // A kind that is none of the thirteen (from a peer or a save) places nothing.
    dead = true;
    queue_free();
    return;
  }
  add_to_group("enemies");
  if (world) world->enemies_changed();
  hp = max_hp = _row->hp;
  radius = _row->radius;
  speed = _row->speed;
  // Both values scale together, so the enemy still starts full: with two pilots the factor is 1.3
  // and 100 health becomes 130.
  if (world && world->player_count() > 1) {
    const auto k = static_cast<float>(world->team(ActorWorld::TEAM_HP));
    hp *= k;
    max_hp *= k;
  }
  if (world && world->has_mod("fast") && _row->fast) speed *= 1.25f;
  const bool rolled = kind == "brute" || kind == "sentry";
  armor = rolled && !armored ? 0 : _row->armor;
  back_armor = rolled && !armored ? 0 : _row->back_armor;
  // Only the body that slides along walls is capped at BODY_MAX; radius keeps its full size for
  // bites and spacing.
  _body.radius = std::min(radius, BODY_MAX);
  _body.layer = Palette::L_ENEMY;
  _body.mask = Palette::L_WALL;
  home = position;
  _look = std::make_unique<EnemyLook>(*this);
  if (!world) return;
  Rng& rng = world->rng;
  face = Vec2::from_angle(rng.randf_range(0.0f, geo::TAU));
  _shot_cd = rng.randf_range(0.5f, 1.5f);
  if (kind == "drone") {
    const float base = rng.randf_range(0.0f, geo::TAU);
    for (int i = 0; i < 4; ++i) {
      // The four patrol points lie a quarter turn apart around home. The ray stops at the first
      // wall, and PATROL_PULL then scales the distance to that stop.
      const Vec2 far = home + Vec2::from_angle(base + static_cast<float>(i) * geo::PI * 0.5f) * PATROL_REACH;
      _patrol[static_cast<std::size_t>(i)] = home + (world->ray_end(home, far) - home) * PATROL_PULL;
    }
  }
  if (kind == "beacon") {
    _beacon_t = rng.randf_range(0.0f, geo::TAU);
    _aim_tower();
  }
  _look->update(0.0f);
}

// Walks outward in eight directions, 45 degrees apart, and centres the sweep on the one that stays
// open longest. On equal reach the earlier direction wins, and a tower walled in on all sides
// keeps angle 0.
void Enemy::_aim_tower() {
  float best = 0.0f;
  _beacon_base = 0.0f;
  for (int k = 0; k < 8; ++k) {
    const float angle = static_cast<float>(k) * geo::PI / 4.0f;
    const Vec2 dir = Vec2::from_angle(angle);
    float reach = 0.0f;
    while (reach < TOWER_REACH && !world->is_wall(world->cell_of(home + dir * (reach + TOWER_STEP)))) reach += TOWER_STEP;
    if (reach > best) {
      best = reach;
      _beacon_base = angle;
    }
  }
  face = Vec2::from_angle(_beacon_base);
}

// --- the fixed step ---

void Enemy::physics_process(double step) {
  const float dt = static_cast<float>(step);
  if (dead || !world || world->finished || !_row) return;
  _flash = count_down(_flash, dt);
  _burn_tick(dt);
  // Burning may just have killed it, and a dead enemy must not go on to sense or move.
  if (dead) return;
  _bite_cd = count_down(_bite_cd, dt);
  _slow_t = count_down(_slow_t, dt);
  if (kind == "beacon") {
    _tower_step(dt);
    _look->update(dt);
    queue_redraw();
    return;
  }
  // Sensing comes before the branches below, so an enemy alerted here, unless stunned, already
  // hunts in this same step.
  if (!alerted) _senses(dt);
  if (dead) return;

  Vec2 move;
  if (_stun > 0.0f) {
    _stun = count_down(_stun, dt);
  } else if (alerted && searching) {
    _search_step(dt, move);
  } else if (alerted) {
    _hunt_step(dt, move);
  } else if (kind == "drone") {
    const Vec2 to = _patrol[static_cast<std::size_t>(_patrol_i)];
    if (position.distance_to(to) <= PATROL_NEAR) _patrol_i = (_patrol_i + 1) % 4;
    move = _steer(_patrol[static_cast<std::size_t>(_patrol_i)], dt) * PATROL_PACE;
  } else if (kind != "sentry") {
    _idle_step(dt, move);
  }
  _face_move(move, dt);
  _look->update(dt);

  velocity = move * speed * (_slow_t > 0.0f ? SLOW_FACTOR : 1.0f) + _push + _separation() * SEPARATION_PUSH;
  // A titan or jugg with _charge_t running keeps the velocity worked out above. For other kinds a
  // straight run along _lock_dir replaces it, so steering, slowing and pushes do not bend the
  // charge.
  const bool charging = _charge_t > 0.0f && kind != "titan" && kind != "jugg";
  if (charging) velocity = _lock_dir * (kind == "roller" ? ROLL_SPEED : BRUTE_CHARGE_SPEED);
  if (_leap_t > 0.0f) {
    // The leap carries the body over whatever lies between.
    _leap_step(dt);
    queue_redraw();
    return;
  }
  _push = _push.move_toward({}, PUSH_DECAY * dt);
  if (kind != "sentry") {
    // The slide moves the body, not the node, so the position is copied in before it and back out
    // after it.
    _body.position = position;
    world->space().move_and_slide(_body, velocity, dt);
    position = _body.position;
  }
  if (charging && kind == "roller") {
    _roll_step(dt);
  } else if (charging) {
    _charge_step(dt);
  }
  queue_redraw();
}

void Enemy::_hunt_step(float dt, Vec2& move) {
  EnemyTarget* target = world->nearest_target(position);
  _report_t -= dt;
  // Only a pilot counts as a sighting; a decoy or a survivor does not.
  if (auto* pilot = dynamic_cast<Pilot*>(target); pilot && _report_t <= 0.0f) {
    // The timer restarts even when a wall blocks the view, so this line-of-sight check runs at
    // most once per REPORT_EVERY.
    _report_t = REPORT_EVERY;
    if (ActorDirector* d = _director(); d && world->has_los(position, pilot->position)) d->spotted_at(pilot->position);
  }
  if (target) move = _behave(*target, dt);
}

void Enemy::_idle_step(float dt, Vec2& move) {
  (void)move;
  _look_t -= dt;
  if (_look_t <= 0.0f) {
    _look_t = world->rng.randf_range(3.0f, 6.0f);
    _look_dir = Vec2::from_angle(world->rng.randf_range(0.0f, geo::TAU));
  }
  _turn_toward(_look_dir, std::min(1.0f, LOOK_TURN * dt));
}

void Enemy::_turn_toward(Vec2 dir, float fraction) {
  const float a = face.angle();
  face = Vec2::from_angle(geo::lerp_angle(a, dir.angle(), fraction));
}

// Turns the enemy toward its move. A jugg turns at a limited rate and walks only where it faces,
// so its move is rewritten: 60 degrees off course it goes at half speed, and at 90 degrees or more
// it turns on the spot.
void Enemy::_face_move(Vec2& move, float dt) {
  if (move.length() <= 0.01f) return;
  const Vec2 dir = move.normalized();
  if (kind == "jugg") {
    const float a = face.angle();
    const float turn = std::clamp(geo::angle_difference(a, dir.angle()), -JUGG_TURN * dt, JUGG_TURN * dt);
    face = Vec2::from_angle(a + turn);
    move = face * (move.length() * std::max(0.0f, face.dot(dir)));
    return;
  }
  _turn_toward(dir, std::min(1.0f, TURN_RATE * dt));
  _wiggle += WIGGLE_RATE * dt;
}

// --- senses, alert and search ---

bool Enemy::_sees(const Pilot& p, float range) const {
  const Vec2 to = p.position - position;
  const float d = to.length();
  if (d > range) return false;
  if (kind == "sentry") return world->has_los(position, p.position);
  // Within this distance a pilot is noticed from any side, even through a wall, since neither the
  // cone nor the line of sight is tested.
  if (d < (kind == "drone" ? DRONE_ALWAYS_SEEN : ALWAYS_SEEN)) return true;
  const float half = kind == "drone" ? CONE : BUG_CONE;
  // The clamp keeps rounding from pushing the dot product past 1, where acos has no result; the
  // length test avoids dividing by zero.
  if (d > 1e-4f && std::acos(std::clamp(face.dot(to / d), -1.0f, 1.0f)) > half) return false;
  return world->has_los(position, p.position);
}

void Enemy::_senses(float dt) {
  // A cloaked or lunging pilot is not seen, and never hides a teammate behind it.
  Pilot* p = world->nearest_seen_pilot(position);
  if (!p) return;
  // The upgrade value is a percentage: 25 leaves three quarters of the row's sight.
  const float range = _row->sight * (1.0f - p->kv("quietfeet") / 100.0f);
  if (position.distance_to(p->position) > range || !_sees(*p, range)) {
    spotting = std::max(0.0f, spotting - dt);
    return;
  }
  // A drone needs SPOT_TIME seconds of sight to fill its meter to 1, and the meter drains while
  // the nearest pilot is out of view. Other kinds skip the meter, report the sighting and alert at
  // once.
  if (kind == "drone") {
    spotting = std::min(1.0f, spotting + dt / SPOT_TIME);
    if (spotting >= 1.0f) {
      world->say("We've been spotted. Here they come.");
      world->play("spotted");
      alert(true);
    }
    return;
  }
  if (ActorDirector* d = _director()) d->spotted_at(p->position);
  alert(true);
}

// Wakes this enemy and, when noisy, the unalerted ones within ALERT_SPREAD. Those are alerted
// quietly, so the noise does not chain from one enemy to the next. The alarm and the callouts
// belong to the first alert alone, but a later noisy call still wakes neighbours.
void Enemy::alert(bool noisy) {
  if (dead) return;
  if (!alerted) {
    alerted = true;
    const char* debug = std::getenv("ZORVAT_DEBUG");
    if (debug && *debug)
      std::printf("ALERT %s at (%.0f, %.0f) t=%.2f noisy=%s\n", kind.c_str(), static_cast<double>(position.x),
                  static_cast<double>(position.y), world ? world->elapsed : 0.0, noisy ? "true" : "false");
    ActorDirector* d = _director();
    if (kind == "drone") {
      if (d) d->raise_to(1, "A DRONE SPOTTED YOU");
    } else if (kind == "beacon") {
      return;
    } else if (kind == "boss") {
      if (d) d->raise_to(2, "THE QUEEN SAW YOU");
      if (world) world->say("It's seen us. Watch for the red stripe: that's a charge.");
    } else if (kind == "titan") {
      if (d) d->raise_to(2, "THE TITAN SAW YOU");
      if (world)
        world->say("The Titan's awake! Its reactor is on its back. Get behind it: hits there do double.");
    }
  }
  if (!noisy || !world) return;
  for (Enemy* e : world->living_enemies())
    if (e != this && !e->dead && !e->alerted && e->position.distance_to(position) < ALERT_SPREAD) e->alert(false);
}

// Draws points in a ring around the centre, from 40 to 100 away for a spread of 100, until one is
// off the walls. When every try fails it returns the centre itself, unchecked.
Vec2 Enemy::_search_spot(Vec2 around, float spread) {
  for (int i = 0; i < SPOT_TRIES; ++i) {
    const float angle = world->rng.randf_range(0.0f, geo::TAU);
    const float dist = world->rng.randf_range(0.4f * spread, spread);
    const Vec2 at = around + Vec2::from_angle(angle) * dist;
    if (!world->is_wall(world->cell_of(at))) return at;
  }
  return around;
}

void Enemy::start_search(Vec2 at) {
  if (dead || !world) return;
  // The step searches only when both flags are set. Setting alerted directly skips the alarm and
  // callouts that alert would bring.
  alerted = true;
  searching = true;
  _search_t = SEARCH_TIME;
  search_at = _search_spot(at, SEARCH_SPREAD);
}

void Enemy::_search_step(float dt, Vec2& move) {
  // Passing false lets a searcher notice a lunging pilot, whom the unalerted senses miss.
  Pilot* p = world->nearest_seen_pilot(position, false);
  if (p && position.distance_to(p->position) <= SEARCH_SIGHT * _row->sight && world->has_los(position, p->position)) {
    found_you(p->position);
    return;
  }
  _search_t -= dt;
  if (_search_t <= 0.0f) {
    // Clearing both flags sends the enemy back to its unalerted behaviour, with its senses running
    // again from the next step.
    searching = false;
    alerted = false;
    return;
  }
  if (position.distance_to(search_at) <= SEARCH_SPOT_NEAR) {
    ActorDirector* d = _director();
    // The seen_yet test matters because last_seen starts at infinity, and a spot drawn around that
    // could not be reached.
    search_at = _search_spot(d && d->seen_yet() ? d->last_seen : position, SEARCH_AGAIN_SPREAD);
  }
  move = _steer(search_at, dt) * SEARCH_PACE;
}

void Enemy::found_you(Vec2 at) {
  // Hits call this too, so it does nothing unless a search is on. The other searchers lose only
  // their searching flag; they stay alerted and therefore start to hunt.
  if (!searching) return;
  searching = false;
  if (ActorDirector* d = _director()) d->found_by(*this, at);
  if (!world) return;
  for (Enemy* e : world->living_enemies())
    if (e != this && e->searching) e->searching = false;
}

// --- steering ---

Vec2 Enemy::_steer(Vec2 to, float dt) {
  // A clear line drops the stored path and heads straight for the goal. Otherwise the path is
  // followed point by point and looked up again when its timer or its points run out.
  if (world->has_los(position, to)) {
    _path.clear();
    _path_at = 0;
    return unit_or(to - position, {});
  }
  _path_t -= dt;
  if (_path_t <= 0.0f || _path_at >= _path.size()) {
    _path_t = PATH_EVERY;
    _path = world->find_path(position, to);
    // The first point is the centre of the starting cell, so following begins at the second;
    // aiming at the first could pull the enemy backward.
    _path_at = _path.empty() ? 0 : 1;
  }
  while (_path_at < _path.size() && position.distance_to(_path[_path_at]) < PATH_POINT_NEAR) ++_path_at;
  // With no path, or a finished one, it heads straight for the goal and leaves the walls to the
  // slide.
  if (_path_at >= _path.size()) return unit_or(to - position, {});
  return unit_or(_path[_path_at] - position, {});
}

Vec2 Enemy::_separation() const {
  Vec2 sum;
  if (!world) return sum;
  for (const Enemy* e : world->living_enemies()) {
    if (e == this || e->dead) continue;
    const float limit = radius + e->radius + SEPARATION_GAP;
    const Vec2 away = position - e->position;
    const float d2 = away.length_squared();
    // Two enemies on the same spot have no direction to part in, so the pair is skipped rather
    // than divided by zero.
    if (d2 >= limit * limit || d2 <= 1e-4f) continue;
    const float d = std::sqrt(d2);
    // The push fades with distance: a neighbour at half the limit adds 0.5, one at a tenth adds
    // 0.9, and one at the limit adds nothing.
    sum += away / d * (1.0f - d / limit);
  }
  return sum;
}

void Enemy::_bite_if_close(EnemyTarget& target) {
  // A row with no bite cooldown marks a kind that does not bite here. The cooldown starts only
  // once the target is in reach.
  if (!_row || _row->bite_cd <= 0.0f || _bite_cd > 0.0f) return;
  if (position.distance_to(target.position) > radius + target.radius + BITE_REACH) return;
  _bite_cd = _row->bite_cd;
  target.hurt(_row->bite, position, kind);
}

// --- armour and hits ---

bool Enemy::is_hit_from_behind(Vec2 push_v, const Pilot* by) const {
  // A living attacker's position decides before the push does. A dot product below -0.35 means
  // standing more than about 110 degrees away from where the enemy faces.
  if (by && !by->dead) return unit_or(by->position - position, {}).dot(face) < -0.35f;
  // A push points away from its source, so one running along the facing came from behind, hence
  // the opposite sign.
  if (push_v.length() > 0.01f) return push_v.normalized().dot(face) > 0.35f;
  return false;
}

int Enemy::armor_toward(Vec2 push_v, const Pilot* by) const {
  // A roller has the same armour on all sides and loses it completely while stunned.
  if (kind == "roller") return _stun > 0.0f ? 0 : armor;
  if (armor > 0 && back_armor < armor && is_hit_from_behind(push_v, by)) return back_armor;
  return armor;
}

float Enemy::armor_k(int ap, Vec2 push_v, const Pilot* by) const {
  if (ap >= AP_FULL) return 1.0f;
  const int level = std::clamp(armor_toward(push_v, by), 0, 2);
  return ARMOR_K[static_cast<std::size_t>(level)][static_cast<std::size_t>(std::clamp(ap, 0, 2))];
}

// Applies one hit in a fixed order: armour, bonuses, health, knockback, alert, death. The result
// is the damage after all factors and is not cut to the health that was left, so a hit of 50 on 10
// health still returns 50. A dead enemy, or one without a world, returns 0.
float Enemy::hurt(float amount, Vec2 push_v, Pilot* by, int ap) {
  if (dead || !world) return 0.0f;
  const Pilot* attacker = by && !by->dead ? by : nullptr;
  const float k = armor_k(ap, push_v, by);
  if (k < 1.0f) {
    amount *= k;
    ++clinks;
    _clink(push_v, attacker, armor_toward(push_v, by));
  } else if (ap < AP_FULL && armor > 0 && armor_toward(push_v, by) == 0 && world->rng.randf() < 0.25f) {
    world->float_text(position + Vec2{0.0f, -radius * 2.2f}, "WEAK SPOT", Palette::AMBER);
  }
  if (kind == "roller" && _stun > 0.0f) amount *= ROLL_OPEN_HIT;
  if (searching) {
    if (attacker) {
      found_you(attacker->position);
    } else if (Pilot* p = world->nearest_living_pilot(position)) {
      found_you(p->position);
    }
  }
  if (kind == "titan" && is_hit_from_behind(push_v, by)) {
    // The doubling comes after armour: a hit that armour cut from 10 to 5 deals 10 again.
    amount *= 2.0f;
    if (world->rng.randf() < 0.35f) world->float_text(position - face * 60.0f + Vec2{0.0f, -50.0f}, "WEAK SPOT", Palette::AMBER);
  }
  hp -= amount;
  _flash = FLASH_TIME;
  world->play("hit");
  if (is_boss()) {
    _check_phase();
  } else if (is_heavy()) {
    _push += push_v * 0.12f;
  } else if (kind == "brute") {
    if (_charge_t <= 0.0f) _push += push_v * 0.2f;
  } else if (kind != "sentry" && kind != "beacon") {
    _push += push_v;
  }
  // This must come before die, since alert ignores the dead: an enemy killed by a loud hit still
  // wakes its neighbours. A living attacker with the silencer chip makes the alert quiet.
  alert(!(attacker && attacker->has_chip("silencer")));
  if (hp <= 0.0f) die();
  return amount;
}

void Enemy::_clink(Vec2 push_v, const Pilot* by, int level) {
  const Vec2 dir = by ? unit_or(position - by->position, face) : unit_or(push_v, face);
  // The gap limits only the sparks and the sound; the hook at the end runs for every clink.
  if (world->elapsed - _last_clink >= CLINK_GAP) {
    _last_clink = world->elapsed;
    world->burst(position - dir * (0.8f * radius) + Vec2{0.0f, -0.6f * radius}, SPARK, 4, 160.0f, 2.5f);
    world->play("clink");
  }
  // The caller has already counted this clink, so the armour's name appears once, on the first.
  if (clinks == 1)
    world->float_text(position + Vec2{0.0f, -2.4f * radius},
                      std::string(ARMOR_NAME[static_cast<std::size_t>(std::clamp(level, 0, 2))]), PALE_GREY);
  world->on_armor_clink(*this);
}

void Enemy::_check_phase() {
  const float f = max_hp > 0.0f ? hp / max_hp : 0.0f;
  // With 1000 health, 700 left is phase 1, 500 is phase 2 and 300 is phase 3. One big hit can jump
  // from 1 to 3, and only the phase reached is announced.
  const int phase = f > 0.66f ? 1 : (f > 0.33f ? 2 : 3);
  if (phase == boss_phase) return;
  boss_phase = phase;
  world->say(phase == 2 ? "It's changing. Phase 2, Captain." : "It's desperate now. Keep moving!");
  world->shake(10.0f);
  world->play("alarm");
  if (phase == 3) speed = 1.3f * _row->speed;
}

void Enemy::_burn_tick(float dt) {
  if (_burn_t <= 0.0f) return;
  _burn_t = count_down(_burn_t, dt);
  // Fire has no direction, so the front armour counts, with no piercing; a stunned roller burns
  // unarmoured. The loss bypasses hurt and so causes no alert, clink or knockback.
  const int front = kind == "roller" && _stun > 0.0f ? 0 : std::clamp(armor, 0, 2);
  hp -= BURN_DPS * dt * ARMOR_K[static_cast<std::size_t>(front)][0];
  if (world->rng.randf() < 10.0f * dt)
    world->burst(position + Vec2{world->rng.randf_range(-10.0f, 10.0f), -radius}, FLAME, 2, 60.0f, 4.0f);
  if (hp <= 0.0f) die();
}

void Enemy::burn(float seconds, Pilot* by) {
  // Burns do not add up: with 3 seconds left, a new burn of 2 leaves 3. The latest source is
  // recorded either way.
  _burn_t = std::max(_burn_t, seconds);
  _burn_by = by;
}

void Enemy::stagger(float seconds) {
  if (kind == "sentry") return;
  if (kind == "beacon") {
    _stun = std::max(_stun, seconds);
    return;
  }
  // A stunned roller cannot have its stun renewed by further hits; it must recover first.
  if (kind == "roller" && _stun > 0.0f) return;
  if (is_boss() || kind == "roller") seconds = std::min(seconds, 0.15f);
  if (kind == "jugg") seconds = std::min(seconds, 0.35f);
  _stun = std::max(_stun, seconds);
  // A stagger also cancels a wind-up, charge or leap in progress, even when the stun itself was
  // cut short by the caps above.
  _windup = 0.0f;
  _charge_t = 0.0f;
  _leap_t = 0.0f;
}

void Enemy::push(Vec2 v) {
  if (kind == "sentry" || kind == "beacon") return;
  _push += is_heavy() ? v * 0.15f : v;
}

void Enemy::slow(float seconds) { _slow_t = std::max(_slow_t, seconds); }

// --- death ---

void Enemy::takedown() {
  // A takedown skips damage and armour altogether, which is why bosses are refused. Unlike die it
  // plays no sound or explosion, but it reports the kill in the same way.
  if (dead || is_boss()) return;
  hp = 0.0f;
  dead = true;
  remove_from_group("enemies");
  if (world) world->enemies_changed();
  if (world) {
    world->burst(position, color(), 18, 200.0f, 5.0f);
    world->gibs(position, color(), _row ? _row->gib : 1.0f, _is_machine());
    world->on_enemy_killed(*this);
  }
  queue_free();
}

void Enemy::die() {
  if (dead) return;
  // Set before any hook runs, so a hook that hits this enemy again cannot kill or count it twice.
  // Leaving the group and dropping the cached list first also keeps it out of lists those hooks
  // ask for.
  dead = true;
  remove_from_group("enemies");
  if (world) world->enemies_changed();
  if (world) {
    const float scale = kind == "brute" ? 1.6f : kind == "jugg" ? 2.4f : kind == "roller" ? 4.5f : 1.1f;
    world->burst(position, color(), 16, 220.0f, 5.0f);
    world->gibs(position, color(), _row ? _row->gib : 1.0f, _is_machine());
    world->anim("explosion", position, scale, BLAST_TINT);
    world->play(_is_machine() ? "die_machine" : "die_bug");
    if (is_heavy()) {
      world->shake(kind == "roller" ? 10.0f : 6.0f);
      world->play("boom");
    }
    world->on_enemy_killed(*this);
    if (is_boss()) {
      world->anim("explosion", position, 7.0f, BOSS_BLAST_TINT);
      world->shake(16.0f);
      world->play("boom");
      world->say(kind == "titan" ? "The Iron Titan is scrap! Now get out of there."
                                 : "The Drennik Queen is down! The machines are going quiet. Now get out of there.");
      world->on_boss_killed(*this);
    }
  }
  queue_free();
}

// --- the searchlight tower ---

void Enemy::_tower_step(float dt) {
  _call_cd = count_down(_call_cd, dt);
  // The sweep clock runs on while the tower is stunned, but its facing holds still until the stun
  // ends.
  _beacon_t += (_call_cd > 0.0f ? 0.75f : 0.55f) * dt;
  if (_stun > 0.0f) {
    _stun = count_down(_stun, dt);
    spotting = std::max(0.0f, spotting - dt);
    return;
  }
  face = Vec2::from_angle(_beacon_base + std::sin(_beacon_t) * BEACON_SWEEP);
  const bool towers = world->has_mod("towers");
  // During the cooldown no pilot is looked for, so the meter drains and no second swarm can be
  // called.
  Pilot* p = _call_cd > 0.0f ? nullptr : world->nearest_seen_pilot(position);
  bool seen = false;
  if (p) {
    const Vec2 to = p->position - position;
    const float d = to.length();
    const float reach = _row->sight * (towers ? BEACON_TOWERS : 1.0f);
    // Closer than BEACON_CLOSE a pilot is seen whatever the beam or walls; farther out, range,
    // cone and line of sight must all agree.
    seen = d < BEACON_CLOSE ||
           (d <= reach && std::acos(std::clamp(face.dot(unit_or(to, face)), -1.0f, 1.0f)) <= BEACON_CONE &&
            world->has_los(position, p->position));
  }
  if (!seen) {
    spotting = std::max(0.0f, spotting - 0.6f * dt);
    return;
  }
  spotting += dt / BEACON_SPOT;
  if (spotting < 1.0f) return;
  spotting = 0.0f;
  _call_cd = BEACON_RECALL;
  alerted = true;
  int pods = Threat::SWARM_CALL[static_cast<std::size_t>(Threat::lv(world->threat))];
  // Integer arithmetic rounds down: 5 pods become 7.
  if (towers) pods = pods * 3 / 2;
  if (ActorDirector* d = _director()) d->call_swarm(position, pods);
  world->shake(6.0f);
  world->play("spotted");
  world->say("A Spotter Tower saw us. A swarm is landing on it!");
}

void Enemy::net_visual() {
  // The wiggle moves a fixed amount per call, whatever time has passed, and no physics or timers
  // run here.
  _wiggle += 0.7f;
  if (_look) _look->update(0.0f);
  queue_redraw();
}

void Enemy::draw(Canvas&) {
  // Its shapes are drawn by its look's ground, under every enemy's sprites.
}

}  // namespace zorvat
