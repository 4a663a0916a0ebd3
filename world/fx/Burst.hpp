#pragma once
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

// A puff of square particles flying out from a point and slowing down.
class Burst : public FxNode {
 public:
  static constexpr double LIFE = 0.45;
  static constexpr float DRAG = 0.9f;

  Burst() : FxNode("Burst", LIFE) {}
  // Per particle, in this order: direction, speed, size.
  void setup(Rng& rng, Color color, int count, float spread, float size);
  int particle_count() const { return static_cast<int>(_bits.size()); }

 protected:
  void step(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  struct Bit {
    Vec2 pos;
    Vec2 vel;
    float side;
  };
  std::vector<Bit> _bits;
  Color _color;
};

}  // namespace zorvat
