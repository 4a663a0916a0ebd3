#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;

// A health orb from a kill: drifts to a stop, homes on the nearest living pilot when that one
// is hurt and near, heals on touch, and goes after LIFE seconds.
class Orb : public CanvasItem {
 public:
  static constexpr float PULL = 150.0f;
  static constexpr double LIFE = 15.0;
  static constexpr float TOUCH = 28.0f;
  static constexpr float DRIFT = 120.0f;
  static constexpr float BRAKE = 300.0f;
  static constexpr float HOME_NEAR = 520.0f;
  static constexpr float HOME_FAR = 220.0f;
  static constexpr double BLINK_FROM = 3.0;

  Orb() : CanvasItem("Orb") { z_index = 1; }

  // Set by the creator before the orb enters the tree.
  Handle<ActorWorld> world;
  Vec2 velocity;
  double age = 0.0;

  // One fixed step of the rules.
  void step(float dt);

 protected:
  void enter_tree() override;
  void physics_process(double dt) override { step(static_cast<float>(dt)); }
  void process(double) override { queue_redraw(); }
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
