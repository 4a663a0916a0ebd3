#pragma once
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// A short-lived effect: counts its age in frames (so it stands still while paused), redraws
// every frame and frees itself once the age reaches its life.
class FxNode : public CanvasItem {
 public:
  explicit FxNode(std::string name, double life) : CanvasItem(std::move(name)), life(life) {}

  double life;
  double age() const { return _age; }
  // Moves the effect on by one frame; false once it has freed itself.
  bool advance(double dt);

 protected:
  void process(double dt) override { advance(dt); }
  virtual void step(double dt) { (void)dt; }

 private:
  double _age = 0.0;
};

}  // namespace zorvat
