#include "tools/playthrough/Bot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/Cell.hpp"
#include "actors/Enemy.hpp"
#include "actors/Evac.hpp"
#include "actors/MissionTask.hpp"
#include "actors/Nest.hpp"
#include "actors/Pilot.hpp"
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
}  // namespace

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
}

Vec2 Bot::_goal(World& world, Pilot& me) const {
  MissionTask* task = world.current_task();
  const Vec2 zone = world.evac ? world.evac->position : world.objective_point();
  if (world.extracting || !task) {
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
    if (d < best_d) {
      best_d = d;
      best = e;
    }
  }
  return best;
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
    // Walk at whatever is near and never shoot back.
    _aim({});
    Enemy* near = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Enemy* e : world.living_enemies())
      if (!e->dead && e->position.distance_to(me->position) < best) {
        best = e->position.distance_to(me->position);
        near = e;
      }
    _move(_steer(world, *me, near ? near->position : world.objective_point(), dt));
    return;
  }
  Vec2 goal = _goal(world, *me);
  Vec2 move = _steer(world, *me, goal, dt);
  if (foe) {
    const Vec2 to = foe->position - me->position;
    const float d = to.length();
    _aim(to / std::max(1.0f, d));
    const bool close = d < TOO_CLOSE + foe->radius;
    // Back off a hurt mech or a crowding enemy, with a dash when one is ready.
    if (close || (me->hp < 45.0f && d < 260.0f)) {
      const Vec2 away = (me->position - foe->position).normalized();
      move = (away * 0.8f + move * 0.5f).normalized();
      const bool dash = !_dash_held && me->_dash_cd <= 0.0f && close;
      _tap("dash", dash);
      _dash_held = dash;
    } else {
      _tap("dash", false);
      _dash_held = false;
    }
    const bool hit = d < foe->radius + 70.0f && !_melee_held;
    _tap("melee", hit);
    _melee_held = hit;
  } else {
    _aim({});
    _tap("dash", false);
    _tap("melee", false);
    _dash_held = _melee_held = false;
  }
  _move(move);
}

}  // namespace zorvat
