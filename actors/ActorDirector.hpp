#pragma once
#include <limits>
#include <string>

#include "engine/core/Node.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Enemy;

// What enemies see of the mission's alarm keeper: sightings go in, alarm rises and swarm
// calls go out. The mission's director implements it.
class ActorDirector : public Node {
 public:
  static constexpr float NEVER = std::numeric_limits<float>::infinity();

  using Node::Node;

  // Where the pilots were last seen; NEVER in both coordinates until they are.
  Vec2 last_seen{NEVER, NEVER};
  int alarm = 0;

  bool seen_yet() const { return last_seen.x != NEVER; }
  virtual void spotted_at(Vec2 at) { last_seen = at; }
  // A searching enemy found the pilots at a point.
  virtual void found_by(Enemy& enemy, Vec2 at) = 0;
  // Asks for an alarm level with the reason shown; never lowers it.
  virtual void raise_to(int level, const std::string& why) = 0;
  // Queues `count` pods aimed at a point and raises the alarm a step.
  virtual void call_swarm(Vec2 at, int count) = 0;
  // Alerted enemies that are not towers.
  virtual int alive() const = 0;
  // Work began on the task numbered `number`.
  virtual void on_task_started(int number) { (void)number; }
};

}  // namespace zorvat
