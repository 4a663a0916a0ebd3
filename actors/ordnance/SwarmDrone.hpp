#pragma once
#include <deque>

#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;
class EnemyBody;
class Pilot;

// A small attack drone: the swarm call-in's, for its time, or a Wingman chip's, following its
// pilot for the whole mission. It circles home or its target and shoots it when close.
class SwarmDrone : public CanvasItem {
 public:
  static constexpr float HUNT_RANGE = 750.0f;
  static constexpr float SPEED = 620.0f;
  static constexpr float ORBIT = 75.0f;
  static constexpr float HOME_ORBIT = 95.0f;
  static constexpr float SHOT_GAP = 0.3f;
  static constexpr float DAMAGE = 12.0f;
  static constexpr float SHOT_RANGE = 260.0f;
  static constexpr float SHOT_SPEED = 1000.0f;
  static constexpr float SHOT_LIFE = 0.4f;
  static constexpr float TURN = 3.0f;
  static constexpr float RETARGET = 1.0f;
  static constexpr float TAKEN_COST = 300.0f;
  static constexpr float WINGMAN_LEFT = 99.0f;
  static constexpr int TRAIL = 8;

  SwarmDrone() : CanvasItem("SwarmDrone") { z_index = 3; }

  Handle<Pilot> pilot;
  Handle<ActorWorld> world;
  Vec2 home;
  bool home_set = false;
  float left = 10.0f;
  bool follow = false;
  Handle<EnemyBody> target;
  float _angle = 0.0f;
  float _shot_cd = 0.0f;
  float _retarget = 0.0f;
  std::deque<Vec2> trail;

  // Binds the drone to its pilot and places it at home (the pilot, when home is unset).
  void setup(Pilot& p, float start_angle);
  // The nearest fitting enemy, one that another drone hunts counting TAKEN_COST farther.
  EnemyBody* pick_target() const;
  void step(float dt);

 protected:
  void enter_tree() override;
  void physics_process(double dt) override { step(static_cast<float>(dt)); }
  void process(double) override { queue_redraw(); }
  void draw(Canvas& canvas) override;

 private:
  void _shoot();
};

}  // namespace zorvat
