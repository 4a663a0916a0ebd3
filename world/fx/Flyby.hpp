#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Sprite;

// The pilots' dropship passing over a call-in's target, timed so that what it drops or fires
// lands when the call-in takes effect. It has no effect on play.
class Flyby : public CanvasItem {
 public:
  static constexpr Vec2 HEADING{0.82f, 0.57f};
  static constexpr float FLY_SCALE = 0.675f;
  static constexpr double PASS = 0.9;
  static constexpr float SPAN = 1500.0f;
  static constexpr float HEIGHT = 170.0f;
  static constexpr double POD_FALL = 0.35;
  static constexpr double BOMB_FALL = 0.55;
  static constexpr double STRAFE_LEAD = 0.15;
  static constexpr double MIN_CROSS = 0.25;
  static constexpr double DONE = PASS + BOMB_FALL + 0.2;
  // The dropship picture's engines, big pair first, in picture pixels from its centre.
  static constexpr std::array<Vec2, 4> ENGINES = {Vec2{-150.0f, -60.0f}, Vec2{-150.0f, 60.0f}, Vec2{-120.0f, -130.0f},
                                                  Vec2{-120.0f, 130.0f}};

  Flyby() : CanvasItem("Flyby") { z_index = 30; }
  void setup(std::string kind, Vec2 target, double delay, Vec2 fire_dir, Color color);
  // One frame; false once it has freed itself.
  bool advance(double dt);

  static bool drops_pod(std::string_view kind);
  static bool drops_bomb(std::string_view kind);
  double crossing() const { return _cross; }
  double wait() const { return _wait; }
  double clock() const { return _clock; }
  Vec2 direction() const { return _dir; }
  bool engine_heard() const { return _heard; }

 protected:
  void process(double dt) override { advance(dt); }
  void draw(Canvas& canvas) override;

 private:
  std::string _kind;
  Vec2 _target;
  Vec2 _line{1.0f, 0.0f};
  Color _color;
  Vec2 _dir = HEADING;
  double _cross = 0.0;
  double _wait = 0.0;
  double _clock = 0.0;
  bool _heard = false;
  Handle<Sprite> _ship;
};

}  // namespace zorvat
