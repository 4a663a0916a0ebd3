#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;
class Pilot;

// A supply cache: the first living pilot to touch it opens it and is offered run upgrades.
// A supply crate from a kill is the same thing.
class Cache : public CanvasItem {
 public:
  static constexpr float RADIUS = 56.0f;
  static constexpr int PACKRAT_CREDITS = 40;
  static constexpr int EMPTY_CREDITS = 50;

  Cache() : CanvasItem("Cache") { z_index = -1; }

  bool opened = false;
  // The parent's parent when unset on entering the tree.
  Handle<ActorWorld> world;
  float clock = 0.0f;

  void step(float dt);

 protected:
  void enter_tree() override;
  void physics_process(double dt) override { step(static_cast<float>(dt)); }
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _open(Pilot& p);
};

}  // namespace zorvat
