/*
 * Holds a timer step that stops at zero and a normalize with a fallback for near-zero vectors.
 */
#pragma once
#include <algorithm>

#include "engine/math/Vec2.hpp"

namespace zorvat::enemy_math {

inline float count_down(float v, float dt) { return std::max(0.0f, v - dt); }

inline Vec2 unit_or(Vec2 v, Vec2 fallback) { return v.length_squared() > 1e-12f ? v.normalized() : fallback; }

}  // namespace zorvat::enemy_math
