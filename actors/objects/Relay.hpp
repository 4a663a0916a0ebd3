#pragma once
#include "actors/objects/MissionTask.hpp"

namespace zorvat {

// An uplink relay: switched on by standing at it while it is the current one.
class Relay : public MissionTask {
 public:
  static constexpr float RADIUS = 150.0f;
  static constexpr float WORK_TIME = 50.0f;
  static constexpr float DISH_DONE = 0.6f;

  Relay() : MissionTask("Relay") { state = WAITING; }

  float dish = 0.0f;

  float work_radius() const override { return RADIUS; }
  std::string label() const override;

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
