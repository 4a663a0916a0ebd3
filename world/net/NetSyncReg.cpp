// The replication table: which actor classes travel, and each field with its check.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/objects/Cache.hpp"
#include "actors/objects/Cell.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/Nest.hpp"
#include "actors/objects/Orb.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/objects/Secret.hpp"
#include "actors/objects/SideMark.hpp"
#include "actors/objects/Survivor.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/ordnance/CallIn.hpp"
#include "actors/ordnance/Grenade.hpp"
#include "actors/ordnance/Mine.hpp"
#include "actors/ordnance/Missile.hpp"
#include "actors/ordnance/Shell.hpp"
#include "actors/ordnance/SwarmDrone.hpp"
#include "actors/pilot/MechLook.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "world/DropPod.hpp"
#include "world/World.hpp"
#include "world/net/NetSync.hpp"

namespace zorvat {

namespace {

using Field = NetSync::Field;
using Row = NetSync::Row;
using Wire = NetSyncWire::Wire;

// Wide enough for any map coordinate, speed or timer; what lies outside is not a game value.
constexpr double REAL_MAX = 1.0e6;
constexpr float VEC_MAX = 1.0e6f;
constexpr std::int64_t COUNT_MAX = 1000000;
constexpr std::size_t TEXT_MAX = 48;
// Bounds the call-in cooldown list; the upgrade list may hold three times as many, 96 ids, because
// an id is repeated once per level.
constexpr std::size_t LIST_MAX = 32;

// Reals travel on a grid of 1/256 and whole ones as whole numbers: far below what a player sees,
// and most timers rest at 0, so they pack into a byte or two.
constexpr double REAL_GRID = 256.0;
// Points on the map to half a pixel; directions in a byte (NetSyncWire).
constexpr float POINT_GRID = 2.0f;
// Serves as a marker here: `vec` sends a field as a direction exactly when its grid equals this
// value, so a map point given a grid of 32 would be coded as a direction too. The rounding itself
// happens in NetSyncWire::direction.
constexpr float DIR_GRID = 32.0f;

}  // namespace

// Rounds to the nearest 1/256 and hands whole results over as integers: 0.3 becomes 77/256 =
// 0.30078125, while 2.999 rounds to 768/256 and goes as the integer 3. NaN and infinities turn
// into 0, because write_entry gives up the whole entry when a single value cannot be written.
NetValue NetSync::wire_real(double v) {
  if (!std::isfinite(v)) return NetValue(0);
  const double q = std::round(v * REAL_GRID) / REAL_GRID;
  if (q == std::floor(q) && std::fabs(q) < 1.0e9) return NetValue(static_cast<std::int64_t>(q));
  return NetValue(q);
}

// Each component is rounded on its own, so a grid of 2 turns (10.3, 7.1) into (10.5, 7). One
// non-finite component zeroes both.
NetValue NetSync::wire_vec(Vec2 v, float grid) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return NetValue(Vec2{});
  return NetValue(Vec2{std::round(v.x * grid) / grid, std::round(v.y * grid) / grid});
}

namespace {

NetValue net_real(double v) { return NetSync::wire_real(v); }


// Sets the pattern for the builders below: `get` reads the member, `ok` tests a received value,
// `set` writes it. The node is cast without a check, so it must already be known to be a C. `set`
// dereferences the parsed value directly, so it may run only after `ok` has accepted that same
// value.
template <class C, class T>
Field real(const char* name, T C::*m, double lo = -REAL_MAX, double hi = REAL_MAX) {
  static_assert(std::is_floating_point_v<T>);
  return {name, [m](const Node& n) { return net_real(static_cast<double>(static_cast<const C&>(n).*m)); },
          [lo, hi](const NetValue& v) { return v.get_real(lo, hi).has_value(); },
          [m, lo, hi](Node& n, const NetValue& v) { static_cast<C&>(n).*m = static_cast<T>(*v.get_real(lo, hi)); },
          Wire::REAL};
}

// The bounds must lie within the range of int, because `set` narrows the checked 64-bit number
// with a plain cast. A value outside them is refused, not clamped.
template <class C>
Field whole(const char* name, int C::*m, std::int64_t lo, std::int64_t hi) {
  return {name, [m](const Node& n) { return NetValue(static_cast<const C&>(n).*m); },
          [lo, hi](const NetValue& v) { return v.get_int(lo, hi).has_value(); },
          [m, lo, hi](Node& n, const NetValue& v) { static_cast<C&>(n).*m = static_cast<int>(*v.get_int(lo, hi)); },
          Wire::WHOLE};
}

template <class C>
Field flag(const char* name, bool C::*m) {
  return {name, [m](const Node& n) { return NetValue(static_cast<const C&>(n).*m); },
          [](const NetValue& v) { return v.get_bool().has_value(); },
          [m](Node& n, const NetValue& v) { static_cast<C&>(n).*m = *v.get_bool(); }, Wire::FLAG};
}

// `get` already returns the vector in the precision the receiver will see. The wire kind must
// match that choice, because put_value picks the byte form from the kind and not from the value.
template <class C>
Field vec(const char* name, Vec2 C::*m, float grid = POINT_GRID) {
  const bool dir = grid == DIR_GRID;
  return {name,
          [m, grid, dir](const Node& n) {
            const Vec2 v = static_cast<const C&>(n).*m;
            return dir ? NetValue(NetSyncWire::direction(v)) : NetSync::wire_vec(v, grid);
          },
          [](const NetValue& v) { return v.get_vector(VEC_MAX).has_value(); },
          [m](Node& n, const NetValue& v) { static_cast<C&>(n).*m = *v.get_vector(VEC_MAX); },
          dir ? Wire::DIR : Wire::POINT};
}

template <class C>
Field colour(const char* name, Color C::*m) {
  return {name, [m](const Node& n) { return NetValue(static_cast<const C&>(n).*m); },
          [](const NetValue& v) { return v.get_color().has_value(); },
          [m](Node& n, const NetValue& v) { static_cast<C&>(n).*m = *v.get_color(); }, Wire::COLOUR};
}

// A text from a known set: a received id names a row of a catalogue or nothing at all.
template <class C>
Field text(const char* name, std::string C::*m, bool (*known)(std::string_view)) {
  auto ok = [known](const NetValue& v) {
    auto t = v.get_text(TEXT_MAX);
    return t && known(*t);
  };
  return {name, [m](const Node& n) { return NetValue(static_cast<const C&>(n).*m); }, ok,
          [m](Node& n, const NetValue& v) { static_cast<C&>(n).*m = std::string(*v.get_text(TEXT_MAX)); },
          Wire::TEXT};
}

bool enemy_kind(std::string_view k) { return EnemyKindStats::of(k) != nullptr; }
bool gadget_kind(std::string_view k) { return Kit::find_gadget(k) != nullptr; }
bool call_kind(std::string_view k) { return CallIns::find(k) != nullptr; }
bool any_label(std::string_view) { return true; }
bool pose_act(std::string_view k) { return k.empty() || MechLook::act(k) != nullptr; }

// `is` uses dynamic_cast, so objects of a class derived from C match as well. `make` needs C to be
// default-constructible.
template <class C>
Row row(const char* cls, NetSync::Kind kind, std::vector<Field> ctor, std::vector<Field> state) {
  Row r{cls, kind, std::move(ctor), std::move(state), [](const Node& n) { return dynamic_cast<const C*>(&n) != nullptr; },
        [] { return std::unique_ptr<CanvasItem>(std::make_unique<C>()); }, nullptr};
  // Decided at compile time: a class whose `world` member accepts a Handle<ActorWorld> gets a
  // `bind`. For the others it stays null, so a caller has to test it first.
  if constexpr (requires(C c) { c.world = Handle<ActorWorld>(); })
    r.bind = [](Node& n, World& w) { static_cast<C&>(n).world = Handle<ActorWorld>(&w); };
  return r;
}

// Upper end of the range accepted for `state` on the mission-task rows. A state numbered above
// LOST would be refused on arrival, so this has to move if one is added.
constexpr std::int64_t TASK_STATES = MissionTask::LOST;

// A row's position is its type id and a field's position is its place in the entry, ctor fields
// before state fields, so moving, adding or removing either changes the format for both sides.
// Enemy has to stay at index 0: dictionary() writes its enemy samples with row 0 and walks the
// other rows down to 1.
std::vector<Row> make_reg() {
  using K = NetSync::Kind;
  std::vector<Row> reg;
  // An enemy entry holds 20 values, 2 from ctor and 18 from state. Its flags armored, alerted and
  // dead share one byte as bits 0, 1 and 2, so an alerted, living, unarmored enemy has the flag
  // byte 2. The rest are written by wire kind: kind and boss_phase, eleven reals, two points, two
  // directions.
  reg.push_back(row<Enemy>(
      "Enemy", K::BODY, {text("kind", &EnemyBody::kind, enemy_kind), flag("armored", &Enemy::armored)},
      {vec("face", &Enemy::face, DIR_GRID), flag("alerted", &EnemyBody::alerted), real("hp", &EnemyBody::hp),
       real("max_hp", &EnemyBody::max_hp), flag("dead", &EnemyBody::dead), real("spotting", &Enemy::spotting),
       real("_flash", &Enemy::_flash), real("_windup", &EnemyBody::_windup), vec("_lock_dir", &Enemy::_lock_dir, DIR_GRID),
       real("_charge_t", &Enemy::_charge_t), real("_stun", &EnemyBody::_stun), vec("_laser_end", &Enemy::_laser_end),
       real("_leap_t", &Enemy::_leap_t), vec("_leap_to", &Enemy::_leap_to), whole("boss_phase", &Enemy::boss_phase, 0, 9),
       real("_call_cd", &Enemy::_call_cd), real("_slow_t", &Enemy::_slow_t), real("_burn_t", &Enemy::_burn_t)}));
  reg.push_back(row<Bolt>("Bolt", K::NODE, {},
                          {vec("velocity", &Bolt::velocity), real("radius", &Bolt::radius, 0.0, 1000.0),
                           colour("color", &Bolt::color), flag("is_rocket", &Bolt::is_rocket),
                           real("rotation", &CanvasItem::rotation), flag("from_pilot", &Bolt::from_pilot),
                           vec("lift", &Bolt::lift)}));
  // The member pointers belong to MissionTask, so the field functions cast to that base, and the
  // Nest, Cell and Survivor rows can use the same members with the same checks.
  reg.push_back(row<Relay>("Relay", K::NODE, {whole("number", &MissionTask::number, 0, 99)},
                           {whole("state", &MissionTask::state, 0, TASK_STATES),
                            real("progress", &MissionTask::progress), flag("started", &MissionTask::started)}));
  reg.push_back(row<Nest>("Nest", K::NODE, {whole("number", &MissionTask::number, 0, 99)},
                          {whole("state", &MissionTask::state, 0, TASK_STATES), real("progress", &MissionTask::progress),
                           flag("armed", &Nest::armed), real("fuse", &Nest::fuse),
                           flag("started", &MissionTask::started)}));
  reg.push_back(row<Cell>("Cell", K::NODE, {whole("number", &MissionTask::number, 0, 99)},
                          {whole("state", &MissionTask::state, 0, TASK_STATES), flag("cut_free", &Cell::cut_free),
                           real("progress", &MissionTask::progress), flag("started", &MissionTask::started),
                           whole("z_index", &CanvasItem::z_index, 0, Cell::CARRIED_Z)}));
  reg.push_back(row<Survivor>(
      "Survivor", K::NODE, {whole("number", &MissionTask::number, 0, 99)},
      {whole("state", &MissionTask::state, 0, TASK_STATES), real("progress", &MissionTask::progress),
       flag("started", &MissionTask::started), real("hp", &Survivor::hp), real("max_hp", &Survivor::max_hp),
       flag("dead", &EnemyTarget::dead), real("_flash", &Survivor::flash), vec("_vel", &Survivor::_vel)}));
  reg.push_back(row<Cache>("Cache", K::NODE, {}, {flag("opened", &Cache::opened)}));
  reg.push_back(row<Evac>("Evac", K::NODE, {},
                          {flag("open", &Evac::open), flag("drop_zone", &Evac::drop_zone), real("hold", &Evac::hold),
                           flag("ship_called", &Evac::ship_called)}));
  reg.push_back(row<CallIn>("CallIn", K::NODE, {text("kind", &CallIn::kind, call_kind)},
                            {vec("dir", &CallIn::dir, DIR_GRID), real("_t", &CallIn::_t), flag("_landed", &CallIn::_landed),
                             real("_left", &CallIn::_left), real("radius", &EnemyTarget::radius, 0.0, 10000.0),
                             vec("_aim", &CallIn::_aim, DIR_GRID), real("_flash", &CallIn::_flash),
                             flag("dead", &EnemyTarget::dead)}));
  reg.push_back(row<Grenade>("Grenade", K::NODE, {text("kind", &Grenade::kind, gadget_kind)},
                             {vec("_from", &Grenade::_from), vec("_to", &Grenade::_to), real("_t", &Grenade::_t),
                              flag("_landed", &Grenade::_landed), real("_left", &Grenade::_left),
                              real("radius", &Grenade::radius, 0.0, 10000.0)}));
  reg.push_back(row<Mine>("Mine", K::NODE, {}, {real("_t", &Mine::_t), whole("_state", &Mine::_state, 0, Mine::ARMED)}));
  reg.push_back(row<SwarmDrone>("SwarmDrone", K::NODE, {}, {real("_angle", &SwarmDrone::_angle)}));
  reg.push_back(row<Orb>("Orb", K::NODE, {}, {real("_t", &Orb::age)}));
  reg.push_back(row<DropPod>("DropPod", K::NODE, {text("kind", &DropPod::kind, enemy_kind)}, {real("_t", &DropPod::_t)}));
  reg.push_back(row<Shell>("Shell", K::NODE,
                           {vec("_from", &Shell::_from), vec("_to", &Shell::_to), real("_dur", &Shell::_dur, 0.0, 60.0)},
                           {real("_t", &Shell::_t)}));
  reg.push_back(row<Missile>(
      "Missile", K::NODE,
      {vec("_from", &Missile::_from), real("_dur", &Missile::_dur, 0.0, 60.0), vec("_bend", &Missile::_bend),
       real("_lift", &Missile::_lift), flag("big", &Missile::big), colour("color", &Missile::color),
       real("blast", &Missile::blast, 0.0, 10000.0)},
      {real("_t", &Missile::_t), vec("_to", &Missile::_to)}));
  reg.push_back(row<Secret>("Secret", K::NODE, {}, {flag("revealed", &Secret::revealed), flag("found", &Secret::found)}));
  reg.push_back(row<SideMark>("SideMark", K::NODE,
                              {text("label", &SideMark::label, any_label), real("size", &SideMark::size, 0.0, 10000.0)},
                              {flag("done", &SideMark::done)}));
  return reg;
}

// The cooldowns of the call-in slots, one real each.
Field call_cooldowns() {
  auto ok = [](const NetValue& v) {
    const NetList* l = v.get_list(LIST_MAX);
    if (!l) return false;
    // One bad element refuses the whole list, so the setter can dereference each element and the
    // vector is not left half replaced. An empty list passes and clears the cooldowns.
    for (const NetValue& e : *l)
      if (!e.get_real(-REAL_MAX, REAL_MAX)) return false;
    return true;
  };
  return {"call_cd",
          [](const Node& n) {
            NetValue l = NetValue::list();
            for (float cd : static_cast<const Pilot&>(n).call_cd) l.push(net_real(cd));
            return l;
          },
          ok,
          [](Node& n, const NetValue& v) {
            auto& p = static_cast<Pilot&>(n);
            p.call_cd.clear();
            for (const NetValue& e : *v.get_list(LIST_MAX)) p.call_cd.push_back(static_cast<float>(*e.get_real(-REAL_MAX, REAL_MAX)));
          },
          Wire::REALS};
}

// The run upgrades in the order taken, each id once per level, so the levels travel too.
Field run_chips() {
  auto ok = [](const NetValue& v) {
    const NetList* l = v.get_list(LIST_MAX * 3);
    if (!l) return false;
    for (const NetValue& e : *l) {
      auto t = e.get_text(TEXT_MAX);
      if (!t || !Kit::find_chip(*t)) return false;
    }
    return true;
  };
  return {"chips",
          [](const Node& n) {
            const auto& p = static_cast<const Pilot&>(n);
            NetValue l = NetValue::list();
            // An upgrade at level 2 followed by one at level 1 goes out as first, first, second.
            // The max makes an id appear once even when its level reads 0, so it is not lost on
            // the way.
            for (const std::string& id : p.chips)
              for (int i = 0; i < std::max(1, p.chip_level(id)); ++i) l.push(NetValue(id));
            return l;
          },
          ok,
          [](Node& n, const NetValue& v) {
            auto& p = static_cast<Pilot&>(n);
            // List and level map are cleared together: a level left over from before would be
            // counted on top of, and would keep its id from being appended below.
            p.chips.clear();
            p.chip_lv.clear();
            for (const NetValue& e : *v.get_list(LIST_MAX * 3)) {
              std::string id(*e.get_text(TEXT_MAX));
              // A first mention creates the level as 0, which is the sign to append the id, so the
              // order of first mention is kept. Repeats just raise the level, up to MAX_LEVEL.
              int& lv = p.chip_lv[id];
              if (lv == 0) p.chips.push_back(id);
              lv = std::min(lv + 1, Kit::MAX_LEVEL);
            }
          },
          Wire::TEXTS};
}

}  // namespace

// Built on the first call and kept, so nothing relies on the order in which static objects of
// different files are initialised. SHAPES() and dictionary() derive from it once and would not
// notice a later change.
const std::vector<Row>& NetSync::REG() {
  static const std::vector<Row> reg = make_reg();
  return reg;
}

// Travels, like PILOT_AUTH, as a list in the field order given here. Pilots are part of a chunk's
// head, which plain() hands to ValueCodec, so the `wire` kinds shape the actor entries and not
// these lists. Some members, such as `dead`, `down_t` and `revive`, stand in both tables.
const std::vector<Field>& NetSync::PILOT_VIEW() {
  static const std::vector<Field> view = {
      vec("aim_dir", &Pilot::aim_dir, DIR_GRID),          vec("velocity", &EnemyTarget::velocity),
      real("_dash_t", &Pilot::_dash_t),         real("_punch_t", &Pilot::_punch_t),
      vec("_punch_dir", &Pilot::_punch_dir, DIR_GRID),    flag("firing", &Pilot::firing),
      real("_flash", &Pilot::_flash),           real("hurt_glow", &Pilot::hurt_glow),
      text("anim_act", &Pilot::anim_act, pose_act), real("anim_t", &Pilot::anim_t),
      real("zorvation_left", &Pilot::zorvation_left), flag("dead", &EnemyTarget::dead),
      flag("visible", &CanvasItem::visible),    flag("aiming_nade", &Pilot::aiming_nade),
      vec("nade_target", &Pilot::nade_target),  real("down_t", &Pilot::down_t),
      real("revive", &Pilot::revive)};
  return view;
}

const std::vector<Field>& NetSync::PILOT_AUTH() {
  static const std::vector<Field> auth = {
      real("hp", &Pilot::hp),
      real("shield", &Pilot::shield),
      flag("shield_blocked", &Pilot::shield_blocked),
      flag("dead", &EnemyTarget::dead),
      whole("grenades", &Pilot::grenades, 0, 99),
      real("gadget_cd", &Pilot::gadget_cd),
      whole("missiles", &Pilot::missiles, 0, 99),
      real("missile_cd", &Pilot::missile_cd),
      real("zorvation_charge", &Pilot::zorvation_charge),
      real("zorvation_left", &Pilot::zorvation_left),
      call_cooldowns(),
      run_chips(),
      flag("rooted", &Pilot::rooted),
      flag("immune", &Pilot::immune),
      whole("takedowns", &Pilot::takedowns, 0, COUNT_MAX),
      whole("dash_strikes", &Pilot::dash_strikes, 0, COUNT_MAX),
      flag("net_carrying", &Pilot::net_carrying),
      real("hurt_glow", &Pilot::hurt_glow),
      real("_flash", &Pilot::_flash),
      flag("visible", &CanvasItem::visible),
      real("down_t", &Pilot::down_t),
      real("revive", &Pilot::revive)};
  return auth;
}

// A head's keys, every row's entry with a fresh instance's values and enemies of each kind as
// they spawn: what chunks are made of, so a chunk's first entry of a kind already has its like.
const std::vector<std::uint8_t>& NetSync::dictionary() {
  // Both sides must build the same bytes. These follow from the tables, the values of freshly made
  // nodes, the enemy stats and TEAM_HP; if one of those differs, chunks no longer unpack to what
  // was sent, and raw deflate carries no dictionary checksum that would point to the cause.
  static const std::vector<std::uint8_t> dict = [] {
    auto entry_of = [](const Row& row, int type, const Node& n) {
      NetValue values = NetValue::list();
      for (const Field& f : row.ctor) values.push(f.get(n));
      for (const Field& f : row.state) values.push(f.get(n));
      return NetValue(NetList{NetValue(1), NetValue(type), NetValue(Vec2{}), std::move(values)});
    };
    NetValue head = NetValue::record();
    // The keys are set in the order cut() uses, t, s, p, g, with e handled apart by plain(), so
    // that a real head finds longer matches in this one.
    head.set("t", NetValue(1));
    NetValue s = NetValue::record();
    for (const char* key : {"alarm", "in_wave", "timer", "waves", "why", "why_t", "quiet"}) s.set(key, NetValue(0));
    NetValue obj = NetValue::record();
    for (const char* key : {"title", "detail", "progress", "line", "color"}) obj.set(key, NetValue(""));
    s.set("obj", std::move(obj));
    for (const char* key : {"pt", "extracting", "elapsed", "stats", "evac", "boss", "mini", "tasks", "caches"})
      s.set(key, NetValue(0));
    head.set("s", std::move(s));
    Pilot pilot;
    NetValue p = NetValue(NetList{NetValue(1), NetValue(Vec2{}), NetValue::list(), NetValue::list()});
    NetValue view = NetValue::list(), auth = NetValue::list();
    for (const Field& f : PILOT_VIEW()) view.push(f.get(pilot));
    for (const Field& f : PILOT_AUTH()) auth.push(f.get(pilot));
    head.set("p", NetValue(NetList{NetValue(NetList{NetValue(1), NetValue(Vec2{}), view, auth})}));
    head.set("g", NetValue::list());
    NetValue entries = NetValue::list();
    const auto& reg = REG();
    // The comparison comes before the decrement, so 18 rows are visited from 17 down to 1 and row
    // 0 is left to the enemy samples below. Low type ids such as Bolt end up nearest the end of
    // the dictionary, where matches have the shortest distance.
    for (std::size_t i = reg.size(); i-- > 1;) {
      std::unique_ptr<CanvasItem> n = reg[i].make();
      entries.push(entry_of(reg[i], static_cast<int>(i), *n));
    }
    head.set("e", std::move(entries));
    std::vector<std::uint8_t> out;
    // Enemies of every kind as they spawn for each team size, calm and alerted; the most common
    // (two pilots, alerted) last of them, where deflate reaches them cheaper.
    std::vector<double> teams(ActorWorld::TEAM_HP.begin() + 2, ActorWorld::TEAM_HP.end());
    // High to low puts the smallest multiplier last and makes equal ones neighbours, as unique
    // needs: 1, 1.5, 1.5, 2 would become 2, 1.5, 1.
    std::sort(teams.begin(), teams.end(), std::greater<>());
    teams.erase(std::unique(teams.begin(), teams.end()), teams.end());
    for (double team : teams)
      for (bool alerted : {false, true})
        for (const EnemyKindStats& k : EnemyKindStats::STATS) {
          Enemy e;
          e.kind = std::string(k.kind);
          e.hp = e.max_hp = k.hp * static_cast<float>(team);
          e.alerted = alerted;
          auto one = NetSyncWire::write_entry(entry_of(reg[0], 0, e), SHAPES());
          if (!one) continue;
          // Writes the length prefix that plain() puts before an entry, so a match can begin at
          // the prefix. A length of 200 goes as 0xC8 0x01, seven bits at a time, the top bit
          // saying that more follow.
          std::uint64_t n = one->size();
          while (n >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
          }
          out.push_back(static_cast<std::uint8_t>(n));
          out.insert(out.end(), one->begin(), one->end());
        }
    // Every chunk starts like a head, so the head and the other rows come last of all.
    auto rest = NetSyncWire::plain(head, SHAPES());
    if (rest) out.insert(out.end(), rest->begin(), rest->end());
    return out;
  }();
  return dict;
}

// Reduces each row to its wire kinds, ctor before state, the order in which dictionary() lists the
// values. It depends on REG() and not on dictionary(), which calls it while its own static is
// still being built.
const NetSyncWire::Shapes& NetSync::SHAPES() {
  static const NetSyncWire::Shapes shapes = [] {
    NetSyncWire::Shapes out;
    for (const Row& row : REG()) {
      NetSyncWire::Shape& shape = out.emplace_back();
      for (const Field& f : row.ctor) shape.push_back(f.wire);
      for (const Field& f : row.state) shape.push_back(f.wire);
    }
    return out;
  }();
  return shapes;
}

// The first matching row wins and derived classes match too, so if a class and its base both had
// rows, the derived one would have to come first. The result indexes REG() and SHAPES() alike.
int NetSync::type_of(const Node& node) {
  const auto& reg = REG();
  for (std::size_t i = 0; i < reg.size(); ++i)
    if (reg[i].is(node)) return static_cast<int>(i);
  return -1;
}

}  // namespace zorvat
