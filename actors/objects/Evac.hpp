#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;

// The extraction zone: the drop zone of salvage and rescue, then the shuttle pad every living
// pilot must hold for HOLD seconds to call the ship.
class Evac : public CanvasItem {
 public:
  static constexpr float RADIUS = 150.0f;
  static constexpr float HOLD = 2.0f;

  Evac() : CanvasItem("Evac") {}

  Handle<ActorWorld> world;
  bool open = false;
  bool drop_zone = false;
  float hold = 0.0f;
  bool ship_called = false;
  float anim_t = 0.0f;

  // At least one living pilot within RADIUS and none outside; downed pilots do not count.
  bool inside() const;
  // The ship's flight ended early: the zone may be held again for a new one.
  void rearm();

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
