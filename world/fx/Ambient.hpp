#pragma once
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Camera2D;

// Dust and embers drifting over the view in screen space, lagging the camera by depth.
class Ambient : public CanvasItem {
 public:
  static constexpr int COUNT = 70;
  static constexpr float EMBER_ODDS = 0.35f;
  static constexpr float JUMP = 300.0f;
  static constexpr float MARGIN = 10.0f;
  static constexpr float SWAY = 6.0f;

  struct Mote {
    Vec2 pos;
    Vec2 vel;
    float depth = 1.0f;
    float radius = 1.0f;
    float phase = 0.0f;
    bool ember = false;
  };

  // Seeded at random unless a test gives a seed.
  explicit Ambient(std::uint64_t seed = 0);
  // Fills the view with COUNT motes; the camera (may be null) gives the parallax.
  void setup(Handle<Camera2D> camera, Vec2 view);
  // One frame: drift, sway, parallax against the camera's move since the last frame.
  void advance(double dt);
  const std::vector<Mote>& motes() const { return _motes; }

 protected:
  void process(double dt) override { advance(dt); }
  void draw(Canvas& canvas) override;

 private:
  void _birth(Mote& m, Vec2 at);

  Rng _rng;
  Handle<Camera2D> _camera;
  Vec2 _view{1280.0f, 720.0f};
  Vec2 _last_center;
  bool _has_center = false;
  std::vector<Mote> _motes;
};

}  // namespace zorvat
