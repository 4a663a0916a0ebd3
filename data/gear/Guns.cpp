/*
 * Holds the gun table and turns mastery XP into ranks. Lookups scan the table by id, with get_gun
 * putting the first row in place of find's nullptr. On the rank side, rank_progress first gets the
 * rank from rank_for_xp, then measures the XP against that rank's threshold and the next one in
 * RANK_XP.
 */
#include "data/gear/Guns.hpp"

namespace zorvat {

// The first row doubles as get_gun's fallback, so the pulse rifle must stay on top; display order
// belongs in ORDER. Fields a row leaves out keep the defaults of GunDef, so only the arc gun has
// chains and only the rocket has a blast.
constinit const std::array<GunDef, 6> Guns::ALL = {{
    {.id = "pulse", .name = "Pulse Rifle", .kind = "bolt", .damage = 9, .rate = 7, .speed = 950, .range = 600,
     .pellets = 1, .spread = 0.04, .knockback = 30, .size = 1.0, .color = "#3FD8E8",
     .blurb = "Standard-issue bolt rifle. Fast, accurate, never lets you down.",
     .how = "Hold the trigger and walk your fire onto the target. Long reach: drop them before they close."},
    {.id = "scatter", .name = "Scattergun", .kind = "bolt", .damage = 8, .rate = 1.5, .speed = 820, .range = 340,
     .pellets = 7, .spread = 0.55, .knockback = 260, .size = 1.15, .color = "#FFB547",
     .blurb = "Seven-pellet blast that shoves whatever it hits.",
     .how = "Get close and fire point-blank; at range the pellets scatter. Use the kick to knock rushers off you."},
    {.id = "rail", .name = "Rail Lance", .kind = "rail", .damage = 62, .rate = 0.95, .speed = 0, .range = 900,
     .pellets = 1, .spread = 0, .knockback = 120, .size = 1.0, .color = "#A88BFF", .ap = 1,
     .blurb = "Hypervelocity lance. One line, every target on it, wall to muzzle.",
     .how = "Slow to cycle, so make each shot count. Line them up in a corridor and punch through the lot."},
    {.id = "arc", .name = "Arc Caster", .kind = "arc", .damage = 15, .rate = 3, .speed = 0, .range = 430,
     .pellets = 1, .spread = 0, .knockback = 0, .size = 1.0, .color = "#7FF0FF", .chains = 3, .chain_range = 190,
     .blurb = "Lightning projector. The bolt jumps from one machine to the next.",
     .how = "Needs a target to bite. Fire into packs: every jump finds a fresh victim."},
    {.id = "rocket", .name = "Swarm Pod", .kind = "rocket", .damage = 14, .rate = 1.3, .speed = 560, .range = 720,
     .pellets = 3, .spread = 0.7, .knockback = 90, .size = 1.1, .color = "#FF8A5B", .ap = 1, .blast = 70,
     .blast_damage = 9,
     .blurb = "Three homing rockets a pull, each with a blast.",
     .how = "Rockets seek your target, so keep it marked. Mind the blast up close: it bites friendlies too."},
    {.id = "torch", .name = "Plasma Torch", .kind = "flame", .damage = 4, .rate = 10, .speed = 0, .range = 250,
     .pellets = 1, .spread = 0.6, .knockback = 25, .size = 1.0, .color = "#FF6B3D", .burn = 2,
     .blurb = "Short-range plasma cone. Sets machines burning.",
     .how = "Stay close and sweep the cone across them. Burning targets keep cooking after you move on."},
}};

constinit const std::array<std::string_view, 6> Guns::ORDER = {"pulse", "scatter", "rail", "arc", "rocket", "torch"};

const GunDef* Guns::find(std::string_view id) {
  for (const GunDef& g : ALL) {
    if (g.id == id) return &g;
  }
  return nullptr;
}

const GunDef& Guns::get_gun(std::string_view id) {
  const GunDef* g = find(id);
  return g ? *g : ALL[0];
}

int Guns::rank_for_xp(int xp) {
  // Walking down from the top makes the first threshold reached the highest one. Entry 0 is never
  // read, and since rank 1 begins at 0 XP, only negative XP falls out of the loop.
  for (int r = MAX_RANK; r >= 1; --r) {
    if (RANK_XP[r] <= xp) return r;
  }
  return 1;
}

Guns::RankProgress Guns::rank_progress(int xp) {
  // A hand-edited profile may hold negative XP; a bar below empty helps nobody.
  if (xp < 0) xp = 0;
  int r = rank_for_xp(xp);
  // Must come before the read of RANK_XP[r + 1]: at rank 10 that would be index 11, past the end
  // of the table.
  if (r >= MAX_RANK) return {0, 1.0};
  int lo = RANK_XP[r];
  int hi = RANK_XP[r + 1];
  // With 400 XP the rank is 3, lo is 300 and hi is 550, so 150 XP are still needed and the
  // fraction is 100 / 250 = 0.4. Without the casts, integer division would give 0. The thresholds
  // rise from rank 1 on, so the divisor is never zero.
  return {hi - xp, static_cast<double>(xp - lo) / static_cast<double>(hi - lo)};
}

}  // namespace zorvat
