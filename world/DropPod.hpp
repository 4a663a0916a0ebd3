#pragma once
#include <optional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;

// The landing marker a dropped enemy comes out of: a shrinking ring for TIME seconds, then the
// enemy, searching around `search_at` or, without one, alerted and hunting.
class DropPod : public CanvasItem {
 public:
  static constexpr float TIME = 1.1f;
  static constexpr float RING_FROM = 70.0f;
  static constexpr float RING_TO = 18.0f;

  DropPod() : CanvasItem("DropPod") {}

  std::string kind = "skitter";
  std::optional<Vec2> search_at;
  Handle<ActorWorld> world;
  float _t = 0.0f;

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
