/*
 * Decides what a profile owns, can buy and may play, and repairs its gear at load. Most of it
 * rests on owns(), which accepts a catalogue row that is listed under `owned`, earned, or priced
 * at 0; can_buy(), give() and fix_loadout() all build on that answer. Free gear thus needs no
 * entry in the profile. Purchases run from can_buy() through buy(), which takes the credits and
 * extends the list.
 */
#include "data/progress/Shop.hpp"

#include <algorithm>

#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/Melee.hpp"
#include "data/maps/Maps.hpp"
#include "data/profile/SaveData.hpp"

namespace zorvat {

namespace {

// Entries that are not strings are passed over, so a damaged list cannot make the lookup throw.
bool list_has(const Json& list, std::string_view id) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == id; });
}

// The category's `owned` list, made first when missing or of the wrong kind.
Json& owned_list(SaveData& save, std::string_view cat) { return json::ensure_list(save.record("owned"), cat); }

// The read-only form adds nothing to the profile; null means there is no such list.
const Json* owned_list(const SaveData& save, std::string_view cat) {
  const Json* owned = save.find("owned");
  return owned ? json::find(*owned, cat) : nullptr;
}

}  // namespace

constinit const std::array<std::string_view, 8> Shop::CATEGORIES = {
    "gun", "missile", "gadget", "zorvation", "melee", "callins", "paint", "parts"};

// Ids repeat across categories (`swarm` is a missile and a call-in, `emp` stands in three
// categories), so a row is found only by category and id together.
constinit const std::array<Shop::Price, 31> Shop::PRICES = {{
    {"gun", "pulse", 0},         {"gun", "scatter", 0},       {"gun", "rail", 900},
    {"gun", "arc", 1200},        {"gun", "torch", 1500},      {"gun", "rocket", 1800},
    {"missile", "hunter", 0},    {"missile", "swarm", 1000},  {"missile", "buster", 1400},
    {"gadget", "frag", 0},       {"gadget", "grav", 700},     {"gadget", "fire", 900},
    {"gadget", "shock", 1000},   {"gadget", "cryo", 1100},    {"gadget", "emp", 900},
    {"zorvation", "overclock", 0}, {"zorvation", "repair", 800}, {"zorvation", "cloak", 1200},
    {"zorvation", "emp", 1000},
    {"melee", "fist", 0},        {"melee", "saber", 800},     {"melee", "baton", 1100},
    {"melee", "hammer", 1600},
    {"callins", "orbital", 0},   {"callins", "turret", 0},    {"callins", "decoy", 0},
    {"callins", "drone", 700},   {"callins", "swarm", 900},   {"callins", "napalm", 1200},
    {"callins", "shield", 1400}, {"callins", "emp", 1100},
}};

// Each of these costs 0 in PRICES, so owns() accepts it without an `owned` entry. fix_loadout()
// relies on that when it falls back to one.
constinit const std::array<Shop::Starter, 5> Shop::STARTERS = {{
    {"gun", "pulse"}, {"gadget", "frag"}, {"zorvation", "overclock"}, {"melee", "fist"}, {"missile", "hunter"},
}};

// A result of 0 does not tell a free item from an unlisted one, which is why owns() and can_buy()
// ask in_catalogue() first.
int Shop::price(std::string_view cat, std::string_view id) {
  if (cat == "paint") {
    for (const Paint::Price& p : Paint::PRICES) {
      if (p.id == id) return p.credits;
    }
    return 0;
  }
  if (cat == "parts") {
    for (const Parts::Price& p : Parts::PRICES) {
      if (p.id == id) return p.credits;
    }
    return 0;
  }
  for (const Price& p : PRICES) {
    if (p.cat == cat && p.id == id) return p.credits;
  }
  return 0;
}

bool Shop::in_catalogue(std::string_view cat, std::string_view id) {
  if (cat == "gun") return Guns::find(id) != nullptr;
  if (cat == "missile") return Kit::find_missile(id) != nullptr;
  if (cat == "gadget") return Kit::find_gadget(id) != nullptr;
  if (cat == "zorvation") return Kit::find_zorvation(id) != nullptr;
  if (cat == "melee") return Melee::find(id) != nullptr;
  if (cat == "callins") return CallIns::find(id) != nullptr;
  if (cat == "paint") return Paint::find(id) != nullptr;
  if (cat == "parts") return Parts::find(id) != nullptr;
  return false;
}

bool Shop::earned_only(std::string_view cat, std::string_view id) {
  if (cat == "paint") {
    const PaintDef* p = Paint::find(id);
    return p && !p->unlock.empty();
  }
  if (cat == "parts") {
    const PartDef* p = Parts::find(id);
    return p && !p->unlock.empty();
  }
  return false;
}

bool Shop::owns(const SaveData& save, std::string_view cat, std::string_view id) {
  // Unlisted ids cost 0, so without this check any made-up id would count as a free item.
  if (!in_catalogue(cat, id)) return false;
  const Json* list = owned_list(save, cat);
  if (list && list_has(*list, id)) return true;
  // Decided before the price is looked at: an earned item that no price table lists would
  // otherwise cost 0 and count as free.
  if (earned_only(cat, id)) return cat == "paint" ? Paint::earned(save, id) : Parts::earned(save, id);
  return price(cat, id) == 0;
}

bool Shop::can_buy(const SaveData& save, std::string_view cat, std::string_view id) {
  // Free items are already owned, so they stop here and can never be bought for 0 credits.
  if (!in_catalogue(cat, id) || earned_only(cat, id) || owns(save, cat, id)) return false;
  return save.get_int("credits", 0) >= price(cat, id);
}

bool Shop::buy(SaveData& save, std::string_view cat, std::string_view id) {
  if (!can_buy(save, cat, id)) return false;
  save.set("credits", save.get_int("credits", 0) - price(cat, id));
  owned_list(save, cat).push_back(std::string(id));
  return true;
}

void Shop::give(SaveData& save, std::string_view cat, std::string_view id) {
  if (owns(save, cat, id)) return;
  // owns() is false for an id outside the catalogue even when it is listed, so the list itself is
  // checked to avoid a second copy. The cast picks the read-only overload, which does not create
  // the list.
  const Json* listed = owned_list(static_cast<const SaveData&>(save), cat);
  if (listed && list_has(*listed, id)) return;
  owned_list(save, cat).push_back(std::string(id));
}

// Walks the campaign order while remembering the map before the current one. The second map, for
// example, opens once the first has a `best` value above 0.
bool Shop::mission_open(const SaveData& save, std::string_view map_id) {
  if (save.get_bool("all_missions", false)) return true;
  std::string_view before;
  bool in_campaign = false;
  for (const auto& m : Maps::ORDER) {
    std::string_view id(m);
    if (id == map_id) {
      in_campaign = true;
      break;
    }
    before = id;
  }
  // An empty `before` means the first campaign map, which has nothing to wait for.
  if (!in_campaign || before.empty()) return true;
  const Json* best = save.find("best");
  return best && json::get_int(*best, before, 0) > 0;
}

std::vector<std::string> Shop::affordable(const SaveData& save) {
  std::vector<std::string> names;
  // Each item is tested alone against the full credits, so the names are alternatives and may cost
  // more together than the profile holds.
  for (const Price& p : PRICES) {
    if (can_buy(save, p.cat, p.id)) names.push_back(name_of(p.cat, p.id));
  }
  for (const Paint::Price& p : Paint::PRICES) {
    if (can_buy(save, "paint", p.id)) names.push_back(name_of("paint", p.id));
  }
  for (const Parts::Price& p : Parts::PRICES) {
    if (can_buy(save, "parts", p.id)) names.push_back(name_of("parts", p.id));
  }
  return names;
}

std::string Shop::name_of(std::string_view cat, std::string_view id) {
  // The generic lambda takes a row pointer of whichever catalogue was searched and turns null into
  // the id.
  auto name = [&](const auto* row) { return row ? std::string(row->name) : std::string(id); };
  if (cat == "gun") return name(Guns::find(id));
  if (cat == "missile") return name(Kit::find_missile(id));
  if (cat == "gadget") return name(Kit::find_gadget(id));
  if (cat == "zorvation") return name(Kit::find_zorvation(id));
  if (cat == "melee") return name(Melee::find(id));
  if (cat == "callins") return name(CallIns::find(id));
  if (cat == "parts") return name(Parts::find(id));
  if (cat == "paint") {
    const PaintDef* p = Paint::find(id);
    return p ? std::string(p->name) + " paint" : std::string(id);
  }
  return std::string(id);
}

void Shop::migrate_old_save(SaveData& save) {
  // With this flag set, mission_open() returns true before it looks at the campaign order.
  save.set("all_missions", true);
  const Json* found = save.find("loadout");
  // A copy, because give() may add `owned` to the same record and leave `found` dangling.
  const Json loadout = found && found->is_object() ? *found : Json::object();
  // Where the loadout names nothing, the default is a free item that owns() already accepts, so
  // give() writes nothing.
  give(save, "gun", json::get_text(loadout, "gun", "pulse"));
  give(save, "gadget", Kit::fix_id("gadget", json::get_text(loadout, "gadget", "frag")));
  give(save, "zorvation", Kit::fix_id("zorvation", json::get_text(loadout, "zorvation", "overclock")));
  give(save, "melee", json::get_text(loadout, "melee", "fist"));
  if (const Json* calls = json::find(loadout, "callins"); calls && calls->is_array()) {
    for (const Json& c : *calls) {
      if (c.is_string()) give(save, "callins", c.get<std::string>());
    }
  }
}

// The order of the steps matters. Retired ids are mapped in both `owned` and `loadout` before
// ownership is tested, or a renamed item would look unowned and be replaced by its starter.
// Call-ins come last, after any that are still to be given.
void Shop::fix_loadout(SaveData& save) {
  // `owned` and `loadout` live in the same ordered record, so references into it are fetched
  // afresh after anything that may add a key.
  save.record("owned");
  save.record("loadout");

  for (std::string_view cat : Kit::LEGACY_CATEGORIES) {
    for (Json& v : owned_list(save, cat)) {
      if (v.is_string()) v = Kit::fix_id(cat, v.get<std::string>());
    }
    // Stays empty for a category that has no starter.
    std::string_view starter;
    for (const Starter& s : STARTERS) {
      if (s.cat == cat) starter = s.id;
    }
    Json& loadout = save.record("loadout");
    loadout[std::string(cat)] = Kit::fix_id(cat, json::get_text(loadout, cat, starter));
  }

  // Has to come before the call-ins are filtered below, so that a saved `swarm` passes the
  // ownership test.
  if (save.get_bool("had_swarm", false)) give(save, "callins", "swarm");

  {
    Json& loadout = save.record("loadout");
    // Replaces only a missing or unknown missile; one that is known but not owned is caught by the
    // starter loop.
    if (!Kit::find_missile(json::get_text(loadout, "missile", ""))) loadout["missile"] = "hunter";
  }

  for (const Starter& s : STARTERS) {
    std::string id = json::get_text(save.record("loadout"), s.cat, s.id);
    if (!in_catalogue(s.cat, id) || !owns(save, s.cat, id)) id = std::string(s.id);
    save.record("loadout")[std::string(s.cat)] = id;
  }

  // Built apart from the saved list: valid, owned call-ins keep their saved order and repeats are
  // dropped.
  Json kept = Json::array();
  if (const Json* saved = json::find(save.record("loadout"), "callins"); saved && saved->is_array()) {
    for (const Json& c : *saved) {
      if (!c.is_string()) continue;
      const std::string& id = c.get_ref<const std::string&>();
      if (CallIns::find(id) && owns(save, "callins", id) && !list_has(kept, id)) kept.push_back(id);
    }
  }
  // Tops the list up to three. A saved list holding just an owned `drone` keeps it first and gains
  // the first two other owned ids in ORDER.
  for (std::string_view id : CallIns::ORDER) {
    if (kept.size() >= 3) break;
    if (owns(save, "callins", id) && !list_has(kept, id)) kept.push_back(std::string(id));
  }
  save.record("loadout")["callins"] = std::move(kept);
}

}  // namespace zorvat
