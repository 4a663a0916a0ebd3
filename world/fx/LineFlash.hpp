#pragma once
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

// A bright line between two points, straight or jagged like a spark, that fades quickly.
class LineFlash : public FxNode {
 public:
  static constexpr double LIFE = 0.22;
  static constexpr float JAG_STEP = 36.0f;
  static constexpr float JAG = 12.0f;

  LineFlash() : FxNode("LineFlash", LIFE) {}
  // A jagged line draws one sideways push per inner point.
  void setup(Vec2 a, Vec2 b, Color color, float width, bool jagged, Rng& rng);
  const std::vector<Vec2>& points() const { return _points; }

 protected:
  void draw(Canvas& canvas) override;

 private:
  std::vector<Vec2> _points;
  Color _color;
  float _width = 4.0f;
};

}  // namespace zorvat
