// What every enemy death pays out, the big callouts, target choice and the coaching tips.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "actors/enemies/Enemy.hpp"
#include "actors/ordnance/CallIn.hpp"
#include "actors/objects/Orb.hpp"
#include "engine/core/SceneTree.hpp"
#include "world/World.hpp"

namespace zorvat {

// Kinds not listed get 0, which _drop_crate takes as no drop without rolling.
float World::crate_chance(std::string_view kind) {
  if (kind == "beacon" || kind == "boss" || kind == "titan" || kind == "roller") return 1.0f;
  if (kind == "brute") return 0.33f;
  if (kind == "jugg") return 0.5f;
  return 0.0f;
}

float World::orb_chance(std::string_view kind, int level) {
  // Maps levels 1 to 10 onto 0 to 1, clamping levels outside. A brute thus falls from 1.0 to 0.3
  // and a common enemy from 0.06 to 0.015; at level 4, k is 0.33, giving 0.77 and 0.045.
  const float k = static_cast<float>(std::clamp(level, 1, 10) - 1) / 9.0f;
  if (kind == "boss" || kind == "titan" || kind == "jugg" || kind == "roller") return 1.0f;
  if (kind == "brute") return 1.0f - 0.7f * k;
  return 0.06f - 0.045f * k;
}

void World::on_enemy_killed(Enemy& enemy) {
  stats.add("kills");
  // The times form a sliding window. This kill goes in before the old ones are trimmed from the
  // front, so it counts towards its own streak. Trimming relies on elapsed not running backwards.
  kill_times.push_back(elapsed);
  while (!kill_times.empty() && kill_times.front() < elapsed - MULTI_WINDOW) kill_times.pop_front();
  const int streak = static_cast<int>(kill_times.size());
  stats.set("best_multi", std::max(stats.get_int("best_multi"), streak));
  // Matches the exact count, so a callout comes as the streak reaches it and is not repeated by
  // the next kill. It can come again if the window empties and refills.
  for (const Multi& m : MULTIS)
    if (streak == m.count) shout(m.text, m.color);

  const bool machine = enemy._is_machine();
  // A radius of 16 gives a splat of size 1.
  splat(enemy.position, machine ? Color{0.05f, 0.05f, 0.06f} : Color{0.2f, 0.3f, 0.08f}, enemy.radius / 16.0f);
  if (enemy.is_heavy()) _refill_grenades(enemy);
  if (enemy.kind == "roller") {
    miniboss = nullptr;
    say("The Iron Roller is scrap! Great work. It dropped a supply crate.");
    shout("IRON ROLLER DOWN!", Palette::GREEN);
    stats.set("roller", true);
  }
  if (rng.randf() < orb_chance(enemy.kind, threat)) {
    const Vec2 at = enemy.position;
    // Holds a handle to the world and a copy of the position, because it may run later, when the
    // world or the enemy could be gone.
    auto add = [h = Handle<World>(this), at] {
      if (!h) return;
      auto orb = std::make_unique<Orb>();
      orb->world = h.get();
      orb->position = at;
      h->actor_layer().add_child(std::move(orb));
    };
    if (tree()) {
      // The orb joins the actor layer once the current work is done, so a kill made while the
      // actors are being walked does not change their list.
      tree()->defer(add);
    } else {
      add();
    }
  }
  if (enemy.kind == "brute" || enemy.is_boss() || enemy.is_heavy()) hitstop(HIT_STOP_KILL);
  _drop_crate(enemy);
}

// The roller fills up each living pilot at any distance; another heavy gives one grenade to those
// closer than JUGG_REFILL.
void World::_refill_grenades(const Enemy& enemy) {
  const bool roller = enemy.kind == "roller";
  for (Pilot* p : pilots()) {
    if (!p || p->dead) continue;
    if (!roller && p->position.distance_to(enemy.position) >= JUGG_REFILL) continue;
    const int most = p->max_grenades();
    const int before = p->grenades;
    // With room for 3 and 2 in hand, the roller's min(3, 2 + 3) gives 3, so the text reads "+1
    // GRENADE". A full pilot gains 0 and gets no text.
    p->grenades = std::min(most, p->grenades + (roller ? most : 1));
    const int gained = p->grenades - before;
    if (gained <= 0) continue;
    char text[32];
    std::snprintf(text, sizeof text, "+%d GRENADE%s", gained, gained > 1 ? "S" : "");
    float_text(p->position + Vec2{0.0f, -90.0f}, text, Palette::AMBER);
  }
}

void World::_drop_crate(const Enemy& enemy) {
  const float chance = crate_chance(enemy.kind);
  if (chance <= 0.0f || map_id == "training") return;  // the training has no caches
  // The roller passes the cap, yet its crate is still counted below and uses up room for later
  // ones.
  if (elite_crates >= MAX_CRATES && enemy.kind != "roller") return;
  if (rng.randf() >= chance) return;
  ++elite_crates;
  // The chosen spot is recorded and the cache is built there, while the text rises from where the
  // enemy died.
  crate_spots.push_back(_open_spot(enemy.position));
  _add_cache(crate_spots.back());
  float_text(enemy.position + Vec2{0.0f, -40.0f}, "SUPPLY CRATE", Palette::CYAN);
}

void World::shout(const std::string& text, Color color) {
  // The host's hook sends the callout as an event. A client's net_event emits the signal directly
  // instead of coming back through here.
  if (net_mode == NET_HOST && shout_out) shout_out(text, color);
  shouted.emit(text, color);
  play("objective");
}

EnemyTarget* World::nearest_target(Vec2 from) const {
  // A live decoy draws every enemy within its pull, the nearest decoy first.
  CallIn* best = nullptr;
  float best_d = 0.0f;
  if (tree()) {
    for (Node* n : tree()->get_nodes_in_group("decoys")) {
      auto* d = dynamic_cast<CallIn*>(n);
      // Skips decoys that are spent or about to be freed, as they can still be in the group. One
      // without a definition has no pull to measure.
      if (!d || d->dead || d->is_queued_for_deletion() || !d->def) continue;
      const float dist = d->position.distance_to(from);
      if (dist > static_cast<float>(d->def->pull)) continue;
      if (!best || dist < best_d) {
        best = d;
        best_d = dist;
      }
    }
  }
  // A decoy in range wins even over a closer target.
  if (best) return best;
  return ActorWorld::nearest_target(from);
}

// True means the line was spoken just now. The mark sits in the game's data and not in the world,
// so a later mission on the same data does not repeat the tip.
bool World::_tip_once(std::string_view key, const std::string& line) {
  if (!game) return false;
  Json& tips = game->data.record("tips");
  if (json::get_bool(tips, key, false)) return false;
  tips[std::string(key)] = true;
  say(line);
  return true;
}

// Speaks at most one tip per call. A tip already given returns false from _tip_once, so the check
// falls through to the next one.
void World::check_tips() {
  if (!game || map_id == "training") return;
  const std::vector<Pilot*> list = pilots();
  if (list.empty() || !list.front()) return;
  const Pilot& first = *list.front();
  const std::vector<Enemy*> living = living_enemies();
  auto near_seen = [&](std::string_view kind, float reach, bool unaware_only) {
    return std::any_of(living.begin(), living.end(), [&](const Enemy* e) {
      // The cheap tests come first, so the line of sight is worked out just for enemies of the
      // right kind within reach.
      return e->kind == kind && !e->dead && (!unaware_only || !e->alerted) &&
             e->position.distance_to(first.position) <= reach && has_los(first.position, e->position);
    });
  };
  if (near_seen("beacon", 650.0f, true) &&
      _tip_once("tower", "That searchlight tower is hacked: if its light stays on you it calls a swarm. Wait till it "
                         "looks away and take it with MELEE."))
    return;
  if (near_seen("jugg", 700.0f, false) &&
      _tip_once("jugg", "Juggernaut! Its front armour shrugs off bullets: use MELEE and GRENADES, or get behind it "
                        "and hit the glowing reactor on its back."))
    return;
  const bool leaping = std::any_of(living.begin(), living.end(),
                                   [](const Enemy* e) { return e->kind == "leaper" && !e->dead && e->_windup > 0.0f; });
  if (leaping && _tip_once("leaper", "See the red circle? That's where the leaper lands. Step out of it!")) return;
  if (elapsed >= 14.0 && !first.call_ids.empty())
    _tip_once("callin", "The ship can help, even behind walls: hold 1, point with the mouse and let go.");
}

}  // namespace zorvat
