/*
 * Blinks antenna lights and dims neon lines over the map. advance runs one clock and limits how
 * often it asks for a redraw, while draw works out each light's state from that clock, so the
 * lights store no state of their own.
 */
#include "world/map/MapFx.hpp"

#include <cmath>

namespace zorvat {

MapFx::MapFx() : CanvasItem("MapFx") {
  blend = BlendMode::ADD;
  drawn_live = true;  // it blinks: kept out of the map view's cached squares
  z_index = 2;  // over the lamp glows, still below the decals
  // City lights do not stop for the pause menu.
  set_process_mode(ProcessMode::ALWAYS);
}

void MapFx::setup(std::vector<Blinker> blinkers, std::vector<NeonRun> neon_runs) {
  _blinkers = std::move(blinkers);
  _neon_runs = std::move(neon_runs);
  queue_redraw();
}

void MapFx::advance(double dt) {
  _clock += dt;
  if (_clock - _drawn_at >= REDRAW_EVERY) {
    _drawn_at = _clock;
    queue_redraw();
  }
}

bool MapFx::blinker_lit(const Blinker& blinker, double clock) {
  double t = std::fmod(clock + blinker.phase, BLINK_PERIOD);
  // fmod keeps the sign of its first argument; without this, a negative phase could give a
  // negative t that passes the test below at the wrong time.
  if (t < 0.0) t += BLINK_PERIOD;
  return t < BLINK_ON;
}

float MapFx::neon_brightness(int index, double clock) {
  // Each run is shifted by 1.3 from the one before, so neighbours dip at different times; the 0.7
  // stretches the cycle to NEON_PERIOD / 0.7 on the clock.
  double t = std::fmod(clock * 0.7 + 1.3 * index, NEON_PERIOD);
  if (t < 0.0) t += NEON_PERIOD;
  return t < NEON_DIP ? NEON_DIM : 1.0f;
}

void MapFx::draw(Canvas& canvas) {
  for (const Blinker& b : _blinkers) {
    if (!blinker_lit(b, _clock)) continue;
    canvas.draw_circle(b.point, 3.5f, b.color);
    canvas.draw_circle(b.point, 12.0f, b.color.with_alpha(0.3f));
  }
  for (int i = 0; i < static_cast<int>(_neon_runs.size()); ++i) {
    const NeonRun& run = _neon_runs[static_cast<std::size_t>(i)];
    float bright = neon_brightness(i, _clock);
    canvas.draw_line(run.from, run.to, run.color.with_alpha(0.9f * bright), 3.0f);
    Vec2 down{0.0f, 4.0f};
    canvas.draw_line(run.from + down, run.to + down, run.color.with_alpha(0.25f * bright), 10.0f);
  }
}

}  // namespace zorvat
