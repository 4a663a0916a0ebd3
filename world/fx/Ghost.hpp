#pragma once
#include <vector>

#include "engine/math/Color.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

class MechPart;

// An additive after-image of a dashing mech: copies of its sprites as they stood, fading.
class Ghost : public FxNode {
 public:
  static constexpr double LIFE = 0.22;
  static constexpr float START_ALPHA = 0.55f;

  Ghost() : FxNode("Ghost", LIFE) {}
  // Copies each sprite's picture, cells, frame, scale, position and filtering, never its paint.
  void setup(const std::vector<const MechPart*>& parts, Color tint);
  float alpha() const { return modulate.a; }

 protected:
  void step(double dt) override;
};

}  // namespace zorvat
