#pragma once
#include <memory>

#include "engine/math/Color.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

class Texture;

// A named animation strip played once at a point, then gone.
class Anim : public FxNode {
 public:
  Anim() : FxNode("Anim", 0.0) {}
  // `frames` equal cells side by side at `rate` per second; the strip may be missing.
  void setup(std::shared_ptr<Texture> strip, int frames, double rate, Color tint, bool additive);
  int frame() const;

 protected:
  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _strip;
  int _frames = 1;
  double _rate = 1.0;
};

}  // namespace zorvat
