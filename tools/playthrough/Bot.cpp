#include "tools/playthrough/Bot.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "actors/Cell.hpp"
#include "actors/Enemy.hpp"
#include "actors/Evac.hpp"
#include "actors/MissionTask.hpp"
#include "actors/Nest.hpp"
#include "actors/Pilot.hpp"
#include "actors/Bolt.hpp"
#include "actors/Shell.hpp"
#include "actors/Survivor.hpp"
#include "engine/input/Input.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
void press_axis(Input& in, const char* neg, const char* pos, float v) {
  if (v > 0.01f) {
    in.action_press(pos, std::min(1.0f, v));
    in.action_release(neg);
  } else if (v < -0.01f) {
    in.action_press(neg, std::min(1.0f, -v));
    in.action_release(pos);
  } else {
    in.action_release(neg);
    in.action_release(pos);
  }
}
bool covers_lane(Vec2 p, Vec2 from, Vec2 to, float w) {
  const Vec2 axis = to - from;
  const float len = axis.length();
  if (len < 1.0f) return p.distance_to(from) < w;
  const Vec2 dir = axis / len;
  const Vec2 off = p - from;
  const float along = off.dot(dir);
  return along >= -w && along <= len + w && std::fabs(off.cross(dir)) < w;
}
}  // namespace

bool Bot::Hazard::covers(Vec2 p) const {
  switch (shape) {
    case CIRCLE:
      return p.distance_to(a) < r;
    case LANE:
      return covers_lane(p, a, b, r);
    case SWEEP: {
      // `b` holds the beam's angle now and the arc it has still to cross.
      const Vec2 off = p - a;
      if (off.length() > r) return false;
      const float ahead = std::remainder(off.angle() - b.x, 6.2831853f);
      return ahead > -0.2f && ahead < b.y + 0.2f;
    }
  }
  return false;
}

float Bot::_exposure(const std::vector<Hazard>& hazards, Vec2 p, float* soonest) {
  float sum = 0.0f;
  for (const Hazard& h : hazards)
    if (h.covers(p)) {
      sum += h.weight;
      if (soonest) *soonest = std::min(*soonest, h.t);
    }
  return sum;
}

std::vector<Bot::Hazard> Bot::_hazards(World& world, Pilot& me) const {
  std::vector<Hazard> out;
  const float body = me.radius;
  constexpr float MARGIN = 18.0f;
  for (const auto& child : world.actor_layer().children()) {
    if (auto* shell = dynamic_cast<Shell*>(child.get())) {
      if (!shell->landed())
        out.push_back({Hazard::CIRCLE, shell->_to, {}, Shell::RADIUS + body + MARGIN, shell->_dur - shell->_t, 1.0f});
    } else if (auto* bolt = dynamic_cast<Bolt*>(child.get())) {
      // A shot on course for the mech within a short look ahead: step off its line.
      if (bolt->from_pilot || bolt->gone()) continue;
      const float speed = bolt->velocity.length();
      if (speed < 1.0f) continue;
      const float along = (me.position - bolt->position).dot(bolt->velocity / speed);
      if (along < 0.0f || along > speed * 0.4f) continue;
      const bool heavy = bolt->damage >= 15.0f;
      out.push_back({Hazard::LANE, bolt->position, bolt->position + bolt->velocity * 0.4f, body + bolt->radius + 6.0f,
                     heavy ? along / speed : 9.0f, heavy ? 1.5f : 0.4f});
    }
  }
  for (Enemy* e : world.living_enemies()) {
    if (e->dead || e->_stun > 0.0f) continue;
    const float wind = e->_windup;
    const float lane = e->radius + body + MARGIN;
    if (e->kind == "jugg" && wind > 0.0f) {
      out.push_back({Hazard::CIRCLE, e->position, {}, Enemy::SLAM_RADIUS + body + MARGIN, wind, 1.3f});
    } else if (e->kind == "leaper" && (wind > 0.0f || e->_leap_t > 0.0f)) {
      out.push_back({Hazard::CIRCLE, e->_leap_to, {}, Enemy::LEAP_RADIUS + body + MARGIN, wind + e->_leap_t, 1.0f});
    } else if ((e->kind == "brute" || e->kind == "boss") && (wind > 0.0f || e->_charge_t > 0.0f)) {
      const bool queen = e->kind == "boss";
      const float reach = Enemy::BRUTE_CHARGE_SPEED * (queen ? Enemy::QUEEN_CHARGE_TIME : Enemy::BRUTE_CHARGE_TIME);
      const Vec2 end = world.ray_end(e->position, e->position + e->_lock_dir * reach);
      out.push_back({Hazard::LANE, e->position, end, lane, wind, queen ? 2.0f : 1.3f});
    } else if (e->kind == "roller" && (wind > 0.0f || e->_charge_t > 0.0f)) {
      const Vec2 end = world.ray_end(e->position, e->position + e->_lock_dir * Enemy::ROLL_SPEED * Enemy::ROLL_TIME);
      out.push_back({Hazard::LANE, e->position, end, lane, wind, 1.5f});
    } else if ((e->kind == "sentry" || e->kind == "sniper") && wind > 0.0f) {
      out.push_back({Hazard::LANE, e->position, e->_laser_end, body + 12.0f + MARGIN, wind, 1.2f});
    } else if (e->kind == "titan" && (wind > 0.0f || e->_charge_t > 0.0f)) {
      const float swept = wind > 0.0f ? 0.0f : Enemy::TITAN_SWEEP_ARC * (1.0f - e->_charge_t / Enemy::TITAN_SWEEP_TIME);
      out.push_back({Hazard::SWEEP, e->position, {e->_sweep_from + swept, Enemy::TITAN_SWEEP_ARC - swept},
                     Enemy::TITAN_BEAM + body + MARGIN, wind, 1.5f});
    }
  }
  // A wall between the mech and the source shields from most of these; the shells and slams
  // land regardless, and a bolt stops at the wall on its own.
  return out;
}

void Bot::_move(Vec2 dir) {
  Input& in = Input::current();
  press_axis(in, "move_left", "move_right", dir.x);
  press_axis(in, "move_up", "move_down", dir.y);
}

void Bot::_aim(Vec2 dir) {
  Input& in = Input::current();
  press_axis(in, "aim_left", "aim_right", dir.x);
  press_axis(in, "aim_up", "aim_down", dir.y);
}

void Bot::_tap(const char* action, bool on) {
  Input& in = Input::current();
  if (on) in.action_press(action);
  else in.action_release(action);
}

void Bot::release_all() {
  _move({});
  _aim({});
  _tap("dash", false);
  _tap("melee", false);
  _tap("zorvation", false);
}

Vec2 Bot::_goal(World& world, Pilot& me) const {
  MissionTask* task = world.current_task();
  const Vec2 zone = world.evac ? world.evac->position : world.objective_point();
  if (!world.extracting && world.mission_type == "hunt") {
    // Stand off the target at gun range once it is in sight; walk up to it until then.
    const Vec2 target = world.objective_point();
    const Vec2 off = me.position - target;
    if (off.length() < 1.0f || !world.has_los(me.position, target)) return target;
    // Clear the escort before closing on the target.
    if (_escort_near(world, me)) return me.position;
    float angle = off.angle();
    // The titan's back is soft: work round behind it a little at a time.
    for (Enemy* e : world.living_enemies())
      if (e->kind == "titan" && e->position.distance_to(target) < 40.0f) {
        const float behind = (-e->face).angle();
        angle += std::clamp(std::remainder(behind - angle, 6.2831853f), -0.7f, 0.7f);
      }
    return target + Vec2::from_angle(angle) * std::min(off.length(), BOSS_GAP + 60.0f);
  }
  // Bring whoever follows home before opening the next pod.
  if (world.extracting || !task || world.survivors_following() > 0) {
    // Wait for anyone still following before walking into the zone.
    for (EnemyTarget* s : world.following_survivors())
      if (s->position.distance_to(me.position) > WAIT_FOR_SURVIVOR) return s->position;
    return zone;
  }
  if (auto* nest = dynamic_cast<Nest*>(task); nest && nest->armed) {
    Vec2 away = me.position - nest->position;
    if (away.length() < 1.0f) away = {1.0f, 0.0f};
    return nest->position + away.normalized() * CLEAR_OF_CHARGE;
  }
  return world.objective_point();
}

Enemy* Bot::_threat(World& world, Pilot& me) const {
  Enemy* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  const float reach = std::min(FIGHT_RANGE, me.gun_range());
  for (Enemy* e : world.living_enemies()) {
    if (e->dead) continue;
    const float d = e->position.distance_to(me.position);
    // Sleeping posts far off are left alone; anything awake or in the way is fought.
    if (d > reach || (!e->alerted && d > reach * 0.75f)) continue;
    if (!world.has_los(me.position, e->position)) continue;
    // Whatever closes on a survivor comes first.
    // A boss shrugs off fire from most sides: its escort comes first.
    float score = e->is_boss() ? d * 1.5f + 200.0f : d;
    for (EnemyTarget* s : world.following_survivors())
      score = std::min(score, e->position.distance_to(s->position) * 0.5f);
    if (score < best_d) {
      best_d = score;
      best = e;
    }
  }
  return best;
}

float Bot::_gap(const Enemy& e) {
  // How near each kind may come before the mech gives ground: its reach and what it does up close.
  static const std::array<std::pair<std::string_view, float>, 8> GAPS = {{{"skitter", 110.0f},
                                                                         {"boss", BOSS_GAP + 40.0f},
                                                                         {"titan", 420.0f},
                                                                         {"brute", 250.0f},
                                                                         {"jugg", 240.0f},
                                                                         {"roller", 280.0f},
                                                                         {"leaper", 160.0f},
                                                                         {"mortar", 200.0f}}};
  for (const auto& [kind, gap] : GAPS)
    if (e.kind == kind) return gap + e.radius;
  return KEEP_GAP + e.radius;
}

Vec2 Bot::_crowd(World& world, Pilot& me, float at_least) const {
  // Away from every awake enemy inside its gap, the nearer the harder; a hurt mech keeps wider.
  const float wide = me.hp + me.shield < HURT ? 1.6f : 1.0f;
  Vec2 push;
  for (Enemy* e : world.living_enemies()) {
    if (e->dead || !e->alerted) continue;
    const float gap = std::max(at_least, _gap(*e) * wide);
    const Vec2 off = me.position - e->position;
    const float d = off.length();
    if (d >= gap) continue;
    push += (d > 1.0f ? off / d : Vec2{1.0f, 0.0f}) * ((gap - d) / gap);
  }
  return push;
}

int Bot::_shooters(World& world, Pilot& me) const {
  int n = 0;
  for (Enemy* e : world.living_enemies())
    if (!e->dead && e->alerted && e->position.distance_to(me.position) < RETREAT_NEAR &&
        world.has_los(me.position, e->position))
      ++n;
  return n;
}

bool Bot::_escort_near(World& world, Pilot& me) const {
  for (Enemy* e : world.living_enemies())
    if (!e->dead && e->alerted && !e->is_boss() && e->position.distance_to(me.position) < ESCORT_NEAR &&
        world.has_los(me.position, e->position))
      return true;
  return false;
}

Vec2 Bot::_fall_back(World& world, Pilot& me) const {
  // Back the way it came, to the latest ground out of the enemies' sight and clear of them.
  for (auto it = _trail.rbegin(); it != _trail.rend(); ++it) {
    if (it->distance_to(me.position) < 200.0f) continue;
    bool open = true;
    for (Enemy* e : world.living_enemies()) {
      if (e->dead || !e->alerted) continue;
      const float d = e->position.distance_to(*it);
      if (d < 260.0f || (d < 600.0f && world.has_los(e->position, *it))) {
        open = false;
        break;
      }
    }
    if (open) return *it;
  }
  return _safe_spot(world, me);
}

Vec2 Bot::_safe_spot(World& world, Pilot& me) const {
  // A reachable spot a little off, as far from the awake enemies as can be and out of their sight.
  Vec2 best = me.position;
  float best_score = -1e9f;
  for (int i = 0; i < 16; ++i) {
    const Vec2 dir = Vec2::from_angle(6.2831853f * static_cast<float>(i) / 16.0f);
    const Vec2 end = world.ray_end(me.position, me.position + dir * SAFE_REACH);
    const float run = end.distance_to(me.position);
    if (run < 80.0f) continue;
    const Vec2 spot = me.position + dir * (run - me.radius - 8.0f);
    float nearest = 1e9f;
    int seen = 0;
    for (Enemy* e : world.living_enemies()) {
      if (e->dead || !e->alerted) continue;
      const float d = e->position.distance_to(spot);
      if (d > 700.0f) continue;
      nearest = std::min(nearest, d);
      if (world.has_los(e->position, spot)) ++seen;
    }
    const float score = std::min(nearest, 600.0f) - 60.0f * static_cast<float>(seen) + run * 0.2f;
    if (score > best_score) {
      best_score = score;
      best = spot;
    }
  }
  return best;
}

Vec2 Bot::_clear(World& world, Pilot& me, Vec2 want, Vec2 fallback) const {
  // The way back must be open a little ahead, or the mech keeps to its path.
  for (const float turn : {0.0f, 0.6f, -0.6f, 1.2f, -1.2f, 1.8f, -1.8f}) {
    const Vec2 d = want.rotated(turn);
    if (!world.is_wall(world.cell_of(me.position + d * 70.0f))) return d;
  }
  return fallback;
}

Vec2 Bot::_steer(World& world, Pilot& me, Vec2 goal, float dt) {
  _path_t -= dt;
  if (_path.empty() || _path_t <= 0.0f || _path_goal.distance_to(goal) > 60.0f) {
    _path = world.find_path(me.position, goal);
    _path_goal = goal;
    _path_t = REPATH_TIME;
  }
  while (_path.size() > 1 && _path.front().distance_to(me.position) < POINT_NEAR) _path.erase(_path.begin());
  const Vec2 aim = _path.empty() ? goal : _path.front();
  Vec2 d = aim - me.position;
  if (d.length() < 6.0f) return {};
  d = d.normalized();
  // Caught on a corner: push sideways for a moment.
  if (me.position.distance_to(_last_pos) < 20.0f * dt) {
    _stuck_t += dt;
  } else {
    _stuck_t = 0.0f;
  }
  _last_pos = me.position;
  if (_stuck_t > 0.4f) {
    _wiggle = Vec2{-d.y, d.x} * ((static_cast<int>(world.elapsed) % 2) ? 1.0f : -1.0f);
    _wiggle_t = 0.35f;
    _stuck_t = 0.0f;
    _path.clear();
  }
  if (_wiggle_t > 0.0f) {
    _wiggle_t -= dt;
    return (_wiggle + d * 0.3f).normalized();
  }
  return d;
}

void Bot::step(World& world, float dt) {
  Pilot* me = world.local_pilot();
  if (!me || me->dead || world.finished) {
    release_all();
    return;
  }
  if (me->rooted) {
    release_all();
    return;
  }
  Enemy* foe = _threat(world, *me);
  if (_lose) {
    // Walk at whatever hunts the mech, else at the job, and never shoot back.
    _aim({});
    Enemy* near = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Enemy* e : world.living_enemies())
      if (!e->dead && e->alerted && e->position.distance_to(me->position) < best) {
        best = e->position.distance_to(me->position);
        near = e;
      }
    _move(_steer(world, *me, near ? near->position : world.objective_point(), dt));
    return;
  }
  Vec2 goal = _goal(world, *me);
  // Hurt with enemies about: fall back out of their sight until the shield is up again.
  // It stays back until the shield is whole, not just out of the red.
  // Shield gone under fire from several at once is a fight to leave, whatever the health.
  if (me->hp + me->shield < HURT || (me->shield <= 0.0f && _shooters(world, *me) >= MOBBED)) _retreating = true;
  if (me->shield >= me->max_shield() - 1.0f || world.extracting) _retreating = false;
  const bool pressed = _crowd(world, *me, RETREAT_NEAR).length() > 0.0f;
  const bool hurt = _retreating && pressed;
  if (_trail.empty() || _trail.back().distance_to(me->position) > TRAIL_STEP) {
    _trail.push_back(me->position);
    if (_trail.size() > TRAIL_KEEP) _trail.erase(_trail.begin());
  }
  if (hurt) goal = _fall_back(world, *me);
  else if (_retreating && !_escort_near(world, *me)) goal = me->position;
  Vec2 move = _steer(world, *me, goal, dt);
  bool dash = false;
  bool melee = false;
  bool special = false;
  if (foe) {
    const Vec2 to = foe->position - me->position;
    const float d = to.length();
    _aim(to / std::max(1.0f, d));
    const Vec2 away = (me->position - foe->position) / std::max(1.0f, d);
    const Vec2 side{-away.y, away.x};
    const bool close = d < TOO_CLOSE + foe->radius;
    const bool homing = world.extracting;
    if (homing) {
      // The ship is the way out: keep walking in and shoot on the way.
    } else if (hurt) {
      // The retreat's own way out.
    } else if (const Vec2 crowd = _crowd(world, *me); !crowd.is_zero_approx()) {
      // Give ground while shooting, circling to the open side so a wall or corner does not pin the mech.
      _side_t -= dt;
      if (_side_t <= 0.0f) {
        const float left = world.ray_end(me->position, me->position + side * 300.0f).distance_to(me->position);
        const float right = world.ray_end(me->position, me->position - side * 300.0f).distance_to(me->position);
        _side = left >= right ? 1.0f : -1.0f;
        _side_t = 1.5f;
      }
      const Vec2 round = side * _side;
      move = _clear(world, *me, (crowd.normalized() + round * 0.8f).normalized(), round);
    } else if (foe->is_boss() || foe->alerted) {
      move = (move * 0.7f + side * 0.5f).normalized();
    }
    dash = close;
    melee = d < foe->radius + 60.0f && !foe->is_boss();
    special = me->zorvation_charge >= Pilot::MAX_CHARGE && foe->alerted;
  } else {
    _aim({});
  }
  const std::vector<Hazard> hazards = _hazards(world, *me);
  float soonest = 1e9f;
  const float here = _exposure(hazards, me->position, &soonest);
  // Work only counts inside the task's circle: fight from within it, unless something is about to land.
  MissionTask* task = world.current_task();
  if (here <= 0.0f && !_retreating && _crowd(world, *me).length() < CROWDED && task && task->state == MissionTask::ACTIVE && !dynamic_cast<Nest*>(task) && me->hp >= 30.0f) {
    const float r = task->work_radius();
    const Vec2 off = me->position - task->position;
    if (off.length() < r + 60.0f) {
      const Vec2 next = off + move * 40.0f;
      if (next.length() > r * 0.7f) move = (task->position - me->position).normalized();
    }
  }
  if (here > 0.0f) {
    // Out of the marked ground first: the way that leaves the fewest strikes on the mech,
    // walking if that clears it in time, else dashing.
    const float walk = me->move_speed() * std::clamp(soonest, 0.15f, 0.6f);
    const float dash_run = Pilot::DASH_SPEED * Pilot::DASH_TIME;
    Vec2 best_walk = move, best_dash;
    float walk_score = 1e9f, dash_score = 1e9f;
    for (int i = 0; i < 16; ++i) {
      const Vec2 dir = Vec2::from_angle(6.2831853f * static_cast<float>(i) / 16.0f);
      // Ties go to the way the mech meant to go.
      const float lean = -0.01f * dir.dot(move);
      const Vec2 w = world.ray_end(me->position, me->position + dir * walk) - dir * 4.0f;
      const float ws = _exposure(hazards, w) + lean + (w.distance_to(me->position) < walk * 0.5f ? 0.3f : 0.0f);
      if (ws < walk_score) {
        walk_score = ws;
        best_walk = dir;
      }
      const Vec2 d = world.ray_end(me->position, me->position + dir * dash_run) - dir * 4.0f;
      const float ds = _exposure(hazards, d) + lean;
      if (ds < dash_score) {
        dash_score = ds;
        best_dash = dir;
      }
    }
    const bool must_dash = soonest < DASH_WHEN && walk_score > 0.05f && dash_score < walk_score - 0.05f;
    if (must_dash && me->_dash_cd <= 0.0f) {
      move = best_dash;
      dash = true;
    } else {
      move = best_walk;
      dash = false;
    }
  }
  dash = dash && !_dash_held && me->_dash_cd <= 0.0f;
  _tap("dash", dash);
  _dash_held = dash;
  melee = melee && !_melee_held;
  _tap("melee", melee);
  _melee_held = melee;
  special = special && !_special_held;
  _tap("zorvation", special);
  _special_held = special;
  _move(move);
}

}  // namespace zorvat
