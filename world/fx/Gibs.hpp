#pragma once
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

// Debris of a destroyed body: chunks that fly, fall and bounce, with sparks and smoke for a
// machine or acid drops for a bug.
class Gibs : public FxNode {
 public:
  static constexpr double LIFE = 1.6;
  static constexpr float GRAVITY = 900.0f;
  static constexpr float BOUNCE_MIN = 90.0f;
  static constexpr float BOUNCE = -0.35f;

  Gibs() : FxNode("Gibs", LIFE) {}
  void setup(Color color, bool machine, float size, Rng& rng);

  struct Chunk {
    Vec2 pos, vel;
    float height = 0.0f, up = 0.0f, angle = 0.0f, spin = 0.0f, half = 0.0f, shade = 1.0f;
  };
  struct Speck {
    Vec2 pos, vel;
    float life = 0.0f, radius = 0.0f;
  };
  struct Puff {
    Vec2 pos, vel;
    float radius = 0.0f, delay = 0.0f;
  };
  const std::vector<Chunk>& chunks() const { return _chunks; }
  int spark_count() const { return static_cast<int>(_sparks.size()); }
  int puff_count() const { return static_cast<int>(_puffs.size()); }
  int drop_count() const { return static_cast<int>(_drops.size()); }

 protected:
  void step(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  Color _color;
  bool _machine = true;
  std::vector<Chunk> _chunks;
  std::vector<Speck> _sparks;
  std::vector<Speck> _drops;
  std::vector<Puff> _puffs;
};

}  // namespace zorvat
