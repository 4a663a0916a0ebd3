#include "tools/playthrough/Bot.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "actors/objects/Cell.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/MissionTask.hpp"
#include "actors/objects/Nest.hpp"
#include "actors/pilot/Pilot.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/ordnance/Shell.hpp"
#include "actors/objects/Survivor.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"
#include "ui/mission/ChipPick.hpp"
#include "ui/mission/Hud.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

#include <SDL.h>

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

std::vector<Bot::Hazard> Bot::_hazards(World& world, Pilot& me) const {
  std::vector<Hazard> out;
  const float body = me.radius;
  constexpr float MARGIN = 18.0f;
  for (const auto& child : world.actor_layer().children())
    if (auto* shell = dynamic_cast<Shell*>(child.get()); shell && !shell->landed())
      out.push_back({Hazard::CIRCLE, shell->_to, {}, Shell::RADIUS + body + MARGIN, shell->_dur - shell->_t, Shell::DAMAGE});
  for (Enemy* e : world.living_enemies()) {
    if (e->dead || e->_stun > 0.0f) continue;
    const float wind = e->_windup;
    const float lane = e->radius + body + MARGIN;
    if (e->kind == "jugg" && wind > 0.0f) {
      out.push_back({Hazard::CIRCLE, e->position, {}, Enemy::SLAM_RADIUS + body + MARGIN, wind, Enemy::SLAM_DAMAGE});
    } else if (e->kind == "leaper" && (wind > 0.0f || e->_leap_t > 0.0f)) {
      const float lands = wind > 0.0f ? wind + Enemy::LEAP_TIME : e->_leap_t;
      out.push_back({Hazard::CIRCLE, e->_leap_to, {}, Enemy::LEAP_RADIUS + body + MARGIN, lands, Enemy::LEAP_DAMAGE});
    } else if ((e->kind == "brute" || e->kind == "boss") && (wind > 0.0f || e->_charge_t > 0.0f)) {
      const bool queen = e->kind == "boss";
      const float time = queen ? Enemy::QUEEN_CHARGE_TIME : Enemy::BRUTE_CHARGE_TIME;
      const float reach = Enemy::BRUTE_CHARGE_SPEED * time;
      const Vec2 end = world.ray_end(e->position, e->position + e->_lock_dir * reach);
      out.push_back({Hazard::LANE, e->position, end, lane, wind, queen ? 40.0f : 25.0f, wind > 0.0f ? time : e->_charge_t});
    } else if (e->kind == "roller" && (wind > 0.0f || e->_charge_t > 0.0f)) {
      const Vec2 end = world.ray_end(e->position, e->position + e->_lock_dir * Enemy::ROLL_SPEED * Enemy::ROLL_TIME);
      out.push_back({Hazard::LANE, e->position, end, lane, wind, Enemy::ROLL_HIT, wind > 0.0f ? Enemy::ROLL_TIME : e->_charge_t});
    } else if ((e->kind == "sentry" || e->kind == "sniper") && wind > 0.0f) {
      out.push_back({Hazard::LANE, e->position, e->_laser_end, body + 12.0f + MARGIN, wind, e->kind == "sniper" ? 24.0f : 20.0f});
    } else if (e->kind == "titan" && (wind > 0.0f || e->_charge_t > 0.0f)) {
      const float swept = wind > 0.0f ? 0.0f : Enemy::TITAN_SWEEP_ARC * (1.0f - e->_charge_t / Enemy::TITAN_SWEEP_TIME);
      out.push_back({Hazard::SWEEP, e->position, {e->_sweep_from + swept, Enemy::TITAN_SWEEP_ARC - swept},
                     Enemy::TITAN_BEAM + body + MARGIN, wind, 36.0f, wind > 0.0f ? Enemy::TITAN_SWEEP_TIME : e->_charge_t});
    }
  }
  // A wall between the mech and the source shields from most of these; the shells and slams
  // land regardless.
  return out;
}

std::vector<Bot::Shot> Bot::_shots(World& world) const {
  std::vector<Shot> out;
  for (const auto& child : world.actor_layer().children()) {
    auto* bolt = dynamic_cast<Bolt*>(child.get());
    if (!bolt || bolt->from_pilot || bolt->gone() || bolt->life <= 0.0f) continue;
    const float speed = bolt->velocity.length();
    if (speed < 1.0f) continue;
    // A bolt stops at the first wall on its way.
    const Vec2 stop = world.ray_end(bolt->position, bolt->position + bolt->velocity * bolt->life);
    out.push_back({bolt->position, bolt->velocity, bolt->radius, bolt->damage, stop.distance_to(bolt->position) / speed});
  }
  return out;
}

float Bot::_dash_strike(World& world, Pilot& me, Way way) const {
  const Vec2 end = _along(world, me, way, Pilot::DASH_TIME);
  float worth = 0.0f;
  for (Enemy* e : world.living_enemies()) {
    if (e->dead || e->is_boss()) continue;
    // The dash strikes everything whose centre comes within reach of the mech's path.
    const Vec2 axis = end - me.position;
    const float len2 = axis.dot(axis);
    const float k = len2 > 1.0f ? std::clamp((e->position - me.position).dot(axis) / len2, 0.0f, 1.0f) : 0.0f;
    const float gap = (me.position + axis * k).distance_to(e->position);
    if (gap > me.radius + e->radius + Pilot::DASH_REACH - 4.0f) continue;
    worth += e->hp <= Pilot::DASH_DAMAGE ? DASH_KILL : DASH_HIT;
  }
  return worth;
}

Vec2 Bot::_along(World& world, Pilot& me, Way way, float t) const {
  if (way.dir.is_zero_approx()) return me.position;
  const float speed = way.dash ? Pilot::DASH_SPEED : me.move_speed();
  const float run = way.dash ? Pilot::DASH_TIME : LOOK_AHEAD;
  const Vec2 end = world.ray_end(me.position, me.position + way.dir * (speed * run + me.radius));
  const float reach = std::max(0.0f, end.distance_to(me.position) - me.radius - 2.0f);
  return me.position + way.dir * std::min(speed * std::min(t, run), reach);
}

float Bot::_risk(World& world, Pilot& me, const std::vector<Hazard>& hazards, const std::vector<Shot>& shots, Way way,
                 float* first) const {
  // The mech goes straight along the way until a wall stops it; a dash is untouchable while it runs.
  const bool still = way.dir.is_zero_approx();
  const float speed = still ? 0.0f : (way.dash ? Pilot::DASH_SPEED : me.move_speed());
  const Vec2 stop = _along(world, me, way, LOOK_AHEAD);
  const float moving = speed > 0.0f ? stop.distance_to(me.position) / speed : 0.0f;
  const float safe = way.dash ? Pilot::DASH_TIME : 0.0f;
  auto at = [&](float t) { return me.position + way.dir * (speed * std::min(t, moving)); };
  float cost = 0.0f;
  float soon = 1e9f;
  for (const Hazard& h : hazards) {
    const float t0 = std::max(h.t, 0.02f);
    const float span = std::min(h.lasts, 0.3f);
    for (const float t : {t0, t0 + span * 0.5f, t0 + span}) {
      if (t >= safe && h.covers(at(t))) {
        cost += h.damage;
        soon = std::min(soon, t);
        break;
      }
      if (span <= 0.0f) break;
    }
  }
  const Vec2 u = way.dir * speed;
  for (const Shot& s : shots) {
    const float end = std::min(s.left, LOOK_AHEAD);
    const float need = me.radius + s.r + 4.0f;
    // Closest approach of the shot to the mech on [a, b], with the gap moving as r0 + rv t.
    auto closest = [&](Vec2 r0, Vec2 rv, float a, float b, float* when) {
      const float vv = rv.dot(rv);
      const float t = vv > 1e-6f ? std::clamp(-r0.dot(rv) / vv, a, b) : a;
      *when = t;
      return (r0 + rv * t).length();
    };
    float when = 0.0f;
    bool hit = false;
    const float a1 = safe;
    const float b1 = std::min(moving, end);
    if (!way.dash && b1 > a1 && closest(s.at - me.position, s.velocity - u, a1, b1, &when) < need) hit = true;
    const float a2 = std::max(moving, safe);
    if (!hit && end > a2 && closest(s.at - stop, s.velocity, a2, end, &when) < need) hit = true;
    if (hit) {
      cost += s.damage;
      soon = std::min(soon, when);
    }
  }
  // Bites: whatever can reach the mech in a short while, walking straight at it. The big ones
  // are given a wide berth.
  for (Enemy* e : world.living_enemies()) {
    if (e->dead || !e->alerted || e->_stun > 0.0f || e->position.distance_to(me.position) > 320.0f) continue;
    const EnemyKindStats* row = EnemyKindStats::of(e->kind);
    if (!row || row->bite <= 0.0f) continue;
    const float margin = e->is_boss() ? 60.0f : 10.0f;
    for (const float t : {0.1f, 0.25f, 0.45f}) {
      if (t < safe) continue;
      const Vec2 off = at(t) - e->position;
      const float d = off.length();
      if (d - std::min(d, e->speed * t) < e->radius + me.radius + margin) {
        cost += row->bite * (e->is_boss() ? 1.5f : 1.0f);
        soon = std::min(soon, t);
        break;
      }
    }
  }
  if (first) *first = soon;
  return cost;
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

void Bot::_key(World& world, int scancode) {
  SceneTree* tree = world.tree();
  if (!tree) return;
  for (bool down : {true, false}) {
    InputEventKey e;
    e.scancode = scancode;
    e.keycode = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    e.pressed = down;
    Input::current().parse_event(e);
    tree->push_input(e);
  }
}

void Bot::_use_kit(World& world, Pilot& me, float dt) {
  int near = 0, pack = 0;
  bool heavy = false;
  for (Enemy* e : world.living_enemies()) {
    if (e->dead || !e->alerted) continue;
    const float d = e->position.distance_to(me.position);
    if (d < 300.0f) ++near;
    if (d < 420.0f) ++pack;
    if (d < 520.0f && (e->is_boss() || e->is_heavy())) heavy = true;
  }
  // A tap throws at the best spot the mech picks by itself.
  const bool nade = !_nade_held && me.grenades > 0 && near >= 3;
  _tap("gadget", nade);
  _nade_held = nade;
  if (nade) ++_used.grenades;
  const bool missile = !_missile_held && me.missiles > 0 && (heavy || near >= 4);
  _tap("missile", missile);
  _missile_held = missile;
  if (missile) ++_used.missiles;
  // A call-in is held a moment and let go; with no stick it lands on the thickest pack.
  if (_call_hold > 0.0f) {
    _call_hold -= dt;
    if (_call_hold <= 0.0f) _tap("call1", false);
  } else if (!me.call_cd.empty() && me.call_cd.front() <= 0.0f && pack >= 4) {
    _tap("call1", true);
    _call_hold = 0.2f;
    ++_used.call_ins;
  }
}

void Bot::report(const std::string& map, const Json& result) const {
  std::printf("%s map=%s seconds=%.1f xp=%d credits=%d strikes=%d grenades=%d missiles=%d call_ins=%d picks=%d\n",
              json::get_bool(result, "victory", false) ? "WON" : "LOST", map.c_str(), json::get_real(result, "time", 0.0),
              json::get_int(result, "xp", 0), json::get_int(result, "credits", 0), _used.strikes, _used.grenades,
              _used.missiles, _used.call_ins, _used.picks);
}

void Bot::release_all() {
  _move({});
  _aim({});
  _tap("dash", false);
  _tap("melee", false);
  _tap("gadget", false);
  _tap("missile", false);
  _tap("call1", false);
  _nade_held = _missile_held = false;
  _call_hold = 0.0f;
  _tap("zorvation", false);
}

Vec2 Bot::_goal(World& world, Pilot& me) const {
  MissionTask* task = world.current_task();
  // The training's marker leads until the way out opens.
  if (world.tutorial && !world.extracting) return world.objective_point();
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

Vec2 Bot::_open_way(World& world, Pilot& me, Vec2 want) const {
  // Of the ways near `want`, the one with the most room beyond it, so that giving ground does
  // not back the mech into a dead end.
  Vec2 best = want;
  float best_score = -1e9f;
  for (int i = 0; i < 16; ++i) {
    const Vec2 d = Vec2::from_angle(6.2831853f * static_cast<float>(i) / 16.0f);
    const float run = world.ray_end(me.position, me.position + d * ROOM_REACH).distance_to(me.position);
    if (run < 100.0f) continue;
    const Vec2 mid = me.position + d * (std::min(run, ROOM_REACH * 0.5f) - me.radius);
    const Vec2 side{-d.y, d.x};
    float room = run;
    for (const Vec2 way : {side, -side, d})
      room += 0.5f * world.ray_end(mid, mid + way * ROOM_REACH).distance_to(mid);
    const float score = want.dot(d) + ROOM_WEIGHT * std::min(room, 2.0f * ROOM_REACH) / (2.0f * ROOM_REACH);
    if (score > best_score) {
      best_score = score;
      best = d;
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
  // In the training, press what the lesson lights up once the mech stands near its robots, as a
  // player reading the panel would; tapped on one step, let go on the next.
  if (Tutorial* t = world.tutorial.get()) {
    const std::string lit = t->highlight();
    if (!lit.empty() && lit != "melee" && me->position.distance_to(t->target) < 260.0f) {
      _lesson_tap = !_lesson_tap;
      _tap(lit.c_str(), _lesson_tap);
    }
  }
  // A cache's upgrade pick holds the game: take the card that has the focus, as the keys would.
  if (auto* hud = dynamic_cast<Hud*>(world.hud.get()); hud && hud->chip_pick && hud->chip_pick->is_open()) {
    release_all();
    _pick_wait += dt;
    if (_pick_wait > 0.25f) {
      _key(world, SDL_SCANCODE_RETURN);
      ++_used.picks;
      _pick_wait = 0.0f;
    }
    return;
  }
  _pick_wait = 0.0f;
  if (!_lose && !me->rooted) _use_kit(world, *me, dt);
  Enemy* foe = _threat(world, *me);
  if (me->rooted) {
    // Held still by the ship (landing or lifting off): it cannot walk or dash, but still
    // shoots and can overdrive, and the first seconds of a lift-off take hits.
    _move({});
    _tap("dash", false);
    _dash_held = false;
    if (foe && !_lose) {
      const Vec2 to = foe->position - me->position;
      _aim(to / std::max(1.0f, to.length()));
    } else {
      _aim({});
    }
    const bool special = !_lose && foe && me->zorvation_charge >= Pilot::MAX_CHARGE && !_special_held;
    _tap("zorvation", special);
    _special_held = special;
    return;
  }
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
  // Leading survivors home: keep them on the move, for a survivor walking at its pace outruns
  // nearly everything that bites, and one standing still is mobbed. The mech slows for the last
  // of them and stands when it lags far behind, since it hurries then.
  float pace = 1.0f;
  const bool escort = !hurt && world.survivors_following() > 0;
  if (escort) {
    float lag = 0.0f;
    for (EnemyTarget* s : world.following_survivors()) lag = std::max(lag, s->position.distance_to(me->position));
    pace = lag < ESCORT_CLOSE ? 1.0f : (lag < ESCORT_FAR ? 0.6f : 0.0f);
    goal = world.evac ? world.evac->position : world.objective_point();
  }
  // A survivor nearly cut free is left in its pod while a pack stands round it: once out, it is
  // their target. The cut keeps its progress, so the mech steps out, clears them, and finishes.
  bool hold_cut = false;
  if (auto* pod = dynamic_cast<Survivor*>(world.current_task());
      pod && !escort && pod->state == MissionTask::ACTIVE && pod->progress > HOLD_CUT_AT) {
    int pack = 0;
    for (Enemy* e : world.living_enemies())
      if (!e->dead && e->alerted && e->position.distance_to(pod->position) < HOLD_CUT_NEAR) ++pack;
    if (pack >= HOLD_CUT_PACK) {
      hold_cut = true;
      Vec2 out = me->position - pod->position;
      if (out.length() < 1.0f) out = {1.0f, 0.0f};
      goal = pod->position + out.normalized() * (pod->work_radius() + 50.0f);
    }
  }
  // The ship takes seconds of standing still to call and board: thin out a pack near the zone
  // before stepping in, for a while at most, as the waves keep coming.
  bool thinning = false;
  if (world.extracting && world.evac && !hurt) {
    const float to_zone = me->position.distance_to(world.evac->position);
    int pack = 0;
    for (Enemy* e : world.living_enemies())
      if (!e->dead && e->alerted && e->position.distance_to(me->position) < BOARD_NEAR)
        pack += (e->kind == "brute" || e->kind == "leaper" || e->is_heavy()) ? 2 : 1;
    if (to_zone < BOARD_FROM && pack >= BOARD_PACK && _board_wait < BOARD_WAIT_MOST) {
      thinning = true;
      _board_wait += dt;
      if (to_zone < Evac::RADIUS + 40.0f) {
        Vec2 out = me->position - world.evac->position;
        if (out.length() < 1.0f) out = {1.0f, 0.0f};
        goal = world.evac->position + out.normalized() * (Evac::RADIUS + 80.0f);
      } else {
        goal = me->position;
      }
    }
  }
  if (hurt) goal = _fall_back(world, *me);
  else if (!escort && _retreating && !_escort_near(world, *me)) goal = me->position;
  Vec2 move = _steer(world, *me, goal, dt);
  if (pace <= 0.0f) move = {};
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
    const bool homing = world.extracting && !thinning;
    if (homing) {
      // The ship is the way out: keep walking in and shoot on the way.
    } else if (hurt) {
      // The retreat's own way out.
    } else if (escort) {
      // Shoot on the way; the survivors are the ones to keep moving.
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
      move = _open_way(world, *me, (crowd.normalized() + round * 0.8f).normalized());
    } else if (foe->is_boss() || foe->alerted) {
      move = (move * 0.7f + side * 0.5f).normalized();
    }
    (void)close;
    melee = d < foe->radius + 60.0f && !foe->is_boss();
    // Once the way out is open, the overdrive is kept for the wait at the ship.
    const bool at_ship = world.evac && me->position.distance_to(world.evac->position) < SHIP_NEAR;
    special = me->zorvation_charge >= Pilot::MAX_CHARGE && foe->alerted && (!world.extracting || at_ship);
  } else {
    _aim({});
  }
  // Work only counts inside the task's circle: fight from within it.
  MissionTask* task = world.current_task();
  const bool in_work = !_retreating && !hold_cut && task && task->state == MissionTask::ACTIVE && !dynamic_cast<Nest*>(task) &&
                       me->hp >= 30.0f && me->position.distance_to(task->position) < task->work_radius() + 60.0f;
  if (in_work && _crowd(world, *me).length() < CROWDED) {
    const Vec2 off = me->position - task->position;
    const Vec2 next = off + move * 40.0f;
    if (next.length() > task->work_radius() * 0.7f) move = (task->position - me->position).normalized();
  }
  // Then the way that takes the least harm for the least turn from the way it meant to go.
  const std::vector<Hazard> hazards = _hazards(world, *me);
  const std::vector<Shot> shots = _shots(world);
  const Vec2 want = move.is_zero_approx() ? Vec2{} : move.normalized();
  const bool can_dash = me->_dash_cd <= 0.0f && !_dash_held;
  auto price = [&](Way way, float* risk, float* first) {
    *risk = _risk(world, *me, hazards, shots, way, first);
    float cost = *risk;
    if (want.is_zero_approx()) cost += way.dir.is_zero_approx() ? 0.0f : STILL_PREF;
    else cost += TURN_PRICE * (1.0f - way.dir.dot(want));
    if (way.dash) cost += DASH_PRICE;
    if (in_work && _along(world, *me, way, LOOK_AHEAD).distance_to(task->position) > task->work_radius() * 0.85f)
      cost += TURN_PRICE;
    return cost;
  };
  Way best{want, false};
  float best_risk = 0.0f;
  float best_first = 1e9f;
  float best_cost = price(best, &best_risk, &best_first);
  float walk_risk = best_risk;
  float walk_first = best_first;
  std::vector<Way> ways{{Vec2{}, false}};
  for (int i = 0; i < 16; ++i) ways.push_back({Vec2::from_angle(6.2831853f * static_cast<float>(i) / 16.0f), false});
  if (best_risk > 0.0f) {
    for (const Way& way : ways) {
      float risk = 0.0f;
      float first = 1e9f;
      const float cost = price(way, &risk, &first);
      if (cost < best_cost) {
        best = way;
        best_cost = cost;
        walk_risk = risk;
        walk_first = first;
      }
    }
  }
  // A dash also strikes whatever it passes through, and finishes the small ones outright. It is
  // spent on a strike that kills, or on an escape when walking still takes a real blow soon.
  if (can_dash) {
    const bool escape = walk_risk >= DASH_WORTH && walk_first < DASH_WHEN;
    for (int i = 0; i < 16; ++i) {
      const Way way{Vec2::from_angle(6.2831853f * static_cast<float>(i) / 16.0f), true};
      const float kills = _dash_strike(world, *me, way);
      if (!escape && kills <= 0.0f) continue;
      float risk = 0.0f;
      float first = 1e9f;
      const float cost = price(way, &risk, &first) - kills;
      if (cost < best_cost && (kills > 0.0f || risk < walk_risk - DASH_WORTH * 0.5f)) {
        best = way;
        best_cost = cost;
      }
    }
  }
  if (_steps)
    std::printf("    bot t=%.2f at=(%.0f,%.0f) want=(%.2f,%.2f) go=(%.2f,%.2f)%s risk=%.0f walk=%.0f foe=%s@%.0f\n", world.elapsed,
                me->position.x, me->position.y, want.x, want.y, best.dir.x, best.dir.y, best.dash ? " DASH" : "",
                best_risk, walk_risk, foe ? foe->kind.c_str() : "-", foe ? foe->position.distance_to(me->position) : 0.0f);
  if (best.dash) {
    move = best.dir;
    dash = true;
  } else {
    move = best.dir.dot(want) > 0.99f ? best.dir * pace : best.dir;
    dash = dash && best_risk <= 0.0f;
  }
  dash = dash && !_dash_held && me->_dash_cd <= 0.0f;
  _tap("dash", dash);
  _dash_held = dash;
  melee = melee && !_melee_held;
  _tap("melee", melee);
  _melee_held = melee;
  if (melee) ++_used.strikes;
  special = special && !_special_held;
  _tap("zorvation", special);
  _special_held = special;
  // Pushing against a wall for a while, whatever chose the way: step round it, one side then
  // the other.
  if (!move.is_zero_approx() && me->position.distance_to(_pushed_from) < PUSHED_NEAR) {
    _pushed_t += dt;
  } else {
    _pushed_t = 0.0f;
    _pushed_from = me->position;
  }
  if (_pushed_t > PUSHED_TIME) {
    _unstick_side = -_unstick_side;
    _unstick = Vec2{-move.y, move.x}.normalized() * _unstick_side;
    _unstick_t = UNSTICK_TIME;
    _pushed_t = 0.0f;
    _path.clear();
  }
  if (_unstick_t > 0.0f) {
    _unstick_t -= dt;
    move = _unstick;
  }
  _move(move);
}

}  // namespace zorvat
