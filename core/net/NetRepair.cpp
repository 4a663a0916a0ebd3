/*
 * Builds fresh JSON from what arrives about players and the lobby, copying over only what passes a
 * lookup or a clamp. A player list goes through players(), which refuses the whole list when its
 * shape or ids are wrong, then gives each info to player_info(). There a bad field is replaced or
 * dropped instead, with the helpers below handling item ids, call-ins and chips. players_to_net()
 * builds the list form that players() reads.
 */
#include "core/net/NetRepair.hpp"

#include <algorithm>
#include <vector>

#include "core/net/NetJson.hpp"
#include "data/chips/Chips.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/gear/Melee.hpp"
#include "data/maps/Maps.hpp"
#include "data/profile/Callsign.hpp"

namespace zorvat {

namespace {

constexpr std::size_t MAX_ID_BYTES = 64;

// A key without a branch here is never known, so player_info() would give that slot its default
// whatever was sent. A new item key in LoadoutRecord::KEYS needs its lookup added.
bool known_item(std::string_view key, std::string_view id) {
  if (key == "gun") return Guns::find(id) != nullptr;
  if (key == "gadget") return Kit::find_gadget(id) != nullptr;
  if (key == "zorvation") return Kit::find_zorvation(id) != nullptr;
  if (key == "melee") return Melee::find(id) != nullptr;
  if (key == "missile") return Kit::find_missile(id) != nullptr;
  if (key == "paint") return Paint::find(id) != nullptr;
  return false;
}

std::string text_or(const NetValue& v, std::string_view fallback) {
  auto t = v.get_text(MAX_ID_BYTES);
  return t ? std::string(*t) : std::string(fallback);
}

Json callins(const NetValue& v) {
  std::vector<std::string> ids;
  if (const NetList* l = v.get_list(64))
    for (const NetValue& e : *l) {
      auto t = e.get_text(MAX_ID_BYTES);
      // Unreadable, unknown and repeated ids are skipped without using up one of the three places.
      if (!t || !CallIns::find(*t) || std::find(ids.begin(), ids.end(), *t) != ids.end()) continue;
      if (ids.size() < 3) ids.emplace_back(*t);
    }
  // Short lists are filled from the default trio by position, skipping ones already held.
  for (std::size_t i = 0; ids.size() < 3 && i < CallIns::DEFAULT.size() + CallIns::ORDER.size(); ++i) {
    std::string_view pick = i < CallIns::DEFAULT.size() ? CallIns::DEFAULT[i] : CallIns::ORDER[i - CallIns::DEFAULT.size()];
    if (std::find(ids.begin(), ids.end(), pick) == ids.end()) ids.emplace_back(pick);
  }
  Json out = Json::array();
  for (const auto& id : ids) out.push_back(id);
  return out;
}

// Keeps chips in the order sent, so when too many arrive the earliest win. The gear chip has to
// belong to the given gun.
Json kchips(const NetValue& v, std::string_view gun) {
  Json out = Json::object();
  const NetRecord* r = v.get_record();
  if (!r) return out;
  int slots = 0;
  bool gear = false;
  for (const NetField& f : *r) {
    // The lookup comes first because Chips::def() below is asked about this key; a chip already
    // taken keeps its first mark.
    if (f.key.size() > MAX_ID_BYTES || !Chips::find(f.key) || out.contains(f.key)) continue;
    auto mark = f.value.get_int(INT32_MIN, INT32_MAX);
    if (!mark) continue;
    // An out-of-range mark is pulled in, not refused: 0 becomes 1 and 50 becomes Chips::MAX_MARK.
    // A mark that is no integer loses the chip.
    const int m = static_cast<int>(std::clamp<std::int64_t>(*mark, 1, Chips::MAX_MARK));
    if (Chips::is_mech(f.key) && slots < NetRepair::MAX_SLOT_CHIPS) {
      out[f.key] = m;
      ++slots;
    } else if (Chips::is_gear(f.key) && !gear && Chips::def(f.key).gun == gun) {
      out[f.key] = m;
      gear = true;
    }
  }
  return out;
}

}  // namespace

Json NetRepair::player_info(const NetValue& info) {
  Json out = Json::object();
  auto name = info.field("name").get_text(256);
  out["name"] = Callsign::clean(name ? *name : std::string_view());
  const NetValue& in = info.field("loadout");
  Json loadout = Json::object();
  for (std::string_view key : LoadoutRecord::KEYS) {
    std::string id = text_or(in.field(key), "");
    loadout[std::string(key)] = known_item(key, id) ? id : std::string(LoadoutRecord::default_of(key));
  }
  loadout["callins"] = callins(in.field("callins"));
  // Must follow the key loop: the chips are matched against the repaired gun, not the one sent,
  // and get<std::string>() throws if "gun" was never filled.
  loadout["kchips"] = kchips(in.field("kchips"), loadout["gun"].get<std::string>());
  out["loadout"] = std::move(loadout);
  return out;
}

Json NetRepair::lobby(const std::string& map, std::int64_t threat) {
  Json out = Json::object();
  out["map"] = Maps::find(map) ? map : std::string(Maps::FALLBACK);
  // Clamped while still 64-bit, so a huge threat can't wrap in the cast: 0 gives 1, 5000000000
  // gives 10.
  out["threat"] = static_cast<int>(std::clamp<std::int64_t>(threat, 1, MAX_THREAT));
  return out;
}

Json NetRepair::lobby(const NetValue& v) {
  // Accepts the full 64-bit range and leaves the limits to the other overload; a missing threat
  // counts as 1.
  auto threat = v.field("threat").get_int(INT64_MIN, INT64_MAX);
  return lobby(text_or(v.field("map"), ""), threat ? *threat : 1);
}

std::optional<std::map<int, Json>> NetRepair::players(const NetValue& list) {
  const NetList* l = list.get_list(MAX_PLAYERS);
  if (!l) return std::nullopt;
  std::map<int, Json> out;
  for (const NetValue& pair : *l) {
    const NetList* p = pair.get_list(2);
    if (!p || p->size() != 2) return std::nullopt;
    auto id = (*p)[0].get_int(1, INT32_MAX);
    // A repeated id refuses the list, since letting one entry overwrite the other would hide a
    // player.
    if (!id || out.count(static_cast<int>(*id))) return std::nullopt;
    out[static_cast<int>(*id)] = player_info((*p)[1]);
  }
  // An empty list passes, but [[2, info]] is refused because id 1 is absent.
  if (!out.empty() && !out.count(1)) return std::nullopt;
  return out;
}

NetValue NetRepair::players_to_net(const std::map<int, Json>& players) {
  NetValue l = NetValue::list();
  for (const auto& [id, info] : players) {
    NetValue pair = NetValue::list();
    pair.push(id).push(NetJson::to_net(info));
    l.push(std::move(pair));
  }
  return l;
}

}  // namespace zorvat
