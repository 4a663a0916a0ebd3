// The second objective, the map secret and the head-start chips: placed at the build, the
// guards watched in the fixed step.
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Secret.hpp"
#include "actors/objects/SideMark.hpp"
#include "actors/ordnance/SwarmDrone.hpp"
#include "data/gear/Kit.hpp"
#include "data/maps/MapValidator.hpp"
#include "engine/math/Geometry.hpp"
#include "world/World.hpp"

namespace zorvat {

std::vector<Vec2> World::side_spots(float drop_px, float gap_px, const std::vector<Vec2>& avoid, bool room) const {
  // The map's own tasks, caches and zone are read from its rows; the extra co-op caches are not
  // in them.
  std::vector<Vec2> keep_off = avoid;
  keep_off.insert(keep_off.end(), cache_spots.begin(), cache_spots.end());
  // The result may be empty, and _place_side copes with that for both the objective and the
  // secret.
  return MapValidator::side_spots(rows, drop_px, gap_px, keep_off, room);
}

void World::_place_side() {
  // Cleared before the training check, so a map without a side objective leaves side_kind empty,
  // which is what makes _check_side do nothing.
  side_kind.clear();
  side_guards.clear();
  side_need = 0;
  if (map_id == "training") return;
  std::vector<Enemy*> towers;
  for (const auto& c : actor_layer().children())
    if (auto* e = dynamic_cast<Enemy*>(c.get()); e && e->kind == "beacon" && !e->dead) towers.push_back(e);
  // A blackout uses beacons already on the map, so it needs two live ones but no free spot. The
  // other two kinds need a spot.
  const bool blackout_fits = towers.size() >= 2;

  std::vector<std::string_view> kinds = {"stronghold", "bounty"};
  if (blackout_fits) kinds.push_back("blackout");
  const std::vector<Vec2> spots = side_spots(SIDE_DROP, SIDE_GAP, {}, true);
  if (spots.empty()) {
    kinds.clear();
    if (blackout_fits) kinds.push_back("blackout");
  }
  std::optional<Vec2> point;
  if (!kinds.empty()) {
    // Choices here come from extra_rng in a fixed order: kind, then spot, then the secret's place.
    // Adding or moving a draw changes what the same seed gives.
    side_kind = std::string(kinds[extra_rng.randi() % static_cast<std::uint32_t>(kinds.size())]);
    // The guards' own draws must not shift the rest of the mission.
    const std::uint64_t saved = rng.get_state();
    if (side_kind == "blackout") {
      for (Enemy* t : towers) side_guards.emplace_back(t);
    } else {
      point = spots[extra_rng.randi() % static_cast<std::uint32_t>(spots.size())];
      if (side_kind == "stronghold") {
        std::vector<std::string_view> crew = {"skitter", "skitter", "skitter", "spitter", "spitter"};
        if (threat >= CREW_BRUTE_FROM) crew.push_back("brute");
        const float n = static_cast<float>(crew.size());
        for (std::size_t i = 0; i < crew.size(); ++i) {
          // Spreads the crew evenly on a ring: five guards stand 72 degrees apart, six stand 60.
          // _open_spot may then shift a guard from its exact place.
          const Vec2 at = *point + Vec2::from_angle(geo::TAU * static_cast<float>(i) / n) * CREW_RING;
          if (Enemy* e = spawn_enemy(crew[i], _open_spot(at), false)) side_guards.emplace_back(e);
        }
      } else if (Enemy* e = spawn_enemy("brute", *point, false)) {
        // Raise max_hp first and then refill, or the bounty would start with an ordinary brute's
        // health.
        e->max_hp *= BOUNTY_HP;
        e->hp = e->max_hp;
        e->scale = Vec2{BOUNTY_LOOK, BOUNTY_LOOK};
        side_guards.emplace_back(e);
      }
    }
    rng.set_state(saved);
    // Counts the guards that did spawn, since a failed spawn adds no handle.
    side_need = static_cast<int>(side_guards.size());
    stats.set("side_kind", side_kind);
    stats.set("side_left", side_need);
    stats.set("side", false);
    // A blackout has no single point, so it gets neither side_at nor a mark.
    if (point) {
      stats.set("side_at", Json::array({point->x, point->y}));
      auto mark = std::make_unique<SideMark>();
      mark->position = *point;
      mark->label = side_kind == "stronghold" ? "STRONGHOLD" : "BOUNTY";
      mark->size = side_kind == "stronghold" ? STRONGHOLD_MARK : BOUNTY_MARK;
      side_mark = actor_layer().add_child(std::move(mark));
    }
  }

  std::vector<Vec2> keep_off;
  // Keeps the secret away from the side objective.
  if (point) keep_off.push_back(*point);
  const std::vector<Vec2> hides = side_spots(SECRET_DROP, SECRET_GAP, keep_off, false);
  if (hides.empty()) return;
  auto s = std::make_unique<Secret>();
  s->position = hides[extra_rng.randi() % static_cast<std::uint32_t>(hides.size())];
  s->world = this;
  secret = actor_layer().add_child(std::move(s));
  stats.set("secret", false);
}

void World::_start_chips() {
  for (Pilot* p : pilots()) {
    const int head = static_cast<int>(p->kv("headstart"));
    const int rank = game ? game->gun_rank(p->gun_id) : 1;
    for (int i = 0; i < head; ++i) {
      // Each roll is given the pilot's present chips, so the second sees what the first added. An
      // empty offer adds nothing.
      const ChipOffer one = Kit::roll_chips(p->chips, rank, extra_rng, 1, p->chip_lv, p->gun.kind);
      if (!one.empty()) p->add_chip(one.front());
    }
    // Wingman drones fly with their pilot for the whole mission, a third of a turn apart.
    const int wings = static_cast<int>(p->kv("wingman"));
    for (int i = 0; i < wings; ++i) {
      auto d = std::make_unique<SwarmDrone>();
      d->follow = true;
      // Angles go by thirds: three drones sit at 0, 120 and 240 degrees.
      d->setup(*p, geo::TAU * static_cast<float>(i) / 3.0f);
      actor_layer().add_child(std::move(d));
    }
  }
}

// Counts the guards every SIDE_CHECK rather than on each step. The "side" stat is the latch: once
// true, the reward cannot be paid again.
void World::_check_side(double dt) {
  side_check_t -= dt;
  if (side_check_t > 0.0 || side_kind.empty() || stats.get_bool("side")) return;
  side_check_t = SIDE_CHECK;
  // A handle whose enemy is gone counts as dead, so removed bodies do not hold up the objective.
  const auto left = std::count_if(side_guards.begin(), side_guards.end(),
                                  [](const Handle<Enemy>& g) { return g && !g->dead; });
  stats.set("side_left", static_cast<int>(left));
  if (left > 0) return;
  stats.set("side", true);
  book("bonus_credits", SIDE_CREDITS);
  // The mark is absent for a blackout, and its handle may be empty by now.
  if (SideMark* m = side_mark.get()) {
    m->done = true;
    m->queue_redraw();
  }
  shout("SECOND OBJECTIVE DONE!", Palette::AMBER);
  say("Second objective done. That's a star, and one more roll on the salvage crate.");
  play("objective");
}

}  // namespace zorvat
