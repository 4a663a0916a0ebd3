/*
 * Answers what a chip does, where it sits and what it costs, and hands chips out, by combining the
 * constant table with the profile's chip record. Queries load a typed copy of the record through
 * state() and test it against table rows. Changes to the record edit such a copy and put it back
 * with store(). A crate chains roll() for its draws, keeps the rarest, stores the dry count and
 * then calls grant(). A defeat burns a chip taken from riding(), after which active() leaves it
 * out until it is repaired.
 */
#include "data/chips/Chips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/profile/SaveData.hpp"
#include "engine/math/Rng.hpp"

namespace zorvat {

namespace {

// def() returns this by reference for an unknown id, so it needs static storage; a local would
// leave the caller with a dangling reference.
constexpr MechChipDef EMPTY_ROW{};

bool has_id(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int clamped_rarity(int r) { return std::clamp(r, Chips::COMMON, Chips::LEGENDARY); }

// Writes the fields of `s` over those in the record. No other function that stores may run between
// loading a copy and storing it, or its change is overwritten.
void store(SaveData& save, const ChipState& s) { s.write(save.record("chips")); }

// Empty slots hold "", so an empty id would match the first free slot; the guard gives -1 instead.
// Locked slots are searched too.
int slot_in(const ChipState& s, std::string_view id) {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < s.mech.size(); ++i) {
    if (s.mech[i] == id) return static_cast<int>(i);
  }
  return -1;
}

std::string whole_text(long long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", n);
  return buf;
}

}  // namespace

// roll() needs at least one unearned mech row at COMMON, RARE and EPIC, or its pool would be empty
// and its modulo would divide by zero. gear_for() returns the first gear row for a gun, so a
// second row for the same gun would never drop. `marks` limits which entries of `v` are read:
// ghoststep has 2, so its third value is not used.
constinit const std::array<MechChipDef, 18> Chips::ALL = {{
    {.id = "headstart", .name = "Head Start", .kind = "mech", .rarity = COMMON, .v = {1, 2, 3}, .marks = 3,
     .line = "Start every mission with %d upgrade%s already fitted."},
    {.id = "pockets", .name = "Deep Pockets", .kind = "mech", .rarity = COMMON, .v = {10, 15, 20}, .marks = 3,
     .line = "Earn %d%% more credits from every mission."},
    {.id = "sparepin", .name = "Spare Pin", .kind = "mech", .rarity = COMMON, .v = {1, 2, 3}, .marks = 3,
     .line = "Your first %d grenade%s of the mission cost nothing."},
    {.id = "steady", .name = "Thick Shield", .kind = "mech", .rarity = COMMON, .v = {10, 15, 20}, .marks = 3,
     .line = "Your shield holds %d more."},
    {.id = "quietfeet", .name = "Quiet Feet", .kind = "mech", .rarity = RARE, .v = {10, 15, 20}, .marks = 3,
     .line = "Robots that haven't seen you see %d%% less far."},
    {.id = "scanner", .name = "Scanner", .kind = "mech", .rarity = RARE, .v = {50, 100, 150}, .marks = 3,
     .line = "Map secrets show up from %d%% farther away."},
    {.id = "quickseal", .name = "Quick Seal", .kind = "mech", .rarity = RARE, .v = {0.4, 0.6, 0.8}, .marks = 3,
     .line = "Your shield starts refilling %.1f seconds sooner."},
    {.id = "medic", .name = "Field Medic", .kind = "mech", .rarity = RARE, .v = {50, 75, 100}, .marks = 3,
     .line = "Health orbs heal %d%% more."},
    {.id = "laststand", .name = "Last Stand", .kind = "mech", .rarity = EPIC, .v = {1.0, 1.5, 2.0}, .marks = 3,
     .line = "Once per mission, a hit that would knock you out leaves you on 1 health, safe for %.1f seconds."},
    {.id = "momentum", .name = "Momentum", .kind = "mech", .rarity = EPIC, .v = {40, 60, 80}, .marks = 3,
     .line = "For 2 seconds after a dash, your gun fires %d%% faster."},
    {.id = "wingman", .name = "Wingman", .kind = "mech", .rarity = EPIC, .v = {1, 2, 3}, .marks = 3,
     .line = "%d attack drone%s follow%s you for the whole mission."},
    {.id = "ghoststep", .name = "Ghost Step", .kind = "mech", .rarity = RARE, .v = {1.5, 3.0, 0}, .marks = 2,
     .line = "After a silent takedown, robots can't see you for %.1f seconds.", .earned = true,
     .unlock = "Earn it: 25 silent takedowns. 100 takedowns makes it Mk II."},
    {.id = "overheat", .name = "Overheat", .kind = "gear", .rarity = LEGENDARY, .v = {30, 40, 50}, .marks = 3,
     .line = "Keep firing at one robot and it shoots up to %d%% faster.", .gun = "pulse", .evolved = "Overheat Rifle"},
    {.id = "dragon", .name = "Dragon's Breath", .kind = "gear", .rarity = LEGENDARY, .v = {1.0, 1.5, 2.0},
     .marks = 3, .line = "Every pellet sets its target burning for %.1f seconds.", .gun = "scatter",
     .evolved = "Dragon Scattergun"},
    {.id = "echo", .name = "Echo", .kind = "gear", .rarity = LEGENDARY, .v = {50, 75, 100}, .marks = 3,
     .line = "Every shot fires again half a second later, at %d%% power.", .gun = "rail", .evolved = "Echo Lance"},
    {.id = "fork", .name = "Storm Fork", .kind = "gear", .rarity = LEGENDARY, .v = {2, 3, 4}, .marks = 3,
     .line = "Lightning jumps to %d more robots.", .gun = "arc", .evolved = "Storm Caster"},
    {.id = "hive", .name = "Hive Mind", .kind = "gear", .rarity = LEGENDARY, .v = {1, 2, 3}, .marks = 3,
     .line = "Fires %d more rocket%s every shot.", .gun = "rocket", .evolved = "Hive Pod"},
    {.id = "blueflame", .name = "Blue Flame", .kind = "gear", .rarity = LEGENDARY, .v = {50, 75, 100}, .marks = 3,
     .line = "The flame reaches %d%% farther.", .gun = "torch", .evolved = "Blue Torch"},
}};

// --- lookups ---

ChipState Chips::state(SaveData& save) {
  Json& rec = save.record("chips");
  ChipState s = ChipState::read(rec);
  s.write(rec);
  return s;
}

ChipState Chips::state(const SaveData& save) {
  const Json* rec = save.find("chips");
  return ChipState::read(rec ? *rec : Json::object());
}

const MechChipDef* Chips::find(std::string_view id) {
  for (const MechChipDef& d : ALL) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

const MechChipDef& Chips::def(std::string_view id) {
  const MechChipDef* d = find(id);
  return d ? *d : EMPTY_ROW;
}

std::string_view Chips::color(std::string_view id) {
  return RARITY_COLOR[static_cast<std::size_t>(clamped_rarity(def(id).rarity))];
}

int Chips::repair_price(std::string_view id) {
  return REPAIR[static_cast<std::size_t>(clamped_rarity(def(id).rarity))];
}

std::string_view Chips::gear_for(std::string_view gun) {
  for (const MechChipDef& d : ALL) {
    if (d.kind == "gear" && d.gun == gun) return d.id;
  }
  return {};
}

int Chips::top_mark(std::string_view id) {
  const MechChipDef* d = find(id);
  return d ? std::clamp(d->marks, 1, MAX_MARK) : MAX_MARK;
}

double Chips::value(const SaveData& save, std::string_view id, int mk) {
  const MechChipDef& d = def(id);
  // Only the empty row has no marks. Leaving here also keeps the clamp below valid, since
  // std::clamp needs a low bound no greater than the high one.
  if (d.marks <= 0) return 0;
  if (mk == 0) mk = std::max(1, mark(save, id));
  // A mark past the chip's last value reads as its top mark.
  mk = std::clamp(mk, 1, std::min(MAX_MARK, d.marks));
  return d.v[static_cast<std::size_t>(mk - 1)];
}

std::string Chips::line(const SaveData& save, std::string_view id, int mk) {
  return fill_line(def(id).line, value(save, id, mk));
}

// Walks the sentence once, copying plain characters and replacing placeholders, with `n` counting
// those filled. Wingman's sentence begins "1 attack drone follows you" at value 1 and "2 attack
// drones follow you" at value 2.
std::string Chips::fill_line(std::string_view sentence, double value) {
  // Placeholders are filled by position: the value, then the plural ending, then the verb ending.
  // The sentence is never handed to printf, so a stray '%' in it is harmless.
  const long long whole = static_cast<long long>(std::trunc(value));
  // Noun and verb endings run opposite ways. The test uses the truncated value, so 1.5 takes the
  // singular forms.
  const std::string_view plural = whole == 1 ? "" : "s";
  const std::string_view verb = whole == 1 ? "s" : "";
  std::string out;
  int n = 0;
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    std::string_view rest = sentence.substr(i);
    // An escaped percent is not a placeholder, so `n` stays put and a later %s still gets the
    // right ending.
    if (rest.starts_with("%%")) {
      out += '%';
      i += 1;
    } else if (rest.starts_with("%.1f")) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "%.1f", value);
      out += buf;
      i += 3;
      ++n;
    } else if (rest.starts_with("%d") || rest.starts_with("%s")) {
      if (n == 0) {
        out += whole_text(whole);
      } else if (rest[1] == 's') {
        out += n == 1 ? plural : (n == 2 ? verb : "");
      } else {
        out += whole_text(whole);
      }
      i += 1;
      ++n;
    } else {
      out += sentence[i];
    }
  }
  return out;
}

// A stored 7 counts as 3, and a negative mark as not owned.
int Chips::mark(const SaveData& save, std::string_view id) {
  return std::clamp(state(save).owned_mark(id), 0, MAX_MARK);
}

bool Chips::burned(const SaveData& save, std::string_view id) { return state(save).is_burned(id); }

std::vector<std::string> Chips::owned_mech(const SaveData& save) {
  std::vector<std::string> ids;
  for (const auto& [id, m] : state(save).owned) {
    if (m > 0 && is_mech(id) && !has_id(ids, id)) ids.push_back(id);
  }
  std::stable_sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    const MechChipDef& da = def(a);
    const MechChipDef& db = def(b);
    if (da.rarity != db.rarity) return da.rarity > db.rarity;
    return da.name < db.name;
  });
  return ids;
}

std::string Chips::gear_fitted(const SaveData& save, std::string_view gun) {
  ChipState s = state(save);
  std::string id = s.gear_on(gun);
  // The stored pairing is checked against the table: `echo` stored under `pulse` gives an empty
  // result, because its row names `rail`.
  if (id.empty() || !is_gear(id) || def(id).gun != gun || s.owned_mark(id) <= 0) return {};
  return id;
}

// Slot 0 is open from the start. A best level above 0 on earth_03 and on earth_06 adds one slot
// each, so the result runs from 1 to 3.
int Chips::slots_open(const SaveData& save) {
  const Json* best = save.find("best");
  if (!best) return 1;
  return 1 + (json::get_int(*best, "earth_03", 0) > 0 ? 1 : 0) + (json::get_int(*best, "earth_06", 0) > 0 ? 1 : 0);
}

std::string Chips::slot_need(int slot) {
  if (slot == 1) return "Clear mission 3";
  if (slot == 2) return "Clear mission 6";
  return {};
}

int Chips::slot_of(const SaveData& save, std::string_view id) { return slot_in(state(save), id); }

// Gear counts only when owned and matched to its gun. A slot chip counts by its place alone, even
// in a locked slot; active() applies the stricter tests.
bool Chips::fitted(const SaveData& save, std::string_view id) {
  if (is_gear(id)) return gear_fitted(save, def(id).gun) == id;
  if (is_mech(id)) return slot_of(save, id) >= 0;
  return false;
}

int Chips::free_slot(const SaveData& save) {
  ChipState s = state(save);
  int open = std::min(slots_open(save), static_cast<int>(s.mech.size()));
  for (int i = 0; i < open; ++i) {
    if (s.mech[static_cast<std::size_t>(i)].empty()) return i;
  }
  return -1;
}

ActiveChips Chips::active(const SaveData& save, std::string_view gun) {
  ActiveChips out;
  ChipState s = state(save);
  int open = std::min(slots_open(save), static_cast<int>(s.mech.size()));
  // Chips in locked slots and burned chips give no effect, though both stay stored.
  for (int i = 0; i < open; ++i) {
    const std::string& id = s.mech[static_cast<std::size_t>(i)];
    int m = std::clamp(s.owned_mark(id), 0, MAX_MARK);
    if (is_mech(id) && m > 0 && !s.is_burned(id)) out.set(id, m);
  }
  std::string g = gear_fitted(save, gun);
  if (!g.empty() && !s.is_burned(g)) out.set(g, std::clamp(s.owned_mark(g), 1, MAX_MARK));
  return out;
}

// The same walk as active(), but burned chips stay in. An id stored in two slots is listed once,
// so it can't weigh double in burn_one().
std::vector<std::string> Chips::riding(const SaveData& save, std::string_view gun) {
  std::vector<std::string> out;
  ChipState s = state(save);
  int open = std::min(slots_open(save), static_cast<int>(s.mech.size()));
  for (int i = 0; i < open; ++i) {
    const std::string& id = s.mech[static_cast<std::size_t>(i)];
    if (is_mech(id) && s.owned_mark(id) > 0 && !has_id(out, id)) out.push_back(id);
  }
  std::string g = gear_fitted(save, gun);
  if (!g.empty()) out.push_back(g);
  return out;
}

// --- fitting ---

bool Chips::fit_mech(SaveData& save, std::string_view id, int slot) {
  if (!is_mech(id) || !owns(save, id)) return false;
  if (slot < 0 || slot >= slots_open(save)) return false;
  ChipState s = state(std::as_const(save));
  auto target = static_cast<std::size_t>(slot);
  int from = slot_in(s, id);
  // A chip already in a slot swaps places with the target's occupant: from medic, scanner, empty,
  // fitting medic to slot 1 gives scanner, medic, empty. A chip new to the slots replaces the
  // occupant, which stays owned but unfitted.
  if (from >= 0) s.mech[static_cast<std::size_t>(from)] = s.mech[target];
  s.mech[target] = std::string(id);
  store(save, s);
  return true;
}

bool Chips::fit_gear(SaveData& save, std::string_view id) {
  if (!is_gear(id) || !owns(save, id)) return false;
  ChipState s = state(std::as_const(save));
  s.set_gear(def(id).gun, id);
  store(save, s);
  return true;
}

void Chips::unfit(SaveData& save, std::string_view id) {
  ChipState s = state(std::as_const(save));
  if (is_gear(id)) {
    // Clears the gun only when this very chip is on it, so unfitting one gear chip can't remove
    // another.
    if (s.gear_on(def(id).gun) == id) s.clear_gear(def(id).gun);
  } else if (int slot = slot_in(s, id); slot >= 0) {
    // Emptied in place, not erased, so the other chips keep their slot numbers and the list keeps
    // its length.
    s.mech[static_cast<std::size_t>(slot)].clear();
  }
  store(save, s);
}

bool Chips::equip_now(SaveData& save, std::string_view id) {
  if (is_gear(id)) return fit_gear(save, id);
  if (is_mech(id) && slot_of(save, id) >= 0) return true;
  int slot = free_slot(save);
  // With no free slot this fails and pushes no chip out. Unknown and unowned ids are rejected by
  // fit_mech().
  return slot >= 0 && fit_mech(save, id, slot);
}

bool Chips::repair(SaveData& save, std::string_view id) {
  ChipState s = state(std::as_const(save));
  int price = repair_price(id);
  int credits = save.get_int("credits", 0);
  // Both tests come before the first write, so a refusal takes no credits. Having exactly the
  // price is enough.
  if (!s.is_burned(id) || credits < price) return false;
  save.set("credits", credits - price);
  std::erase(s.burned, std::string(id));
  store(save, s);
  return true;
}

// --- crate, burns and the earned chip ---

int Chips::band(int level) {
  // Levels up to 3, 4 to 6, 7 to 9, and 10 or more pick ODDS rows 0 to 3; zero and negative levels
  // use the first row.
  if (level <= 3) return 0;
  if (level <= 6) return 1;
  if (level <= 9) return 2;
  return 3;
}

ChipRoll Chips::roll(int level, std::string_view gun, Rng& rng, const std::vector<std::string>& skip, int at_least) {
  // [0, 100): every draw lands in a rarity, since the odds add up to 100.
  const double x = rng.randd() * 100.0;
  const auto& odds = ODDS[static_cast<std::size_t>(band(level))];
  int rarity = LEGENDARY;
  // Adds up the odds until the total passes the draw. At level 5 they are 50, 33, 14 and 3, so a
  // draw of 85 gets past 50 and 83, stops at 97 and gives EPIC.
  int sum = 0;
  for (int r = COMMON; r <= LEGENDARY; ++r) {
    sum += odds[static_cast<std::size_t>(r)];
    if (sum > x) {
      rarity = r;
      break;
    }
  }
  rarity = std::max(rarity, clamped_rarity(at_least));
  std::string_view gear = gear_for(gun);
  // A legendary result is the gun's own gear chip, so a gun without one gets EPIC. This must
  // follow the floor above, which can itself raise the rarity to LEGENDARY.
  if (rarity == LEGENDARY && gear.empty()) rarity = EPIC;
  if (rarity == LEGENDARY) return {std::string(gear), LEGENDARY};

  std::vector<std::string_view> pool;
  // The first pass leaves out skipped chips; if nothing remains, the second allows them. The table
  // has three EPIC slot chips, so a fourth EPIC roll in one crate repeats one.
  for (bool use_skip : {true, false}) {
    for (const MechChipDef& d : ALL) {
      if (d.kind == "mech" && d.rarity == rarity && !d.earned && !(use_skip && has_id(skip, d.id))) {
        pool.push_back(d.id);
      }
    }
    if (!pool.empty()) break;
  }
  // A legendary result has used one random number by now, the others use two. Changing that shifts
  // later results from the same generator.
  std::uint32_t n = rng.randi();
  return {std::string(pool[n % pool.size()]), rarity};
}

ChipGrant Chips::grant(SaveData& save, std::string_view id) {
  ChipGrant g{.id = std::string(id)};
  const MechChipDef* d = find(id);
  if (!d) return g;
  ChipState s = state(save);
  g.was = std::clamp(s.owned_mark(id), 0, MAX_MARK);
  // A chip at its top mark pays credits instead: a spare EPIC adds 350 and the mark stays as it
  // was.
  if (g.was >= top_mark(id)) {
    g.mark = g.was;
    g.credits = SPARE[static_cast<std::size_t>(clamped_rarity(d->rarity))];
    save.add_count("credits", g.credits);
    return g;
  }
  g.mark = g.was + 1;
  s.set_owned(id, g.mark);
  store(save, s);
  return g;
}

CrateResult Chips::open_crate(SaveData& save, int rolls_n, int level, std::string_view gun, Rng& rng) {
  ChipState s = state(save);
  // After 10 dry crates the first roll is at least EPIC. The rarest roll is the one kept, so such
  // a crate is sure to reset the count.
  const int floor = s.dry >= PITY ? EPIC : COMMON;
  CrateResult out;
  std::vector<std::string> skip;
  // A count below 1 still gives one roll, which the reference to the kept roll below relies on.
  for (int i = 0; i < std::max(1, rolls_n); ++i) {
    ChipRoll r = roll(level, gun, rng, skip, i == 0 ? floor : COMMON);
    skip.push_back(r.id);
    out.rolls.push_back(std::move(r));
  }
  for (std::size_t i = 1; i < out.rolls.size(); ++i) {
    // Strictly greater, so among equal rarities the earliest roll is kept.
    if (out.rolls[i].rarity > out.rolls[static_cast<std::size_t>(out.kept)].rarity) out.kept = static_cast<int>(i);
  }
  const ChipRoll& kept = out.rolls[static_cast<std::size_t>(out.kept)];
  s.dry = kept.rarity >= EPIC ? 0 : s.dry + 1;
  // Must come before grant(), which loads and stores its own copy. Storing `s` afterwards would
  // put the old marks back and lose the chip just won.
  store(save, s);
  out.won = grant(save, kept.id);
  return out;
}

std::string Chips::burn_one(SaveData& save, std::string_view gun, Rng& rng) {
  ChipState s = state(save);
  std::vector<std::string> candidates;
  for (std::string& id : riding(save, gun)) {
    // riding() includes burned chips, so they are dropped here and a chip can't be burned twice.
    if (!s.is_burned(id)) candidates.push_back(std::move(id));
  }
  if (candidates.empty()) return {};
  std::uint32_t n = rng.randi();
  std::string id = candidates[n % candidates.size()];
  s.burned.push_back(id);
  store(save, s);
  return id;
}

std::vector<std::string> Chips::repair_all(SaveData& save) {
  ChipState s = state(save);
  std::vector<std::string> held = std::move(s.burned);
  // A moved-from vector has no promised contents, so it is cleared before it is stored.
  s.burned.clear();
  store(save, s);
  return held;
}

std::vector<std::string> Chips::sync_earned(SaveData& save) {
  const Json* lifetime = save.find("lifetime");
  int t = lifetime ? json::get_int(*lifetime, "takedowns", 0) : 0;
  // 24 takedowns give 0, 25 to 99 give mark 1, and 100 or more give mark 2.
  int want = t >= 100 ? 2 : (t >= 25 ? 1 : 0);
  ChipState s = state(save);
  // The mark is never lowered, and a second call with the same takedowns returns nothing, so one
  // gain is not reported twice.
  if (want <= s.owned_mark(EARNED_CHIP)) return {};
  s.set_owned(EARNED_CHIP, want);
  store(save, s);
  return {std::string(EARNED_CHIP)};
}

}  // namespace zorvat
