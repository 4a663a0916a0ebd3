#pragma once
#include <deque>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// The ground splats of a mission, under the actors. Old splats fade as newer ones pile up,
// and past MAX the oldest goes.
class Decals : public CanvasItem {
 public:
  static constexpr int MAX = 140;
  static constexpr float NEWEST_ALPHA = 0.4f;
  static constexpr float OLDEST_ALPHA = 0.12f;

  struct Blob {
    Vec2 at;
    float radius;
  };
  struct Splat {
    Vec2 at;
    Color color;
    float size;
    std::vector<Blob> blobs;  // relative to `at`; the droplets come last
  };

  Decals() : CanvasItem("Decals") {}
  void add_splat(Vec2 at, Color color, float size, Rng& rng);
  const std::deque<Splat>& splats() const { return _splats; }
  // The alpha splat i (oldest first) of n draws at.
  static float alpha_of(int i, int n);

 protected:
  void draw(Canvas& canvas) override;

 private:
  std::deque<Splat> _splats;
};

}  // namespace zorvat
