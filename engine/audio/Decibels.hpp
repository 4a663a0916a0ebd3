#pragma once

namespace zorvat {

// Conversions between decibels and the mixer's scales.
class Decibels {
 public:
  // At or below this a level is silence.
  static constexpr float SILENT_DB = -80.0f;

  // SDL_mixer's 0..128 volume: 128 * 10^(dB/20), rounded; 0 dB is 128, louder clamps there.
  static int to_mixer_volume(float db);
  // A linear gain: 10^(dB/20), 0 for silence.
  static float to_linear(float db);
  // Back from a linear gain; SILENT_DB for 0 and below.
  static float from_linear(float gain);
};

}  // namespace zorvat
