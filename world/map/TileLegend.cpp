/*
 * Turns a map character into the place it stands for, and an enemy place into the list of enemies
 * to spawn there. The result of of() is what is_enemy() and enemies_at() take. The two kinds of
 * post may roll for a different occupant when they stand far enough from the drop, so their
 * outcome depends on the state of the caller's Rng and on the order of calls.
 */
#include "world/map/TileLegend.hpp"

#include <cmath>

#include "data/Threat.hpp"
#include "engine/math/Geometry.hpp"

namespace zorvat {

TileLegend::Place TileLegend::of(char ch) {
  switch (ch) {
    case 'P': return Place::DROP;
    case '1': case '2': case '3': return Place::RELAY;
    case 'N': return Place::NEST;
    case 'V': return Place::SURVIVOR;
    case 'c': return Place::CELL;
    case 'T': return Place::BOSS;
    case 'X': return Place::TITAN;
    case 'C': return Place::CACHE;
    case 'E': return Place::EVAC;
    case 'D': return Place::DRONES;
    case 'S': return Place::SENTRY;
    case 'k': return Place::SKITTERS;
    case 'p': return Place::RANGED_POST;
    case 'B': return Place::HEAVY_POST;
    case 'W': return Place::BEACON;
    default: return Place::NOTHING;
  }
}

bool TileLegend::is_enemy(Place p) {
  switch (p) {
    case Place::BOSS: case Place::TITAN: case Place::DRONES: case Place::SENTRY: case Place::SKITTERS:
    case Place::RANGED_POST: case Place::HEAVY_POST: case Place::BEACON:
      return true;
    default:
      return false;
  }
}

std::vector<TileLegend::Spawn> TileLegend::enemies_at(Place p, Vec2 at, Vec2 drop, int level, Rng& rng) {
  const auto lv = static_cast<std::size_t>(Threat::lv(level));
  const float from_drop = at.distance_to(drop);
  switch (p) {
    case Place::BOSS: return {{"boss", at}};
    case Place::TITAN: return {{"titan", at}};
    case Place::DRONES: return {{"drone", at + Vec2{-DRONE_SPREAD, 0}}, {"drone", at + Vec2{DRONE_SPREAD, 0}}};
    case Place::SENTRY: return {{"sentry", at}};
    case Place::BEACON: return {{"beacon", at}};
    case Place::SKITTERS: {
      std::vector<Spawn> out;
      // Steps of a third of a turn put the three at 0, 120 and 240 degrees on a circle of radius
      // 34 around the place.
      for (int i = 0; i < 3; ++i)
        out.push_back({"skitter", at + Vec2{1, 0}.rotated(static_cast<float>(i) * geo::TAU / 3.0f) * SKITTER_RING});
      return out;
    }
    case Place::RANGED_POST: {
      const float chance = static_cast<float>(Threat::RANGED_POST[lv]);
      // At 1100 or nearer, or with a zero chance, the test ends before any draw and two spitters
      // stand 46 apart. Otherwise the first draw decides on a lone enemy and the second picks its
      // kind at even odds.
      if (chance > 0.0f && from_drop > RANGED_POST_FAR && rng.randf() < chance)
        return {{rng.randf() < 0.5f ? "sniper" : "mortar", at}};
      return {{"spitter", at + Vec2{-SPITTER_SPREAD, 0}}, {"spitter", at + Vec2{SPITTER_SPREAD, 0}}};
    }
    case Place::HEAVY_POST: {
      const float chance = static_cast<float>(Threat::JUGG_POST[lv]);
      // The limit here is 900, so at 1000 from the drop a heavy post may roll while a ranged post
      // may not.
      if (chance > 0.0f && from_drop > HEAVY_POST_FAR && rng.randf() < chance) return {{"jugg", at}};
      return {{"brute", at}};
    }
    default: return {};
  }
}

}  // namespace zorvat
