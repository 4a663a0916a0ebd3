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
    return target + off.normalized() * std::min(off.length(), BOSS_GAP + 60.0f);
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
    float score = d;
    for (EnemyTarget* s : world.following_survivors())
      score = std::min(score, e->position.distance_to(s->position) * 0.5f);
    if (score < best_d) {
      best_d = score;
      best = e;
    }
  }
  return best;
}

Vec2 Bot::_clear(World& world, Pilot& me, Vec2 want, Vec2 fallback) const {
  // The way back must be open a little ahead, or the mech keeps to its path.
  for (const float turn : {0.0f, 0.6f, -0.6f, 1.2f, -1.2f}) {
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
  Vec2 move = _steer(world, *me, goal, dt);
  if (foe) {
    const Vec2 to = foe->position - me->position;
    const float d = to.length();
    _aim(to / std::max(1.0f, d));
    const Vec2 away = (me->position - foe->position) / std::max(1.0f, d);
    const Vec2 side{-away.y, away.x};
    const bool close = d < TOO_CLOSE + foe->radius;
    const float keep = (foe->is_boss() ? BOSS_GAP : KEEP_GAP) + foe->radius;
    const bool homing = world.extracting;
    if (homing) {
      // The ship is the way out: keep walking in and shoot on the way.
    } else if (d < keep || me->hp < 45.0f) {
      // Give ground while shooting, sliding sideways so a wall does not pin the mech.
      const float lean = std::sin(world.elapsed * 1.3f) > 0.0f ? 0.6f : -0.6f;
      Vec2 flee = away;
      if (me->hp < 45.0f) {
        // Hurt: away from every awake enemy near, not just the one in the sights.
        for (Enemy* e : world.living_enemies()) {
          const Vec2 off = me->position - e->position;
          const float dist = off.length();
          if (e->dead || !e->alerted || dist > 420.0f || dist < 1.0f) continue;
          flee += off / dist * (420.0f - dist) / 420.0f;
        }
        flee = flee.length() > 0.01f ? flee.normalized() : away;
      }
      move = _clear(world, *me, (flee + side * lean).normalized(), move);
    } else if (foe->is_boss() || foe->alerted) {
      move = (move * 0.7f + side * 0.5f).normalized();
    }
    const bool dash = !_dash_held && me->_dash_cd <= 0.0f && close;
    _tap("dash", dash);
    _dash_held = dash;
    const bool hit = d < foe->radius + 60.0f && !_melee_held && !foe->is_boss();
    _tap("melee", hit);
    _melee_held = hit;
    const bool special = !_special_held && me->zorvation_charge >= Pilot::MAX_CHARGE && foe->alerted;
    _tap("zorvation", special);
    _special_held = special;
  } else {
    _aim({});
    _tap("dash", false);
    _tap("melee", false);
    _tap("zorvation", false);
    _dash_held = _melee_held = _special_held = false;
  }
  // Work only counts inside the task's circle: fight from within it.
  MissionTask* task = world.current_task();
  if (task && task->state == MissionTask::ACTIVE && !dynamic_cast<Nest*>(task) && me->hp >= 30.0f) {
    const float r = task->work_radius();
    const Vec2 off = me->position - task->position;
    if (off.length() < r + 60.0f) {
      const Vec2 next = off + move * 40.0f;
      if (next.length() > r * 0.7f) move = (task->position - me->position).normalized();
    }
  }
  _move(move);
}

}  // namespace zorvat
