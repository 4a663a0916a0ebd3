#pragma once
#include "actors/objects/MissionTask.hpp"

namespace zorvat {

// A hive: plant a charge by standing at it, then get clear before it blows. Once stirred it
// hatches skitters while the alarm is up and a pilot is near.
class Nest : public MissionTask {
 public:
  static constexpr float RADIUS = 100.0f;
  static constexpr float PLANT_TIME = 15.0f;
  static constexpr float FUSE = 5.0f;
  static constexpr float BLAST = 210.0f;
  static constexpr float BLAST_DAMAGE = 100.0f;
  static constexpr float ENEMY_DAMAGE = 400.0f;
  static constexpr float BLAST_PUSH = 300.0f;
  static constexpr float HATCH_EVERY = 18.0f;
  static constexpr float HATCH_FIRST = 6.0f;
  static constexpr float HATCH_REACH = 700.0f;
  static constexpr float HATCH_RING = 60.0f;

  Nest() : MissionTask("Nest") {}

  bool armed = false;
  float fuse = 0.0f;
  float hatch_t = HATCH_FIRST;
  float clock = 0.0f;
  float since_armed = 0.0f;

  float work_radius() const override { return RADIUS; }
  std::string label() const override;

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _blow();
  void _hatch(float dt);
};

}  // namespace zorvat
