/*
 * Works out positions and fill levels for touch buttons from the screen size and the pilot's
 * counts and cooldowns.
 */
#include "ui/TouchPad.hpp"

#include <algorithm>

#include "actors/Pilot.hpp"

namespace zorvat {

namespace {
float fill(int held, int cap, float wait, float reload) {
  if (cap <= 0) return 0.0f;
  float part = 0.0f;
  // The item being reloaded counts in part: 2 of 4 held with 1 of 4 seconds left gives 2.75 / 4,
  // about 0.69.
  if (held < cap && reload > 0.0f) part = 1.0f - std::clamp(wait / reload, 0.0f, 1.0f);
  return (static_cast<float>(held) + part) / static_cast<float>(cap);
}
}  // namespace

Vec2 TouchPad::call_spot(Vec2 screen, int i) { return {screen.x - 232.0f + 88.0f * static_cast<float>(i), 226.0f}; }

float TouchPad::missile_fill(const Pilot& p) {
  return fill(p.missiles, p.max_missiles(), p.missile_cd, p.missile_cooldown());
}

float TouchPad::grenade_fill(const Pilot& p) {
  return fill(p.grenades, p.max_grenades(), p.gadget_cd, p.gadget_cooldown());
}

}  // namespace zorvat
