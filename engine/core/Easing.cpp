/*
 * Eases a progress value: ease_value() clamps t and answers both ends itself, so rounding can't
 * shift them, then builds each Ease by mirroring and halving the one curve from ease_in().
 */
#include "engine/core/Easing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvat {

namespace {
double ease_in(Trans trans, double t) {
  switch (trans) {
    case Trans::LINEAR: return t;
    case Trans::SINE: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
    case Trans::QUAD: return t * t;
    case Trans::CUBIC: return t * t * t;
    case Trans::BACK: {
      constexpr double s = 1.70158;
      // Dips below zero before it rises: t = 0.5 gives about -0.088.
      return t * t * ((s + 1.0) * t - s);
    }
    case Trans::EXPO: return (std::pow(2.0, 10.0 * t) - 1.0) / 1023.0;  // exact at both ends
  }
  return t;
}
}  // namespace

double ease_value(Trans trans, Ease ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  switch (ease) {
    case Ease::IN: return ease_in(trans, t);
    case Ease::OUT: return 1.0 - ease_in(trans, 1.0 - t);
    // QUAD at t = 0.25 gives 0.25 * 0.5 = 0.125, and at 0.75 the mirrored 0.875.
    case Ease::IN_OUT:
      return t < 0.5 ? ease_in(trans, t * 2.0) * 0.5 : 1.0 - ease_in(trans, (1.0 - t) * 2.0) * 0.5;
    case Ease::OUT_IN:
      return t < 0.5 ? (1.0 - ease_in(trans, 1.0 - t * 2.0)) * 0.5
                     : 0.5 + ease_in(trans, t * 2.0 - 1.0) * 0.5;
  }
  return t;
}

}  // namespace zorvat
