/*
 * Small helpers and colours for the enemy code: a timer that stops at exactly zero, and a
 * normalise that returns a fallback when the vector is too short.
 */
#pragma once
#include <algorithm>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

// What the enemy's body and attack files share.
namespace zorvat::enemy_shared {

inline float count_down(float v, float dt) { return std::max(0.0f, v - dt); }

inline Vec2 unit_or(Vec2 v, Vec2 fallback) { return v.length_squared() > 1e-12f ? v.normalized() : fallback; }

inline const Color PLASMA = Color::hex("#FF7A3D");
inline const Color HOT_DEBRIS = Color::hex("#FFB070");
inline constexpr Color DARK_SPLAT{0.12f, 0.1f, 0.08f};

}  // namespace zorvat::enemy_shared
