// The mission's end: what it pays and books into the profile, the salvage crate, the stars and
// the daily streak; and the revives that can put it off.
#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/pilot/Pilot.hpp"
#include "core/Ads.hpp"
#include "data/Threat.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Daily.hpp"
#include "data/progress/Shop.hpp"
#include "data/progress/Stars.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/StableHash.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {

// An empty id means no chip was granted. It becomes an empty object, so a reader tests for
// emptiness instead of meeting blank fields.
Json grant_json(const ChipGrant& g) {
  if (g.id.empty()) return Json::object();
  return Json{{"id", g.id}, {"was", g.was}, {"mark", g.mark}, {"credits", g.credits}};
}

Json ids_json(const std::vector<std::string>& ids) {
  Json out = Json::array();
  for (const std::string& id : ids) out.push_back(id);
  return out;
}

// Rounds down and holds the value within 0 to 2.0e9, below the top of a 32-bit int, so the cast
// cannot overflow and a negative sum pays 0.
int whole(double x) { return static_cast<int>(std::clamp(std::floor(x), 0.0, 2.0e9)); }

}  // namespace

// Works from the tallies and pilots without writing to the profile; end_mission adjusts the
// returned copy and does the booking.
World::Pay World::pay(bool victory) const {
  Pay out;
  const int t = threat;
  const double reward = Threat::REWARD[Threat::lv(t)];
  const int kills = stats.get_int("kills");
  const int relays = stats.get_int("relays");
  const int caches = stats.get_int("caches");
  // At threat 3, a win with 10 kills and 2 relays gives (40 + 20 + 90 + 120) * 1.2 = 324.
  out.xp = whole((40.0 + 2.0 * kills + 45.0 * relays + (victory ? 120.0 : 0.0)) * (1.0 + 0.1 * (t - 1)));
  for (Pilot* p : pilots()) out.takedowns += std::max(0, p->takedowns);
  out.stealth = whole(out.takedowns * 15.0 * reward);
  // Before the threat reward, a win with 10 kills, 2 relays and 1 cache comes to 60 + 30 + 100 +
  // 30 + 200 = 420. Base, stealth and bonus credits are rounded down separately before they are
  // summed.
  const double base = 60.0 + 3.0 * kills + 50.0 * relays + 30.0 * caches + (stats.get_bool("roller") ? 250.0 : 0.0) +
                      (victory ? 200.0 : 0.0);
  out.credits = whole(base * reward) + out.stealth + whole(stats.get_int("bonus_credits") * reward);
  // The percentage applies to the whole sum, stealth included: a value of 25 turns 500 into 625.
  // The separate stealth figure keeps its amount from before this bonus.
  if (const Pilot* me = local_pilot(); me && me->kc("pockets") > 0)
    out.credits = whole(out.credits * (1.0 + me->kv("pockets") / 100.0));
  return out;
}

void World::end_mission(bool victory) {
  if (finished) return;
  // While hosting, the clients get the end and a copy of the tallies first.
  if (net_mode == NET_HOST && event_out) event_out("end", Json::array({victory, stats.record}), 0);
  // Set ahead of the game check, so a world without a game still counts as finished, though it
  // books nothing.
  finished = true;
  if (!game) return;
  SaveData& save = game->data;
  std::string gun = LoadoutRecord::item(loadout, "gun");
  if (gun.empty()) gun = "pulse";
  const int t = threat;
  Pay p = pay(victory);
  int daily_bonus = 0;
  if (victory && daily) {
    // Adding the pay to itself doubles it under the cap. The daily bonus goes on afterwards and is
    // not doubled: 300 with a bonus of 50 becomes 650.
    p.credits = SaveData::add_capped(p.credits, p.credits);
    daily_bonus = Daily::complete(save);
    p.credits = SaveData::add_capped(p.credits, daily_bonus);
  }
  // Read before this mission's XP is added, so the result carries the starting value beside the
  // gain.
  const int xp_before = game->gun_xp(gun);
  SaveData::add_count(save.record("mastery"), gun, p.xp);
  save.set("credits", SaveData::add_capped(save.get_int("credits", 0), p.credits));

  std::string opened;
  const int at = Maps::campaign_index(map_id);
  if (victory && at >= 0 && at + 1 < static_cast<int>(Maps::ORDER.size())) {
    const std::string_view next = Maps::ORDER[static_cast<std::size_t>(at) + 1];
    // Asked while "best" does not yet hold this win, so a map that was open already is not
    // announced as newly opened.
    if (!Shop::mission_open(save, next)) opened = std::string(Maps::get_map(next).name);
  }
  Json& best = save.record("best");
  // A missing entry counts as 0, and a win at a lower threat leaves the record alone: with 4
  // stored, winning at 3 changes nothing.
  if (victory && json::get_int(best, map_id, 0) < t) best[map_id] = t;

  Json& life = save.record("lifetime");
  SaveData::add_count(life, "kills", stats.get_int("kills"));
  SaveData::add_count(life, "takedowns", p.takedowns);
  if (victory) SaveData::add_count(life, "wins", 1);
  // Must be counted before _salvage, which mixes this number into its dice seed.
  SaveData::add_count(life, "missions", 1);

  Json salvage = Json::object();
  if (map_id == "training") {
    if (victory) {
      save.set("tutorial_done", true);
      save.set("tips_seen", true);
    }
  } else {
    salvage = _salvage(victory, gun);
  }
  game->save();

  // The credits here are the mission's pay after any daily doubling and bonus. Credits for surplus
  // revive tokens are added to the profile inside _salvage and are not part of this figure.
  Json result{{"victory", victory},
              {"map", map_id},
              {"threat", t},
              {"gun", gun},
              {"xp", p.xp},
              {"xp_before", xp_before},
              {"credits", p.credits},
              {"time", elapsed},
              {"kills", stats.get_int("kills")},
              {"relays", stats.get_int("relays")},
              {"opened", opened},
              {"takedowns", p.takedowns},
              {"stealth", p.stealth},
              {"best_multi", stats.get_int("best_multi")},
              {"side", stats.get_bool("side")},
              {"secret", stats.get_bool("secret")},
              {"salvage", salvage},
              {"daily", daily},
              {"daily_bonus", daily_bonus},
              {"streak", Daily::state(save).streak}};
  // Star rating reads the finished result, so it comes after the fields above are filled, and it
  // needs a second save. Daily missions are not rated.
  if (!daily && Maps::in_campaign(map_id)) {
    result["stars_new"] = Stars::to_json(Stars::record(save, map_id, result));
    result["stars"] = Stars::to_json(Stars::best(save, map_id));
    game->save();
  }
  game->last_result = result;
  game->play(victory ? "win" : "lose");
  game->mission_over.emit(game->last_result);
}

// Needs a game, which end_mission has checked, and leaves the saving to that caller.
Json World::_salvage(bool victory, const std::string& gun) {
  SaveData& save = game->data;
  Json out{{"rolls", Json::array()}, {"kept", -1},         {"won", Json::object()}, {"sealed", Json::object()},
           {"burned", ""},          {"repaired", Json::array()}, {"tokens", 0}, {"earned", Json::array()},
           {"stars", 0}};
  // The same seed, tenths of a second, kills and mission count give the same rolls; 12.34 s enters
  // as 123. The later draws share this one generator, so reordering them changes the outcome.
  Rng dice(StableHash::of_list({static_cast<std::int64_t>(_extra_seed), static_cast<std::int64_t>(std::floor(elapsed * 10.0)),
                                static_cast<std::int64_t>(stats.get_int("kills")),
                                static_cast<std::int64_t>(json::get_int(save.record("lifetime"), "missions", 0))}));
  const int won_tokens = std::max(0, stats.get_int("tokens_won"));
  if (won_tokens > 0) {
    const int have = revive_tokens(save);
    // With 1 token held and 3 won, 1 fits under the limit of 2 and the other 2 become 200 credits.
    // The held count is clamped to the limit, so the room left is never negative.
    const int fit = std::min(won_tokens, TOKEN_MAX - have);
    save.set("revive_tokens", have + fit);
    out["tokens"] = fit;
    const int spare = won_tokens - fit;
    if (spare > 0) save.set("credits", SaveData::add_capped(save.get_int("credits", 0), std::int64_t{spare} * TOKEN_CREDITS));
  }
  if (victory) {
    out["repaired"] = ids_json(Chips::repair_all(save));
    const int stars = 1 + (stats.get_bool("side") ? 1 : 0) + (stats.get_bool("secret") ? 1 : 0);
    out["stars"] = stars;
    const CrateResult crate = Chips::open_crate(save, stars, threat, gun, dice);
    Json rolls = Json::array();
    for (const ChipRoll& r : crate.rolls) rolls.push_back(Json{{"id", r.id}, {"rarity", r.rarity}});
    out["rolls"] = rolls;
    out["kept"] = crate.kept;
    out["won"] = grant_json(crate.won);
    if (stats.get_bool("sealed")) {
      // Has to follow the crate, whose won id it passes along and whose dice it goes on using.
      const ChipRoll extra = Chips::roll(threat, gun, dice, {crate.won.id});
      out["sealed"] = grant_json(Chips::grant(save, extra.id));
    }
  } else {
    out["burned"] = Chips::burn_one(save, gun, dice);
  }
  out["earned"] = ids_json(Chips::sync_earned(save));
  return out;
}

bool World::take_host_stats(const Json& host) {
  if (_host_stats_taken || !host.is_object()) return false;
  // Set before the values are checked, so an object full of rejected entries still uses up the one
  // chance; a message that is not an object does not.
  _host_stats_taken = true;
  // The tallies a host may send, each with the most a real mission could reach.
  static constexpr std::array<std::pair<std::string_view, int>, 8> COUNTS = {{
      {"kills", 5000}, {"objectives", 16}, {"relays", 16}, {"caches", 64},
      {"best_multi", 200}, {"bonus_credits", 5000}, {"tokens_won", TOKEN_MAX + 4}, {"side_left", 64},
  }};
  static constexpr std::array<std::string_view, 4> FLAGS = {"roller", "side", "secret", "sealed"};
  for (const auto& [key, most] : COUNTS) {
    const Json* v = json::find(host, key);
    if (!v) continue;
    // Whole numbers may arrive as floats: 12.0 passes, 12.5 is skipped and the local tally stays.
    if (!v->is_number_integer() && !(v->is_number_float() && std::isfinite(v->get<double>()) &&
                                     v->get<double>() == std::floor(v->get<double>())))
      continue;
    const double n = v->get<double>();
    // Compared as a double before the cast, so a huge number cannot overflow the int. Bounds are
    // inclusive and nothing is clamped: 5000 kills are taken, 5001 are ignored.
    if (n < 0.0 || n > most) continue;
    stats.set(key, static_cast<int>(n));
  }
  for (std::string_view key : FLAGS)
    if (const Json* v = json::find(host, key); v && v->is_boolean()) stats.set(key, v->get<bool>());
  return true;
}

// --- downed pilots and revives ---

int World::revive_tokens(const SaveData& save) { return std::clamp(save.get_int("revive_tokens", 0), 0, TOKEN_MAX); }

bool World::can_revive() const { return player_count() == 1 && !revived && !finished && map_id != "training"; }

void World::on_pilot_down(Pilot& pilot) {
  if (finished) return;
  bool standing = false;
  // Relies on the fallen pilot's dead flag being set before this call, or that pilot would count
  // as standing and the mission would go on. Bots count as standing too.
  for (Pilot* p : pilots()) standing = standing || !p->dead;
  if (standing) {
    if (player_count() > 1) say("Pilot down! Stand next to them to get them back up.");
    return;
  }
  // With no means of paying or no listener, an offer could not be answered, so the mission ends
  // instead. Once the offer is out, the listener has to revive the pilot or end the mission.
  if (can_revive() && !pilot.bot && game &&
      (revive_tokens(game->data) > 0 || Ads::rewarded_available(game->data, false)) &&
      revive_offered.connection_count() > 0) {
    revive_offered.emit(pilot);
    return;
  }
  end_mission(false);
}

// Checks the conditions again, since the answer comes after the offer. Without a token nothing is
// charged here.
bool World::revive_pilot(Pilot* pilot, bool with_token) {
  if (!can_revive() || !pilot || !pilot->dead || !game) return false;
  if (with_token) {
    const int have = revive_tokens(game->data);
    if (have <= 0) return false;
    game->data.set("revive_tokens", have - 1);
    game->save();
  }
  revived = true;
  pilot->get_up();
  say("Back on your feet. That was this mission's one revive.");
  return true;
}

void World::_coop_revives(float dt) {
  std::vector<Pilot*> list = pilots();
  for (Pilot* p : list) {
    if (!p->dead) continue;
    p->down_t += dt;
    bool helped = false;
    for (Pilot* o : list)
      helped = helped || (o != p && !o->dead && o->position.distance_to(p->position) <= REVIVE_RANGE);
    // Help fills the bar in 3 s and its absence drains it at half that speed: 1.5 s of help gives
    // 0.5, which is gone after 3 s alone. Extra helpers do not speed it up.
    p->revive = std::clamp(p->revive + (helped ? dt / REVIVE_TIME : -dt / (2.0f * REVIVE_TIME)), 0.0f, 1.0f);
    if (p->revive >= 1.0f) p->get_up();
  }
}

}  // namespace zorvat
