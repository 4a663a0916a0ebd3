#pragma once
#include <string>

#include "core/EnemyTarget.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"

namespace zorvat {

class ActorWorld;
class Canvas;

// One objective object of the mission: a relay, a hive, a power cell or a survivor's pod. The
// world places it, numbers it and listens for `completed`. It is a target shape only so that
// a following survivor can be chased; the other kinds are never handed to the enemies.
class MissionTask : public EnemyTarget {
 public:
  static constexpr int WAITING = 0;
  static constexpr int ACTIVE = 1;
  static constexpr int DONE = 2;
  static constexpr int CARRIED = 3;  // a carried cell, a following survivor
  static constexpr int LOST = 4;

  explicit MissionTask(std::string name) : EnemyTarget(std::move(name)) {}

  int number = 1;
  int state = ACTIVE;
  float progress = 0.0f;
  bool started = false;
  Handle<ActorWorld> world;
  Signal<MissionTask&> completed;

  virtual float work_radius() const = 0;
  virtual std::string label() const = 0;
  // A living pilot within the work radius.
  virtual bool pilot_near() const;
  void hurt(float amount, Vec2 from, const std::string& by) override { (void)amount, (void)from, (void)by; }

 protected:
  void enter_tree() override;
  // One step of work at `work_time` seconds for one pilot, scaled by the team near; starts the
  // task once. Returns whether anyone worked.
  bool _work(float dt, float work_time);
  void _complete();
  // "WORD n" with this task's number.
  std::string _numbered(const char* word) const { return std::string(word) + " " + std::to_string(number); }
  // Whether the rules run this step: not after the mission or the task ended.
  bool _live() const;
  void _draw_label(Canvas& canvas, const std::string& text, float y, int size, Color color) const;
  void _draw_ring(Canvas& canvas, float radius, Color color, float alpha) const;
  void _draw_boost(Canvas& canvas, float y) const;
};

}  // namespace zorvat
