#pragma once
#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// The gravity mine a grav grenade leaves: it slides to its point, arms, drags machines in and
// blows a fixed time after arming.
class Mine : public CanvasItem {
 public:
  static constexpr float PULL_RADIUS = 260.0f;
  static constexpr float BLAST_RADIUS = 170.0f;
  static constexpr float DAMAGE = 70.0f;
  static constexpr float SLIDE_SPEED = 900.0f;
  static constexpr float ARM_DISTANCE = 2.0f;
  static constexpr float PULL = 4160.0f;
  static constexpr float FUSE = 1.2f;
  static constexpr float BLAST_PUSH = 200.0f;
  static constexpr int SLIDING = 0;
  static constexpr int ARMED = 1;

  Mine() : CanvasItem("Mine") {}

  Handle<Pilot> owner;
  Handle<ActorWorld> world;
  Vec2 target;
  float _t = 0.0f;
  int _state = SLIDING;

  // Its point is the first wall on the line from where it lies (set `position` first) to `to`.
  void setup(Pilot& p, Vec2 to);

 protected:
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _blow();
};

}  // namespace zorvat
