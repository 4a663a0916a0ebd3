#pragma once
#include "actors/objects/MissionTask.hpp"

namespace zorvat {

class Pilot;

// A power cell: cut it free, pick it up and carry it to the drop zone. A downed carrier drops it.
class Cell : public MissionTask {
 public:
  static constexpr float RADIUS = 110.0f;
  static constexpr float CUT_TIME = 12.0f;
  static constexpr float PICK_REACH = 60.0f;
  static constexpr float CARRY_LIFT = 44.0f;
  static constexpr int CARRIED_Z = 4;
  // The extraction zone's reach, where a carried cell is delivered.
  static constexpr float RADIUS_EVAC = 150.0f;

  Cell() : MissionTask("Cell") {}

  bool cut_free = false;
  Handle<Pilot> carrier;
  float clock = 0.0f;

  float work_radius() const override { return RADIUS; }
  std::string label() const override;
  // A carried cell counts as worked.
  bool pilot_near() const override;

 protected:
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _drop();
};

}  // namespace zorvat
