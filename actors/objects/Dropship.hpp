#pragma once
#include <array>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;
class Pilot;

// The ship's scripted flight: it lowers the pilots onto the map at the start (the delivery)
// and lifts them out at the end (the extraction). It neither collides nor fights.
class Dropship : public CanvasItem {
 public:
  static constexpr float APPROACH_TIME = 1.9f;
  static constexpr float HOVER_TIME = 1.0f;
  static constexpr float LIFT_TIME = 1.7f;
  static constexpr float DEPART_TIME = 1.4f;
  static constexpr float ENTRY_DISTANCE = 1300.0f;
  static constexpr float HOVER_HEIGHT = 230.0f;
  static constexpr float S = 2.2f;
  static constexpr float SHIP_SCALE = 0.95f;
  static constexpr float LIFT_HEIGHT = HOVER_HEIGHT * 0.62f;
  static constexpr float CUE_AT = 0.82f * APPROACH_TIME;
  static constexpr float LIFT_FROM = APPROACH_TIME + HOVER_TIME;
  static constexpr float DEPART_FROM = LIFT_FROM + LIFT_TIME;
  static constexpr float TOTAL = DEPART_FROM + DEPART_TIME;
  static constexpr std::array<Vec2, 4> ENGINES = {Vec2{-11.1f, -171.4f}, Vec2{-234.3f, -5.0f},
                                                  Vec2{-120.3f, -109.2f}, Vec2{-156.0f, -82.6f}};
  static constexpr Vec2 NAV_RED{98.5f, -129.6f};
  static constexpr Vec2 NAV_GREEN{-172.5f, 72.2f};
  static constexpr Vec2 NAV_TAIL{-123.3f, -127.3f};
  static constexpr Color BEAM{0.25f, 0.88f, 0.91f};

  Dropship() : CanvasItem("Dropship") {}

  static Vec2 heading();
  static float total_time() { return TOTAL; }
  // The pilots' motion curve.
  static float ease(float x);

  bool visual_only = false;
  bool deliver = false;
  bool _delivered = false;
  Handle<ActorWorld> world;
  Handle<Pilot> anchor;
  Vec2 anchor_at;
  std::vector<Handle<Pilot>> others;
  std::vector<Vec2> other_at;
  float elapsed = 0.0f;
  int cue = 0;
  bool done = false;
  // Emitted at the end of an extraction that is neither a delivery nor a client's copy.
  Signal<> finished;
  // Emitted when the flight ends early because its anchor went down or away.
  Signal<> aborted;

  void setup_deliver(ActorWorld& w, Pilot& pilot);
  void setup(ActorWorld& w, Pilot& pilot);
  void skip();
  // Lift progress 0 to 1.
  float lift() const;
  Vec2 ship_point() const;

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _land();
  void _end();
  void _place(Pilot& p, Vec2 at, float rise, float scale_to, float alpha);
};

}  // namespace zorvat
