/*
 * Defines the grenade, special ability and missile tables and the lookups over them. Every find
 * function goes through one shared template that scans by id, and each get function wraps its find
 * to replace nullptr with the first row of its table. Ids are unique only within a table, so a
 * caller has to know the category before it looks one up. fix_id uses that category to map retired
 * ids forward, and does so without consulting the tables.
 */
#include "data/gear/Kit.hpp"

namespace zorvat {

namespace {
// Works for any row type with an id member. The array is taken by reference because the returned
// pointer aims into it; the tables passed here are static, so such a pointer stays valid while the
// program runs.
template <typename Row, std::size_t N>
const Row* find_in(const std::array<Row, N>& rows, std::string_view id) {
  for (const Row& r : rows) {
    if (r.id == id) return &r;
  }
  return nullptr;
}
}  // namespace

// The first row is get_gadget's fallback, so frag must stay first. The emp row is the one that
// sets stun, and its damage of 0 is deliberate: its text promises no blast.
constinit const std::array<GadgetDef, 6> Kit::GADGETS = {{
    {.id = "frag", .name = "Frag Grenade", .cooldown = 7, .radius = 135, .damage = 95, .color = "#FFB547",
     .button = "FRAG", .blurb = "Standard fragmentation charge. Big bang, wide ring.",
     .how = "Lob it into a cluster and step back. Keep clear of the ring yourself."},
    {.id = "grav", .name = "Gravity Grenade", .cooldown = 9, .radius = 170, .damage = 70, .color = "#B48CFF",
     .button = "GRAVITY", .blurb = "Singularity charge. Drags machines together, then crushes them.",
     .how = "Throw it ahead of a pack. Follow up on the knot it leaves behind."},
    {.id = "fire", .name = "Fire Grenade", .cooldown = 9, .radius = 120, .damage = 10, .color = "#FF8A3D",
     .button = "FIRE", .blurb = "Incendiary canister. Leaves a burning pool.",
     .how = "Block a chokepoint with it. Machines that walk the flames keep burning."},
    {.id = "shock", .name = "Shock Grenade", .cooldown = 9, .radius = 145, .damage = 30, .color = "#4FE3F0",
     .button = "SHOCK", .blurb = "Arc charge. Jolts and stuns everything in the ring.",
     .how = "Drones, sentries and beacons take four times the hit. Throw, then finish the stunned."},
    {.id = "cryo", .name = "Cryo Grenade", .cooldown = 8, .radius = 160, .damage = 20, .color = "#9FE8FF",
     .button = "CRYO", .blurb = "Flash-freeze charge. Slows the whole ring to a crawl.",
     .how = "Use it to break a rush or cover a retreat. Slow targets are easy targets."},
    {.id = "emp", .name = "EMP Grenade", .cooldown = 9, .radius = 175, .damage = 0, .stun = 4, .color = "#7FA8FF",
     .button = "EMP", .blurb = "Pulse charge. No blast, but every robot in the ring shuts down.",
     .how = "Stun the heavies, then close in. Safe to throw at your feet."},
}};

// Overclock stays first as the fallback of get_zorvation. The id "emp" also names a grenade, which
// does no harm because each category searches its own table.
constinit const std::array<ZorvationDef, 4> Kit::ZORVATIONS = {{
    {.id = "overclock", .name = "Overclock", .time = 8, .color = "#FF6BD6", .button = "OVERCLOCK",
     .blurb = "Reactor override. Triple fire rate, faster legs.",
     .how = "Save it for a boss or a wave. Eight seconds: spend them shooting."},
    {.id = "repair", .name = "Field Repair", .time = 5, .color = "#FF6BD6", .button = "REPAIR",
     .blurb = "Emergency nanite flush. Full shield, hull mending.",
     .how = "Pop it when the hull runs low. Break line of sight first and let it work."},
    {.id = "cloak", .name = "Cloak", .time = 6, .color = "#FF6BD6", .button = "CLOAK",
     .blurb = "Optical camouflage. They lose you.",
     .how = "Auto-aim goes dark, so aim by hand. Slip behind them: melee takes down even alerted machines."},
    {.id = "emp", .name = "EMP Pulse", .time = 0.6, .color = "#FF6BD6", .button = "EMP",
     .blurb = "Point-blank pulse. Fries drones, wipes incoming fire.",
     .how = "Trigger it when you're swarmed or under a hail of bolts. Walls won't stop it."},
}};

// Hunter stays first as the fallback of get_missile. Here spread is a word, unlike the angle of
// the same name in GunDef. The blurbs spell out the salvo sizes four, eight and one, so a change
// to salvo needs a change of text.
constinit const std::array<MissileDef, 3> Kit::MISSILES = {{
    {.id = "hunter", .name = "Hunter Pod", .salvo = 4, .damage = 40, .ap = 2, .blast = 50, .blast_damage = 12,
     .charges = 2, .cooldown = 10, .spread = "focus", .color = "#FF6A3D",
     .blurb = "Four smart missiles that finish one target before moving on.",
     .how = "Fire at a group: the pod picks the toughest and wastes nothing on the dead."},
    {.id = "swarm", .name = "Swarm Rack", .salvo = 8, .damage = 22, .ap = 1, .blast = 45, .blast_damage = 8,
     .charges = 2, .cooldown = 12, .spread = "many", .color = "#FF9A3D",
     .blurb = "Eight light missiles, each to its own target.",
     .how = "Clears crowds. Launch into a big pack and let the rack share it out."},
    {.id = "buster", .name = "Bunker Buster", .salvo = 1, .damage = 260, .ap = 9, .blast = 120, .blast_damage = 60,
     .charges = 1, .cooldown = 15, .spread = "biggest", .color = "#FF4A4A",
     .blurb = "One heavy warhead. Armour means nothing to it.",
     .how = "Saved for the biggest machine on the field. Keep out of the blast."},
}};

// Each target must be a current id, because fix_id makes a single replacement and does not look up
// the result again. The category is part of the match: "swarm" is retired as a zorvation but is
// still a live missile id.
constinit const std::array<Kit::LegacyId, 3> Kit::LEGACY = {{
    {"gadget", "dome", "frag"},
    {"gadget", "mine", "grav"},
    {"zorvation", "swarm", "overclock"},
}};

// Has to name every category that occurs in LEGACY; a new category there needs an entry here as
// well.
constinit const std::array<std::string_view, 2> Kit::LEGACY_CATEGORIES = {"gadget", "zorvation"};

// Indexed directly by rank, so the empty entry 0 keeps rank 1 at index 1. The length is
// Guns::MAX_RANK + 1, and the two have to change together.
constinit const std::array<std::string_view, 11> Kit::RANK_REWARDS = {
    "",
    "Base gun",
    "Upgrade: Ricochet",
    "Upgrade: Pierce",
    "Upgrade: Lucky Find",
    "Upgrade: Shock Rounds",
    "Upgrade: Vampire",
    "Upgrade: Chain Blast",
    "Upgrade: Pack Rat",
    "Upgrade: Silencer",
    "Gold finish",
};

const GadgetDef* Kit::find_gadget(std::string_view id) { return find_in(GADGETS, id); }
const ZorvationDef* Kit::find_zorvation(std::string_view id) { return find_in(ZORVATIONS, id); }
const MissileDef* Kit::find_missile(std::string_view id) { return find_in(MISSILES, id); }

const GadgetDef& Kit::get_gadget(std::string_view id) {
  const GadgetDef* r = find_gadget(id);
  return r ? *r : GADGETS[0];
}
const ZorvationDef& Kit::get_zorvation(std::string_view id) {
  const ZorvationDef* r = find_zorvation(id);
  return r ? *r : ZORVATIONS[0];
}
const MissileDef& Kit::get_missile(std::string_view id) {
  const MissileDef* r = find_missile(id);
  return r ? *r : MISSILES[0];
}

// Both category and id must match: ("zorvation", "swarm") becomes "overclock", while ("missile",
// "swarm") comes back as it was. An id unknown to every table is also returned unchanged, so the
// result still needs a lookup. It is an owned copy that does not depend on the caller's text.
std::string Kit::fix_id(std::string_view cat, std::string_view id) {
  for (const LegacyId& l : LEGACY) {
    if (l.cat == cat && l.from == id) return std::string(l.to);
  }
  return std::string(id);
}

std::string_view Kit::rank_reward(int rank) {
  // The range test runs before the cast to an unsigned index, where a negative rank would turn
  // into a huge number. Rank 2 gives "Upgrade: Ricochet", rank 10 "Gold finish", and rank 11 an
  // empty view.
  if (rank < 1 || rank >= static_cast<int>(RANK_REWARDS.size())) return {};
  return RANK_REWARDS[static_cast<std::size_t>(rank)];
}

}  // namespace zorvat
