/*
 * Converts levels between decibels and linear gain, with SILENT_DB as the floor that stands for a
 * gain of 0.
 */
#include "engine/audio/Decibels.hpp"

#include <algorithm>
#include <cmath>

namespace zorvat {

float Decibels::to_linear(float db) {
  if (std::isnan(db) || db <= SILENT_DB) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

int Decibels::to_mixer_volume(float db) {
  float v = 128.0f * to_linear(db);
  return std::clamp(static_cast<int>(std::lround(v)), 0, 128);
}

float Decibels::from_linear(float gain) {
  // Written as a negation so that NaN also ends up as silence.
  if (!(gain > 0.0f)) return SILENT_DB;
  return std::max(SILENT_DB, 20.0f * std::log10(gain));
}

}  // namespace zorvat
