#pragma once
#include "actors/ActorWorld.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// An enemy mortar shell. The node sits on its target, where a warning circle shows; the shell
// lands after its flight time and hurts whoever stands in the circle then.
class Shell : public CanvasItem {
 public:
  static constexpr float RADIUS = 85.0f;
  static constexpr float DAMAGE = 20.0f;

  Shell() : CanvasItem("Shell") {}

  Handle<ActorWorld> world;
  Vec2 _from;
  Vec2 _to;
  float _dur = 1.4f;
  float _t = 0.0f;

  void setup(ActorWorld& w, Vec2 from, Vec2 to);
  bool landed() const { return _landed; }

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _land();
  bool _landed = false;
};

}  // namespace zorvat
