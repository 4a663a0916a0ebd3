/*
 * Keeps the call-in catalogue in constant tables and answers lookups by scanning them for an id.
 * find reports an unknown id as nullptr, and get_call builds on it to return a row in every case,
 * so its callers need no null check. slots_for stands apart from the rows: it turns a threat level
 * into a slot count that stays within the length of DEFAULT.
 */
#include "data/gear/CallIns.hpp"

namespace zorvat {

// Row 0 is what get_call falls back to, so the orbital strike has to stay first. Several texts
// repeat numbers from their row, such as "Three seconds" for delay 3.0 or "twenty-five seconds"
// for time 25; change both together.
constinit const std::array<CallInDef, 8> CallIns::ALL = {{
    {.id = "orbital", .name = "Orbital Strike", .word = "ORBITAL", .recharge = 90, .delay = 3.0, .radius = 210,
     .damage = 450, .color = "#FF5A4E",
     .blurb = "Main-gun shot from orbit. Erases a city block.",
     .how = "Three seconds to impact: paint a spot they can't leave in time. Get clear, it hits you too."},
    {.id = "drone", .name = "Drone Strike", .word = "DRONE", .recharge = 45, .delay = 1.6, .radius = 115,
     .damage = 95, .color = "#FFB547",
     .blurb = "Attack drone pass. A quick volley of missiles on the mark.",
     .how = "Short recharge, so call it often. Safe near friendlies."},
    {.id = "swarm", .name = "Drone Swarm", .word = "SWARM", .recharge = 60, .delay = 1.2, .time = 10,
     .color = "#FF6BD6",
     .blurb = "Six hunter drones that pick their own targets.",
     .how = "Drop them into a fight and keep moving. They hunt for ten seconds."},
    {.id = "napalm", .name = "Fire Run", .word = "FIRE", .recharge = 60, .delay = 2.0, .time = 7,
     .length = 520, .width = 90, .color = "#FF8A3D",
     .blurb = "Bomber run that lays a long strip of fire.",
     .how = "Aim along a street they must cross. The strip burns for seven seconds, friend or foe."},
    {.id = "decoy", .name = "Decoy", .word = "DECOY", .recharge = 40, .delay = 0.8, .radius = 160, .damage = 120,
     .time = 10, .pull = 850, .color = "#4FE3F0",
     .blurb = "Holo-beacon. Machines chase it instead of you.",
     .how = "Drop it to break a chase or pull guards off an objective. It blows when it's done."},
    {.id = "turret", .name = "Sentry Turret", .word = "TURRET", .recharge = 75, .delay = 2.0, .damage = 10,
     .time = 25, .range = 520, .rate = 0.18, .color = "#7DF9C9",
     .blurb = "Automated gun post. Guards a spot for twenty-five seconds.",
     .how = "Plant it where you need to hold: on the objective or at the evac zone."},
    {.id = "shield", .name = "Shield Generator", .word = "SHIELD", .recharge = 70, .delay = 1.0, .radius = 210,
     .time = 14, .heal = 4, .color = "#8FB8FF",
     .blurb = "Field dome. Stops enemy fire, mends whoever stands inside.",
     .how = "Drop it on yourself when the fire gets heavy. Fight from inside the dome."},
    {.id = "emp", .name = "EMP Strike", .word = "EMP", .recharge = 75, .delay = 1.5, .radius = 460, .stun = 6,
     .color = "#7FA8FF",
     .blurb = "Orbital pulse. Shuts down every robot in a wide circle.",
     .how = "Six seconds of dead machines. Call it, then go to work."},
}};

// The ids are repeated by hand, so a new row in ALL needs its id here too. A list shorter than the
// array size would still compile and end in empty ids.
constinit const std::array<std::string_view, 8> CallIns::ORDER = {"orbital", "drone",  "swarm",  "napalm",
                                                                  "decoy",   "turret", "shield", "emp"};

// CallInSlots indexes this by slot number, so it needs at least as many entries as slots_for can
// return, which is three.
constinit const std::array<std::string_view, 3> CallIns::DEFAULT = {"orbital", "turret", "decoy"};

const CallInDef* CallIns::find(std::string_view id) {
  for (const CallInDef& c : ALL) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

const CallInDef& CallIns::get_call(std::string_view id) {
  const CallInDef* c = find(id);
  return c ? *c : ALL[0];
}

// The highest threshold is tested first: threat 8 gives 3, threat 5 fails the first test and gives
// 2, and threat 3, zero or a negative level gives 1.
int CallIns::slots_for(int threat) {
  if (threat >= 7) return 3;
  if (threat >= 4) return 2;
  return 1;
}

}  // namespace zorvat
