// A co-op mission's messages: the hooks that send acts, events and effects through Net, and
// the handlers for what arrives. Everything received is outside input and is read through the
// typed readers, against the known names.
#include <algorithm>
#include <memory>

#include "actors/enemies/EnemyBody.hpp"
#include "actors/objects/Dropship.hpp"
#include "core/SoundBoard.hpp"
#include "core/net/Net.hpp"
#include "core/net/NetJson.hpp"
#include "data/gear/Kit.hpp"
#include "world/World.hpp"
#include "world/net/NetSync.hpp"

namespace zorvat {

namespace {

constexpr std::size_t RADIO_MAX = 400;
constexpr std::size_t TITLE_MAX = 80;
constexpr std::size_t ID_MAX = 32;
constexpr std::size_t OFFER_MAX = 8;
constexpr const char* DROPPED_LINE = "Our friend dropped out. I'll keep their mech firing.";

// Anything but an array becomes an empty list, which is also what an act without arguments sends.
NetList to_list(const Json& args) {
  NetList out;
  if (!args.is_array()) return out;
  for (const Json& a : args) out.push_back(NetJson::to_net(a));
  return out;
}

Json col(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

std::optional<Color> color_of(const NetValue& v) {
  const NetList* l = v.get_list(4);
  if (!l || (l->size() != 3 && l->size() != 4)) return std::nullopt;
  // Starts at full, so a colour of three channels comes out opaque.
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < l->size(); ++i) {
    auto x = (*l)[i].get_real(0.0, 1.0);
    if (!x) return std::nullopt;
    c[i] = static_cast<float>(*x);
  }
  return Color{c[0], c[1], c[2], c[3]};
}

std::optional<std::string> line_of(const NetValue& v, std::size_t longest) {
  auto t = v.get_text(longest);
  if (!t) return std::nullopt;
  return std::string(*t);
}

// A list of run-upgrade ids the catalogue knows, each once; none for anything else.
std::optional<std::vector<std::string>> offer_of(const NetValue& v) {
  const NetList* l = v.get_list(OFFER_MAX);
  if (!l || l->empty()) return std::nullopt;
  std::vector<std::string> ids;
  for (const NetValue& e : *l) {
    auto id = e.get_text(ID_MAX);
    // One unknown or repeated id refuses the whole offer instead of being left out, so the player
    // is not shown a shortened choice.
    if (!id || !Kit::find_chip(*id) || std::find(ids.begin(), ids.end(), *id) != ids.end()) return std::nullopt;
    ids.emplace_back(*id);
  }
  return ids;
}

// A pilot's act record as the wire's name and argument list, in the table's order.
bool act_words(const Json& act, std::string& name, Json& args) {
  const Json* kind = json::find(act, "act");
  if (!kind || !kind->is_string()) return false;
  name = kind->get<std::string>();
  // A missing field becomes null instead of vanishing, so the later arguments keep their slots and
  // the count still fits in act_record.
  auto field = [&](const char* key) {
    const Json* v = json::find(act, key);
    return v ? *v : Json();
  };
  if (name == "dash") args = Json::array({field("dir")});
  else if (name == "land") args = Json::array({field("dir"), field("target"), field("boost"), field("at")});
  else if (name == "nade") args = Json::array({field("at")});
  else if (name == "call") args = Json::array({field("slot"), field("at")});
  else if (name == "od" || name == "missile") args = Json::array();
  else return false;
  return true;
}

// The wire's act back as the pilot's act record; none for an unknown name or a wrong count.
std::optional<Json> act_record(const std::string& name, const NetList& args) {
  // Does not check the index. Each branch below therefore tests fits() before it calls this.
  auto arg = [&](std::size_t i) { return NetJson::to_json(args[i]); };
  Json act{{"act", name}};
  auto fits = [&](std::size_t n) { return args.size() == n; };
  if (name == "dash" && fits(1)) act["dir"] = arg(0);
  else if (name == "land" && fits(4)) {
    // The same order as act_words writes: dir, target, boost, at. _wire_own_acts also relies on
    // target being slot 1.
    act["dir"] = arg(0);
    act["target"] = arg(1);
    act["boost"] = arg(2);
    act["at"] = arg(3);
  } else if (name == "nade" && fits(1)) act["at"] = arg(0);
  else if (name == "call" && fits(2)) {
    act["slot"] = arg(0);
    act["at"] = arg(1);
  } else if ((name == "od" || name == "missile") && fits(0)) {
  } else if (name == "chip" && fits(1)) act["id"] = arg(0);
  else if (name == "chips" && fits(1)) act["ids"] = arg(0);
  else if (name == "picking" && fits(1)) act["on"] = arg(0);
  else return std::nullopt;
  return act;
}

}  // namespace

// Fills in the hooks that the effect, callout and act code calls. A hook that is already set is
// kept, so one put in beforehand wins.
void World::_wire_net() {
  // Comes before the check for a Net, so the pilot's acts are wired even without one.
  if (net_mode == NET_CLIENT) _wire_own_acts();
  Net* n = net();
  if (!n) return;
  // The hooks keep a handle and look it up at each call; once the Net is gone they do nothing.
  Handle<Net> link(n);
  if (net_mode == NET_HOST) {
    if (!fx_out)
      fx_out = [link](const std::string& name, const Json& args, int except) {
        if (Net* to = link.get()) to->fx(name, to_list(args), except);
      };
    if (!event_out)
      event_out = [link](const std::string& name, const Json& args, int peer) {
        if (Net* to = link.get()) to->event(name, to_list(args), peer);
      };
    if (!shout_out)
      shout_out = [this](const std::string& text, Color color) {
        // Callouts travel as ordinary events. event_out is tested at the time of the call, as it
        // can be replaced or cleared after the wiring.
        if (event_out) event_out("shout", Json::array({text, col(color)}), 0);
      };
    return;
  }
  if (!act_out)
    act_out = [link](const std::string& name, const Json& args) {
      if (Net* to = link.get()) to->act(name, to_list(args));
    };
}

// Needs the pilots to exist with their roles set. Unlike the hooks in _wire_net, it replaces
// whatever act_out the pilot had.
void World::_wire_own_acts() {
  Pilot* own = nullptr;
  for (Pilot* p : pilots())
    if (p->net_role == Pilot::ROLE_OWN) own = p;
  if (!own) return;
  Handle<Pilot> me(own);
  own->act_out = [this, me](const Json& record) {
    std::string name;
    Json args;
    if (!act_words(record, name, args)) return;
    // The strike names the host's enemy by the network id of this device's copy of it.
    if (name == "land" && sync && me)
      if (EnemyBody* t = me->_lunge_target.get()) args[1] = sync->id_of(t);
    act(name, args);
  };
}

// Runs a peer's act on the host. It must come from the peer whose pilot is played remotely, and a
// malformed one is dropped without an answer.
void World::net_remote_act(int peer, const std::string& name, const NetList& args) {
  if (net_mode != NET_HOST || finished) return;
  Pilot* p = pilot_for(peer);
  if (!p || p->net_role != Pilot::ROLE_REMOTE) return;
  const std::optional<Json> act = act_record(name, args);
  if (!act) return;
  // A downed pilot can still settle its upgrade choice, but cannot move or fight.
  if (p->dead && name != "chip" && name != "chips" && name != "picking") return;
  // Set before take_act, so that a land act can turn its network id back into an enemy. It is
  // installed once per pilot.
  if (!p->target_of)
    p->target_of = [this](const Json& id) -> EnemyBody* {
      if (!sync || !id.is_number_integer()) return nullptr;
      const auto n = id.get<std::int64_t>();
      // The range is checked on 64 bits before the cast to int, so a large id cannot wrap round to
      // another node's.
      if (n <= 0 || n > INT32_MAX) return nullptr;
      // The cast gives null when the id belongs to a node that is no enemy body.
      return dynamic_cast<EnemyBody*>(sync->node(static_cast<int>(n)));
    };
  if (name != "land") {
    p->take_act(*act);
    return;
  }
  // The striker drew its own landing; everyone else gets the host's.
  const int was = _fx_skip;
  _fx_skip = peer;
  p->take_act(*act);
  // Puts back the former value instead of a fixed one, so an outer skip survives. An effect sent
  // after this point goes to the striker as well.
  _fx_skip = was;
}

// Name and argument count are tested together, so a known event with the wrong count matches no
// branch and is ignored.
void World::net_event(const std::string& name, const NetList& args) {
  if (net_mode != NET_CLIENT) return;
  if (name == "say" && args.size() == 1) {
    if (auto text = line_of(args[0], RADIO_MAX); text && game) game->say.emit(*text);
  } else if (name == "objective" && args.size() == 2) {
    auto title = line_of(args[0], TITLE_MAX);
    auto detail = line_of(args[1], RADIO_MAX);
    if (title && detail && game) game->objective_changed.emit(*title, *detail);
  } else if (name == "shout" && args.size() == 2) {
    auto text = line_of(args[0], TITLE_MAX);
    auto color = color_of(args[1]);
    if (text && color) shouted.emit(*text, *color);
  } else if (name == "chips" && args.size() == 1) {
    if (finished) return;
    Pilot* me = local_pilot();
    auto offer = offer_of(args[0]);
    if (!offer || !me || !game) return;
    game->chip_offer.emit(*offer);
  } else if (name == "dropship" && args.empty()) {
    Pilot* me = local_pilot();
    if (finished || !me) return;
    auto flight = std::make_unique<Dropship>();
    // Set before the dropship joins the tree and before setup, so it is in place for whatever
    // those steps do.
    flight->visual_only = true;
    Dropship* raw = fx_layer ? fx_layer->add_child(std::move(flight)) : add_child(std::move(flight));
    raw->setup(*this, *me);
  } else if (name == "end" && args.size() == 2) {
    auto victory = args[0].get_bool();
    if (!victory || !args[1].get_record() || finished) return;
    // The host's figures go in before the mission ends, so that end_mission works with them and
    // not with this device's own count.
    take_host_stats(NetJson::to_json(args[1]));
    end_mission(*victory);
  }
}

void World::net_fx(const std::string& name, const NetList& args) {
  if (net_mode != NET_CLIENT) return;
  if (name == "snd") {
    // Only a sound this build knows; any other name plays nothing.
    if (args.size() != 1) return;
    auto sound = args[0].get_text(ID_MAX);
    if (sound && SoundBoard::find_sound(*sound) && game) game->play(std::string(*sound));
    return;
  }
  // Names off the list stop here; run_fx then checks the arguments. Its result is not used, so a
  // refused effect is just not drawn.
  if (std::find(FX_NAMES.begin(), FX_NAMES.end(), name) == FX_NAMES.end()) return;
  Json list = Json::array();
  for (const NetValue& a : args) list.push_back(NetJson::to_json(a));
  run_fx(name, list);
}

void World::on_peer_left(int peer) {
  if (net_mode != NET_HOST || finished) return;
  Pilot* p = pilot_for(peer);
  // A downed mech stays down; raised later, it keeps the last input its player sent.
  if (!p || p->dead) return;
  // With the role no longer remote, net_remote_act turns away any act that still arrives for this
  // pilot, and the bot alone steers it.
  p->net_role = Pilot::ROLE_LOCAL;
  p->bot = true;
  p->immune = false;
  say(DROPPED_LINE);
}

}  // namespace zorvat
