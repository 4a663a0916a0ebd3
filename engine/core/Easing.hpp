#pragma once

namespace zorvat {

// Easing curves for tweens. Every curve maps 0 to 0 and 1 to 1 exactly.
enum class Trans { LINEAR, SINE, QUAD, CUBIC, BACK, EXPO };
enum class Ease { IN, OUT, IN_OUT, OUT_IN };

double ease_value(Trans trans, Ease ease, double t);

}  // namespace zorvat
