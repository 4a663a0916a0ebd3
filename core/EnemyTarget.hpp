#pragma once
#include <string>

#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// Whatever an alerted enemy may chase, shoot at and bite: a pilot, a decoy, a freed survivor.
// Enemies rely on its map position, `radius`, `dead`, `velocity` and `hurt`.
class EnemyTarget : public CanvasItem {
 public:
  using CanvasItem::CanvasItem;

  // `by` names what did it, shown when the hurt downs a pilot.
  virtual void hurt(float amount, Vec2 from, const std::string& by) = 0;

  bool dead = false;
  float radius = 0.0f;
  Vec2 velocity;
};

}  // namespace zorvat
