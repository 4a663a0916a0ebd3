#pragma once
#include <vector>

#include "engine/render/CanvasItem.hpp"
#include "world/map/Blinker.hpp"
#include "world/map/NeonRun.hpp"

namespace zorvat {

// The map's moving lights: blinking antenna tips and flickering neon tubes, added onto the
// map drawing. Its clock runs on frame time, and it redraws only every REDRAW_EVERY seconds:
// the lights change far slower than the frame rate.
class MapFx : public CanvasItem {
 public:
  static constexpr double REDRAW_EVERY = 0.12;
  static constexpr double BLINK_PERIOD = 1.6;
  static constexpr double BLINK_ON = 0.25;
  static constexpr double NEON_PERIOD = 5.0;
  static constexpr double NEON_DIP = 0.12;
  static constexpr float NEON_DIM = 0.25f;

  MapFx();

  void setup(std::vector<Blinker> blinkers, std::vector<NeonRun> neon_runs);
  // Moves the clock on and queues a redraw once REDRAW_EVERY has passed since the last one.
  void advance(double dt);
  double clock() const { return _clock; }

  static bool blinker_lit(const Blinker& blinker, double clock);
  // 1, or NEON_DIM during run `index`'s short dip.
  static float neon_brightness(int index, double clock);

  const std::vector<Blinker>& blinkers() const { return _blinkers; }
  const std::vector<NeonRun>& neon_runs() const { return _neon_runs; }

 protected:
  void process(double dt) override { advance(dt); }
  void draw(Canvas& canvas) override;

 private:
  std::vector<Blinker> _blinkers;
  std::vector<NeonRun> _neon_runs;
  double _clock = 0.0;
  double _drawn_at = 0.0;
};

}  // namespace zorvat
