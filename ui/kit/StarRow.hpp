#pragma once
#include <array>

#include "engine/math/Vec2.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

// The three mission stars. Newly won stars pop in one after another: each starts 0.4 s after
// the one before, grows from a fifth of its size over 0.35 s with an overshoot, and settles.
class StarRow : public Control {
 public:
  static constexpr double AT_REST = 10.0;      // animation time of a row that does not animate
  static constexpr double ANIMATE_FOR = 3.0;
  static constexpr double STAGGER_S = 0.4;
  static constexpr double GROW_S = 0.35;
  static constexpr float INNER_RATIO = 0.45f;

  StarRow();

  std::array<bool, 3> stars{};
  std::array<bool, 3> fresh{};
  float star_size = 22.0f;

  void set_stars(std::array<bool, 3> won, std::array<bool, 3> new_ones = {});
  double animation_time() const { return _anim; }

  // The ten corners of a five-pointed star with an inner radius of 0.45 x radius.
  static std::array<Vec2, 10> star_points(Vec2 centre, float radius);

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  double _anim = AT_REST;
};

}  // namespace zorvat
