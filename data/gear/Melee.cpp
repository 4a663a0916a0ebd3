/*
 * Holds the melee weapon table and finds rows in it by id, with get_weapon turning a failed find
 * into the first row so that its callers always get a weapon.
 */
#include "data/gear/Melee.hpp"

#include <numbers>

namespace zorvat {

// The power fist must stay first, since get_weapon falls back to row 0. Because arc is a
// half-angle, the fist's 1.05 covers about 2.1 rad in front, and the hammer's pi closes the full
// circle. Only the baton sets the zap values and only the saber sets jumps; elsewhere they keep
// the defaults of MeleeDef.
constinit const std::array<MeleeDef, 4> Melee::ALL = {{
    {.id = "fist", .name = "Power Fist", .damage = 120, .cooldown = 2.2, .reach = 135, .arc = 1.05, .lunge = 270,
     .stagger = 0.8, .style = "punch", .color = "#4FE3F0",
     .blurb = "Hydraulic gauntlet. One punch, one less machine.",
     .how = "Dash in and strike right after: a dash strike hits twice as hard and lunges farther."},
    {.id = "saber", .name = "Energy Saber", .damage = 80, .cooldown = 1.1, .reach = 155, .arc = 1.4, .lunge = 300,
     .stagger = 0.35, .style = "slash", .color = "#7DF9C9", .jumps = true,
     .blurb = "Plasma blade. Quick cuts, wide sweep.",
     .how = "It leaps at the nearest enemy on its own. Keep swinging: the cooldown is short."},
    {.id = "baton", .name = "Shock Baton", .damage = 65, .cooldown = 1.7, .reach = 130, .arc = 0.9, .lunge = 260,
     .stagger = 1.8, .style = "jab", .color = "#B48CFF", .zap_count = 2, .zap_range = 240, .zap_damage = 30,
     .blurb = "Charged prod. Every hit arcs to two more machines.",
     .how = "Long stagger: jab the big one and the sparks handle its friends."},
    {.id = "hammer", .name = "Thunder Hammer", .damage = 200, .cooldown = 3.2, .reach = 165,
     .arc = std::numbers::pi, .lunge = 230, .stagger = 1.1, .style = "slam", .color = "#FFB547",
     .blurb = "Seismic maul. Flattens everything around you.",
     .how = "Hits all around, so wade into the crowd first. Slow to recover: pick the moment."},
}};

// Listed separately from ALL, so the display order can change without moving the fallback row. A
// new weapon needs its id here too.
constinit const std::array<std::string_view, 4> Melee::ORDER = {"fist", "saber", "baton", "hammer"};

const MeleeDef* Melee::find(std::string_view id) {
  for (const MeleeDef& m : ALL) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

const MeleeDef& Melee::get_weapon(std::string_view id) {
  const MeleeDef* m = find(id);
  return m ? *m : ALL[0];
}

}  // namespace zorvat
