#pragma once
#include "engine/math/Color.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

// The EMP shock ring: a disc and rings that race out to a radius and fade.
class Ring : public FxNode {
 public:
  static constexpr double LIFE = 0.6;
  static constexpr int SPOKES = 10;

  Ring() : FxNode("Ring", LIFE) {}
  void setup(float radius, Color color) {
    _radius = radius;
    _color = color;
  }
  // The radius at the current age: fast at first, easing into the full size.
  float current_radius() const;

 protected:
  void draw(Canvas& canvas) override;

 private:
  float _radius = 0.0f;
  Color _color;
};

}  // namespace zorvat
