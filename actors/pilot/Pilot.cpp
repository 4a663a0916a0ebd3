/*
 * Runs a pilot's mech: loadout, stats, movement, aim, fire, damage and co-op input. _step() counts
 * the timers, then either follows a remote player's reports or reads input, moves and acts; aiming
 * and firing come last in both cases. Rail, arc, flame, dash and EMP damage goes through deal(),
 * which also charges the special, and damage taken goes through hurt(), where the shield pays
 * first. net_role decides who acts: a puppet does not step, and a client's own mech leaves shots
 * and dash hits to the host's copy. Stats are worked out from chips and gear at each call, so a
 * new chip counts at once.
 */
#include "actors/pilot/Pilot.hpp"

#include <algorithm>
#include <cmath>

#include "actors/ActorWorld.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "core/Palette.hpp"
#include "data/gear/CallIns.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/gear/Melee.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/Threat.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsLayers.hpp"

namespace zorvat {

namespace {
// These match the 25 and 12 that max_shield() gains from the chip's first and later levels, so
// taking the chip raises the shield as much as its limit.
constexpr float SHIELD_AT_ONCE_FIRST = 25.0f;
constexpr float SHIELD_AT_ONCE_LATER = 12.0f;
constexpr float FLASH_HIT = 0.12f;
constexpr float FLASH_FRIENDLY = 0.08f;
constexpr float HURT_GLOW = 0.45f;
constexpr float DEFAULT_STRIKE_COOLDOWN = 2.2f;
constexpr float MOMENTUM_WINDOW = 2.0f;

// Stops at zero. Timers that are meant to run on below zero, such as _shield_wait, are reduced
// directly instead.
float count_down(float v, float dt) { return std::max(0.0f, v - dt); }
}  // namespace

Pilot::Pilot() : EnemyTarget("Pilot") {
  radius = RADIUS;
  gun = Guns::get_gun(gun_id);
  melee = Melee::get_weapon(melee_id);
  _body.radius = RADIUS;
  _body.layer = LAYER_PILOT;
  // The body collides with walls only; contact with enemies is worked out by distance in
  // _dash_contact().
  _body.mask = LAYER_WALL;
}

int Pilot::_level() const { return Threat::lv(world ? world->threat : 1); }

void Pilot::enter_tree() {
  add_to_group("pilots");
  read_loadout();
  build_look();
  z_index = 1;
  queue_redraw();
}

// Fills gear, stocks and cooldowns from the loadout, once: entering the tree again must not refill
// what was spent. The world has to be set before that first entry, since the gun's rank and the
// number of call-in slots are read from it here.
void Pilot::read_loadout() {
  if (_loaded) return;
  _loaded = true;
  gun_id = LoadoutRecord::item(loadout, "gun");
  gun = Guns::get_gun(gun_id);

  kchips.clear();
  const Json* brought = json::find(loadout, "kchips");
  // The gun is passed in, so gun_id must be settled before the chips are accepted.
  const ActiveChips taken = ActiveChips::accept(brought ? *brought : Json(), gun_id);
  kchips = taken.entries();
  // kv() looks in kchips, so this has to come after the list is filled.
  free_nades = static_cast<int>(std::trunc(kv("sparepin")));

  gold = world && world->game && world->game->gun_rank(gun_id) >= Guns::MAX_RANK;
  if (gold) gun.color = GOLD_COLOR;

  gadget_id = Kit::fix_id("gadget", LoadoutRecord::item(loadout, "gadget"));
  if (!Kit::find_gadget(gadget_id)) gadget_id = "frag";
  grenades = max_grenades();

  missile_id = LoadoutRecord::item(loadout, "missile");
  if (!Kit::find_missile(missile_id)) missile_id = "hunter";
  // Read after the fallback above, because the number of charges comes from the missile in use.
  missiles = max_missiles();

  melee_id = LoadoutRecord::item(loadout, "melee");
  melee = Melee::get_weapon(melee_id);
  paint_id = LoadoutRecord::item(loadout, "paint");
  paint = Paint::tint(paint_id);
  parts = Parts::defaults();
  if (const Json* p = json::find(loadout, "parts"); p && p->is_object()) {
    for (auto slot : Parts::SLOTS) {
      std::string id = json::get_text(*p, slot, "");
      // A slot that is missing or empty keeps the part from Parts::defaults().
      if (id.empty()) continue;
      if (slot == "shoulders") parts.shoulders = id;
      if (slot == "antenna") parts.antenna = id;
      if (slot == "visor") parts.visor = id;
    }
  }

  const int slots = CallIns::slots_for(_level());
  Json list = LoadoutRecord::callins(loadout);
  call_ids.clear();
  // Yields exactly one id per slot. An entry that is absent, empty or not text takes the default
  // at the same index, wrapping round when there are more slots than defaults.
  for (int i = 0; i < slots; ++i) {
    std::string id;
    if (i < static_cast<int>(list.size()) && list[static_cast<std::size_t>(i)].is_string())
      id = list[static_cast<std::size_t>(i)].get<std::string>();
    if (id.empty()) id = std::string(CallIns::DEFAULT[static_cast<std::size_t>(i) % CallIns::DEFAULT.size()]);
    call_ids.push_back(id);
  }
  // Runs parallel to call_ids, one cooldown per slot, all ready at the start.
  call_cd.assign(call_ids.size(), 0.0f);

  zorvation_id = Kit::fix_id("zorvation", LoadoutRecord::item(loadout, "zorvation"));
  if (!Kit::find_zorvation(zorvation_id)) zorvation_id = "overclock";
}

// --- run upgrades and chips ---

int Pilot::chip_level(std::string_view id) const {
  auto it = chip_lv.find(id);
  return it == chip_lv.end() ? 0 : it->second;
}

// A new chip needs a free place; one already held needs to be stackable and below the top level,
// and takes no further place.
bool Pilot::can_add_chip(std::string_view id) const {
  if (!Kit::find_chip(id)) return false;
  int lv = chip_level(id);
  if (lv == 0) return static_cast<int>(chips.size()) < Kit::MAX_CHIPS;
  return Kit::stacks(id) && lv < Kit::MAX_LEVEL;
}

// The bonus of a levelled chip: the base at level 1, one step more for each level after it, 0
// without the chip. up("legs", 0.12, 0.06) at level 3 gives 0.12 + 2 * 0.06 = 0.24.
float Pilot::up(std::string_view id, float base, float step) const {
  int lv = chip_level(id);
  return lv <= 0 ? 0.0f : base + step * static_cast<float>(lv - 1);
}

// Looks in the chips brought with the loadout, which carry a mark and are read with kc() and kv().
// Chips gained with add_chip() are separate: they have levels and are read with chip_level() and
// up().
int Pilot::kc(std::string_view id) const {
  for (const auto& [k, m] : kchips)
    if (k == id) return m;
  return 0;
}

float Pilot::kv(std::string_view id) const {
  int mark = kc(id);
  if (mark <= 0) return 0.0f;
  const MechChipDef& d = Chips::def(id);
  if (d.marks <= 0) return 0.0f;
  // Keeps the index inside the chip's own values: a mark of 5 on a chip with 3 marks reads the
  // third value.
  mark = std::clamp(mark, 1, std::min(Chips::MAX_MARK, d.marks));
  return static_cast<float>(d.v[static_cast<std::size_t>(mark - 1)]);
}

bool Pilot::add_chip(std::string_view id) {
  if (!can_add_chip(id)) return false;
  int lv = chip_level(id);
  if (lv == 0) chips.emplace_back(id);
  chip_lv[std::string(id)] = lv + 1;
  if (id == "shield") shield += lv == 0 ? SHIELD_AT_ONCE_FIRST : SHIELD_AT_ONCE_LATER;
  // The level was raised above, so the limit already counts it: 2 of 2 grenades become 3 of 3.
  if (id == "bandolier") grenades = std::min(grenades + 1, max_grenades());
  return true;
}

bool Pilot::pick_offered(std::string_view id) {
  if (std::find(offered.begin(), offered.end(), id) == offered.end()) return false;
  // Cleared before the chip is added, so an offer is used up even when add_chip() refuses.
  offered.clear();
  return add_chip(id);
}

// --- stats ---

bool Pilot::cloaked() const { return arriving || (zorvation_id == "cloak" && zorvation_left > 0.0f); }

float Pilot::max_shield() const { return BASE_SHIELD + up("shield", 25.0f, 12.0f) + kv("steady"); }

// The factors multiply, so carrying while overclocked applies both the slowdown and the boost.
float Pilot::move_speed() const {
  float s = SPEED * (1.0f + up("legs", 0.12f, 0.06f));
  if (carrying || net_carrying) s *= CARRY_SLOW;
  if (overclocked()) s *= OVERCLOCK_SPEED;
  return s;
}

int Pilot::gun_ap() const { return gun.ap + (has_chip("apround") ? 1 : 0); }

float Pilot::gun_damage() const { return static_cast<float>(gun.damage) * (1.0f + up("heavy", 0.25f, 0.12f)); }

float Pilot::gun_range() const {
  // The two bonuses multiply and kv() is in percent: reach at level 1 with a blueflame value of 20
  // gives 1.3 * 1.2 = 1.56 times the range.
  return static_cast<float>(gun.range) * (1.0f + up("reach", 0.3f, 0.15f)) * (1.0f + kv("blueflame") / 100.0f);
}

// Turns shots per second into seconds per shot. A rate of 5 with rapid at level 1 is 6.25 shots a
// second, or 0.16 s; overclock triples the rate. A rate of zero gives one second instead of a
// division by zero.
float Pilot::fire_interval(float heat) const {
  float r = static_cast<float>(gun.rate) * (1.0f + up("rapid", 0.25f, 0.12f));
  if (kc("overheat") > 0) r *= 1.0f + heat * kv("overheat") / 100.0f;
  if (kc("momentum") > 0 && _since_dash < MOMENTUM_WINDOW) r *= 1.0f + kv("momentum") / 100.0f;
  if (overclocked()) r *= 3.0f;
  return r > 0.0f ? 1.0f / r : 1.0f;
}

float Pilot::gadget_cooldown() const {
  // At level 3 the chip takes off 0.3 + 2 * 0.1 = 0.5, so the cooldown is halved.
  return static_cast<float>(Kit::get_gadget(gadget_id).cooldown) * (1.0f - up("quickgad", 0.3f, 0.1f));
}

int Pilot::max_grenades() const { return 2 + chip_level("bandolier"); }
int Pilot::max_missiles() const { return Kit::get_missile(missile_id).charges; }
float Pilot::missile_cooldown() const { return static_cast<float>(Kit::get_missile(missile_id).cooldown); }

float Pilot::overdrive_time() const {
  return static_cast<float>(Kit::get_zorvation(zorvation_id).time) * (1.0f + up("longod", 0.5f, 0.25f));
}

float Pilot::strike_cooldown() const {
  // A weapon without a cooldown of its own takes the default of 2.2 s, which quickhands at level 1
  // cuts to 1.54 s.
  float cd = melee.cooldown > 0.0 ? static_cast<float>(melee.cooldown) : DEFAULT_STRIKE_COOLDOWN;
  return cd * (1.0f - up("quickhands", 0.3f, 0.1f));
}

float Pilot::dash_cooldown() const { return DASH_COOLDOWN * (1.0f - up("quickdash", 0.3f, 0.1f)); }

float Pilot::shield_delay() const {
  // However strong the chip, at least one second passes before the shield starts to refill.
  return std::max(1.0f, static_cast<float>(Threat::SHIELD_WAIT[static_cast<std::size_t>(_level())]) - kv("quickseal"));
}

float Pilot::call_recharge(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(call_ids.size())) return 0.0f;
  return static_cast<float>(CallIns::get_call(call_ids[static_cast<std::size_t>(slot)]).recharge);
}

bool Pilot::enemy_close() const {
  return world && world->alert_enemy_near(position, static_cast<float>(Threat::CLEAR_RADIUS));
}

// --- the fixed step ---

Vec2 Pilot::move_input() const {
  if (bot) return {};
  Vec2 v = Input::current().get_vector("move_left", "move_right", "move_up", "move_down", MOVE_DEADZONE);
  // Touch replaces keys and stick once it passes its dead zone; the two are not added.
  if (touch_move.length() > TOUCH_MIN) v = touch_move;
  // Caps the length at 1, so a diagonal is no faster than a straight line, while a half-pushed
  // stick still walks slowly.
  return v.limit_length(1.0f);
}

// The move comes before the buttons, so a dash pressed now starts moving in the next step, while
// aim and shots use the position just reached.
void Pilot::_step(float dt) {
  if (net_role == ROLE_PUPPET) return;
  if (dead) return;  // only the pose moves while down
  if (!world || world->finished) return;
  _timers(dt);
  // A client leaves the flag alone here, as only the other modes work it out from what is carried.
  if (world->net_mode != ActorWorld::NET_CLIENT) net_carrying = static_cast<bool>(carrying);
  if (net_role == ROLE_REMOTE) {
    _remote_step(dt);
    return;
  }

  Vec2 input = move_input();
  if (_dash_t > 0.0f) {
    _dash_t = std::max(0.0f, _dash_t - dt);
    // A dash ignores both input and knockback. The knock still decays below, so little of it may
    // be left when the dash ends.
    velocity = _dash_dir * DASH_SPEED;
    // On a client's own mech the dash is movement only; the remote copy strikes enemies in
    // _remote_step().
    if (net_role != ROLE_OWN) _dash_contact();
  } else if (rooted) {
    velocity = {};
  } else {
    velocity = input * move_speed() + _knock;
  }
  _knock = _knock.move_toward({}, KNOCK_DECAY * dt);
  _move(velocity, dt);

  Input& in = Input::current();
  if (!bot && in.is_action_just_pressed("dash") && _dash_cd <= 0.0f) _start_dash(input);
  _grenade_input(dt);
  if (!bot && in.is_action_just_pressed("missile")) fire_missiles();
  // A bot has no buttons and fires its special as soon as the charge is full.
  if (bot ? zorvation_charge >= MAX_CHARGE : in.is_action_just_pressed("zorvation")) _use_zorvation();
  _call_input();
  if (rooted) velocity = {};
  if (!bot && in.is_action_just_pressed("melee") && strike_cd <= 0.0f && _lunge_t <= 0.0f && !rooted) start_strike();
  _melee_step(dt);
  _aim_and_fire(dt);
  queue_redraw();
}

void Pilot::_move(Vec2 vel, float dt) {
  // The body is only a tool for the sweep: position may have been changed since the last move, so
  // it is copied in first and the result copied back.
  _body.position = position;
  // What is left after sliding, so a mech pressed into a wall reads as slowed, not running.
  velocity = world->space().move_and_slide(_body, vel, dt);
  position = _body.position;
}

void Pilot::_remote_step(float dt) {
  // A client's report is outside input: a broken or boastful one must not carry the mech through
  // walls or across the map, so it moves like any body, along the walls.
  if (_believe_remote(net_pos, dt) && !rooted && dt > 0.0f) _follow_remote(dt);
  // Replaces what _move() left in velocity. It does not move the mech; it feeds checks such as the
  // plates chip and turning, so a broken value becomes zero and a large one is capped.
  velocity = std::isfinite(net_vel.x) && std::isfinite(net_vel.y) ? net_vel.limit_length(DASH_SPEED) : Vec2{};
  _punch_t = count_down(_punch_t, dt);
  strike_cd -= dt;
  // The copy is moved by the reports, so the dash timer here only grants the dash's protection and
  // its contact hits.
  if (_dash_t > 0.0f) {
    _dash_t = std::max(0.0f, _dash_t - dt);
    _dash_contact();
  }
  _aim_and_fire(dt);
  queue_redraw();
}

void Pilot::_follow_remote(float dt) {
  // Covers a share of the gap each step: with REMOTE_FOLLOW * dt at 0.2 and a gap of 50, the copy
  // moves 10 px. The cap of 1 prevents overshooting, and the caller ensures dt is above zero.
  Vec2 vel = (net_pos - position) * (std::min(1.0f, REMOTE_FOLLOW * dt) / dt);
  // The glide cuts corners, so after a quick turn round a building the copy can be left with a
  // wall between it and the report, where sliding stalls for good. It then goes round by the
  // grid, as the mech itself did. A report inside a wall came by no path: it is only slid at.
  if (!world->has_los(position, net_pos) && !world->is_wall(world->cell_of(net_pos))) {
    _net_path_t -= dt;
    // Searched again only on the timer, found or not: an unreachable report costs no search a step.
    if (_net_path_t <= 0.0f) {
      _net_path = world->find_path(position, net_pos);
      _net_path_t = REMOTE_PATH_TIME;
    }
    // Drops waypoints that are reached, or not needed because the next one is already in sight.
    // The last one is kept, so the copy still has somewhere to go.
    while (_net_path.size() > 1 && (_net_path.front().distance_to(position) < REMOTE_PATH_NEAR ||
                                    world->has_los(position, _net_path[1])))
      _net_path.erase(_net_path.begin());
    if (!_net_path.empty()) {
      const Vec2 to = _net_path.front() - position;
      // The slowest of three speeds: the glide toward the report, the dash speed, and the speed
      // that reaches the waypoint in this one step.
      const float speed = std::min({vel.length(), DASH_SPEED, to.length() / dt});
      vel = to.length() > 0.001f ? to.normalized() * speed : Vec2{};
    }
  } else {
    _net_path.clear();
    // With the timer at zero, the next loss of sight starts a search at once.
    _net_path_t = 0.0f;
  }
  _move(vel, dt);
}

// Accepts a report only if a dashing mech could have got there since the last accepted one, with
// some slack and a fixed grace. The first call measures from where the mech stands.
bool Pilot::_believe_remote(Vec2 report, float dt) {
  if (!_net_seen) {
    _net_seen = true;
    _net_believed = position;
  }
  // Grows while reports are refused, so the allowed distance grows too: after three steps without
  // an accepted report it covers three steps of dashing. A real player who was refused is thus
  // followed again later.
  _net_wait += dt;
  // Tested first because comparisons with NaN are false, so such a report would pass both the
  // bounds and the distance test.
  if (!std::isfinite(report.x) || !std::isfinite(report.y)) return false;
  const PhysicsSpace& space = world->space();
  const float w = static_cast<float>(space.width()) * space.cell_size();
  const float h = static_cast<float>(space.height()) * space.cell_size();
  if (report.x < 0.0f || report.y < 0.0f || report.x >= w || report.y >= h) return false;
  if (report.distance_to(_net_believed) > DASH_SPEED * _net_wait * REMOTE_SLACK + REMOTE_GRACE) return false;
  _net_believed = report;
  _net_wait = 0.0f;
  return true;
}

void Pilot::_start_dash(Vec2 input) {
  if (rooted) return;
  // The direction is the input if there is any, else the aim, and +x when both are zero, so a dash
  // has a direction to go in.
  _dash_dir = input.length() > DASH_DIR_MIN ? input.normalized() : aim_dir.normalized();
  if (_dash_dir.is_zero_approx()) _dash_dir = {1.0f, 0.0f};
  _dash_hit.clear();
  _since_dash = 0.0f;
  _dash_t = DASH_TIME;
  _dash_cd = dash_cooldown();
  // Leaves a sliver of the wait, so the restock itself still happens in _refill().
  if (has_chip("dashgad") && gadget_cd > 0.0f) gadget_cd = std::max(0.01f, gadget_cd - DASHGAD_CUT);
  world->burst(position, Palette::CYAN, 10, 160.0f, 4.0f);
  world->play("dash");
  if (net_role == ROLE_OWN) _send_act({{"act", "dash"}, {"dir", Json::array({_dash_dir.x, _dash_dir.y})}});
}

void Pilot::_dash_contact() {
  // Enemies within RADIUS + their radius + 12 px are struck once per dash through `deal`.
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (e->position.distance_to(position) > RADIUS + e->radius + DASH_REACH) continue;
    if (std::any_of(_dash_hit.begin(), _dash_hit.end(), [e](const Handle<Node>& h) { return h.get() == e; })) continue;
    // Noted before the hit, so an enemy that stays in contact over several steps is struck once
    // per dash.
    _dash_hit.emplace_back(e);
    world->anim("spark", e->position, DASH_SPARK, Palette::CYAN);
    deal(e, DASH_DAMAGE, _dash_dir * DASH_PUSH, EnemyBody::FULL_AP);
    if (!e->dead) e->stagger(DASH_STAGGER);
    world->play("melee");
  }
}

// Gives back one unit per cooldown until the stock is full. Below full, a cd of zero restocks on
// the very next step, so code that spends a unit has to start cd itself.
void Pilot::_refill(int& stock, float& cd, int most, float cooldown, float dt) {
  if (stock >= most) {
    cd = 0.0f;
    return;
  }
  cd -= dt;
  if (cd > 0.0f) return;
  ++stock;
  cd = stock < most ? cooldown : 0.0f;
}

void Pilot::_timers(float dt) {
  _fire_cd -= dt;
  _dash_cd -= dt;
  _since_dash += dt;
  _flash = count_down(_flash, dt);
  hurt_glow = count_down(hurt_glow, dt);
  _refill(missiles, missile_cd, max_missiles(), missile_cooldown(), dt);
  _refill(grenades, gadget_cd, max_grenades(), gadget_cooldown(), dt);
  for (float& cd : call_cd) cd = count_down(cd, dt);
  if (zorvation_left > 0.0f) {
    zorvation_left = count_down(zorvation_left, dt);
    if (zorvation_id == "repair") hp = std::min(MAX_HP, hp + REPAIR_RATE * dt);
  }
  ghost_t = count_down(ghost_t, dt);
  if (kc("overheat") > 0) {
    // Heat uses the target and firing state that the previous step's aiming left behind.
    EnemyBody* now = target.get();
    if (firing && now && !now->dead && now == _heat_target.get()) {
      // Heat climbs from 0 to 1 in HEAT_RISE_TIME on one target and otherwise falls by 1 a second,
      // so switching targets cools the gun for a step rather than resetting it.
      _heat = std::min(1.0f, _heat + dt / HEAT_RISE_TIME);
    } else {
      _heat = std::max(0.0f, _heat - dt);
    }
    _heat_target = now;
  }
  if (_echo_t > 0.0f) {
    _echo_t -= dt;
    if (_echo_t <= 0.0f) {
      _echo_t = 0.0f;
      // The second rail shot keeps the first one's direction but leaves from where the mech is
      // now. A value of 40 gives it 0.4 of the damage.
      if (!dead) _rail_shot(_echo_dir, kv("echo") / 100.0f);
    }
  }

  const auto level = static_cast<std::size_t>(_level());
  // Runs on below zero on purpose: the self-repair test below reads the time since the last hit
  // from it.
  _shield_wait -= dt;
  shield_blocked = false;
  if (_shield_wait <= 0.0f && shield < max_shield()) {
    float rate = static_cast<float>(Threat::SHIELD_RATE[level]);
    // From this threat level on, an alert enemy nearby slows the refill instead of stopping it,
    // and shield_blocked records that.
    if (_level() >= Threat::CLEAR_FROM && enemy_close()) {
      shield_blocked = true;
      rate *= static_cast<float>(Threat::CLOSE_RATE);
    }
    shield = std::min(max_shield(), shield + rate * dt);
  }

  const float repair = static_cast<float>(Threat::SELF_REPAIR[level]);
  const float cap = MAX_HP * static_cast<float>(Threat::SELF_REPAIR_CAP);
  // A hit sets _shield_wait to shield_delay(), so the difference is the time since then. With a
  // delay of 5 and a repair wait of 8, repair starts at -3, which is 8 seconds after the hit. It
  // stops at the cap, short of full health if the cap is below 1.
  if (repair > 0.0f && _shield_wait <= shield_delay() - static_cast<float>(Threat::SELF_REPAIR_WAIT) && hp < cap)
    hp = std::min(cap, hp + repair * dt);
}

// --- damage ---

bool Pilot::takes_hits() const { return !dead && _dash_t <= 0.0f && !immune && world && !world->finished; }

void Pilot::hurt_and_shove(float amount, Vec2 from, const std::string& by, Vec2 shove) {
  if (!takes_hits()) return;
  hurt(amount, from, by);
  _knock += shove;
}

// Scales the damage first, by threat, glass and plates, then takes it from the shield and the rest
// from health: 25 against a shield of 10 costs 10 shield and 15 health.
void Pilot::hurt(float amount, Vec2 from, const std::string&) {
  if (!takes_hits()) return;
  amount *= static_cast<float>(Threat::HIT[static_cast<std::size_t>(_level())]);
  if (world->has_mod("glass")) amount *= 2.0f;
  if (has_chip("plates") && velocity.length() < PLATES_SPEED) amount *= 1.0f - up("plates", 0.3f, 0.1f);

  _shield_wait = shield_delay();
  _flash = FLASH_HIT;
  hurt_glow = HURT_GLOW;
  world->play("hurt");
  _knock += (position - from).normalized() * HURT_KNOCK;

  const bool had_shield = shield > 0.0f;
  const float absorbed = std::min(shield, amount);
  shield -= absorbed;
  amount -= absorbed;
  // Only the hit that empties the shield plays the break; with no shield left, later hits flinch.
  if (had_shield && shield <= 0.0f) {
    _shield_break();
  } else {
    play_act("flinch");
  }

  hp -= amount;
  if (hp > 0.0f) return;
  if (kc("laststand") > 0 && !last_stand_used) {
    last_stand_used = true;
    hp = 1.0f;
    // Keeps a longer timer if one is running. Until it ends takes_hits() is false, so the last
    // point of health is not lost to the next hit.
    _dash_t = std::max(_dash_t, kv("laststand"));
    world->burst(position, Palette::VIOLET, 26, 260.0f, 5.0f);
    world->float_text(position + Vec2{0.0f, -80.0f}, "LAST STAND!", Palette::VIOLET);
    world->say("Last Stand chip fired. That was your one free pass. Get clear!");
    return;
  }
  _go_down();
}

// Friendly fire wears down the shield and never touches health; once the shield is gone it does
// nothing, not even knock the mech back. Threat does not scale it.
void Pilot::friendly_hit(float amount, Vec2 from, const std::string&) {
  if (dead || _dash_t > 0.0f || immune || !world || world->finished || shield <= 0.0f) return;
  shield -= std::min(shield, amount);
  _shield_wait = shield_delay();
  _flash = FLASH_FRIENDLY;
  _knock += (position - from).normalized() * FRIENDLY_KNOCK;
  if (shield <= 0.0f) {
    shield = 0.0f;
    _shield_break();
  }
}

void Pilot::_shield_break() {
  play_act("shield");
  world->burst(position + Vec2{0.0f, -50.0f}, Palette::CYAN, 22, 260.0f, 4.0f);
  world->float_text(position + Vec2{0.0f, -95.0f}, "SHIELD DOWN", Palette::CYAN);
  world->play("shield_down");
}

void Pilot::_go_down() {
  hp = 0.0f;
  dead = true;
  down_t = 0.0f;
  revive = 0.0f;
  visible = true;
  world->burst(position, Palette::CYAN, 30, 300.0f, 6.0f);
  queue_redraw();
  // Told last, when health, dead and the revive counters already describe a downed pilot.
  world->on_pilot_down(*this);
}

void Pilot::get_up() {
  dead = false;
  hp = GET_UP_HP;
  revive = 0.0f;
  down_t = 0.0f;
  revive_t = REVIVE_ANIM;
  visible = true;
  // Protects the mech just after rising, because takes_hits() is false while this timer runs.
  _dash_t = GET_UP_TIME;
  if (world) {
    world->burst(position, Palette::GREEN, 24, 240.0f, 5.0f);
    world->float_text(position + Vec2{0.0f, -70.0f}, "BACK UP!", Palette::GREEN);
    world->play("pickup");
  }
  queue_redraw();
}

void Pilot::on_relay_done() {
  zorvation_charge = std::min(MAX_CHARGE, zorvation_charge + RELAY_CHARGE);
  if (has_chip("relayheal")) hp = std::min(MAX_HP, hp + RELAY_HEAL);
}

// --- aim and gun ---

bool Pilot::auto_aim_on() const {
  if (bot) return true;
  // A remote copy follows its own player's setting, not the one on this machine.
  if (net_role == ROLE_REMOTE) return net_auto;
  return !world || !world->game || world->game->data.get_bool("auto_aim", true);
}

bool Pilot::_sees(Vec2 to) const { return !world->space().intersect_ray(position, to).has_value(); }

Vec2 Pilot::_ray_end(Vec2 from, Vec2 to) const {
  auto hit = world->space().intersect_ray(from, to);
  return hit ? hit->point : to;
}

Color Pilot::_gun_color() const { return Color::hex(gun.color); }

// Picks the nearest alerted enemy in range and in sight, counting poorly pierced ones
// ARMOR_PENALTY farther away. Sleeping enemies are left alone, so auto aim does not start a fight.
EnemyBody* Pilot::_auto_target() const {
  if (!world) return nullptr;
  const float range = gun_range();
  EnemyBody* best = nullptr;
  float best_score = 0.0f;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (!e->alerted) continue;
    const float d = position.distance_to(e->position);
    // The range is tested first, which spares a ray for enemies too far away anyway.
    if (d > range || !_sees(e->position)) continue;
    float score = d;
    if (e->armor_k(gun_ap(), {}, this) < ARMOR_HALF) score += ARMOR_PENALTY;
    if (!best || score < best_score) {
      best = e;
      best_score = score;
    }
  }
  return best;
}

// Finds the enemy closest in angle to the given direction, within SNAP_ANGLE, in range and in
// sight. Distance does not matter, and unlike _auto_target() it also takes enemies that are not
// alerted.
EnemyBody* Pilot::_pick_target_near(Vec2 dir) const {
  if (!world || dir.is_zero_approx()) return nullptr;
  const float range = gun_range();
  const Vec2 want = dir.normalized();
  EnemyBody* best = nullptr;
  float best_angle = SNAP_ANGLE;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    const Vec2 to = e->position - position;
    if (to.is_zero_approx() || to.length() > range || !_sees(e->position)) continue;
    const Vec2 u = to.normalized();
    // atan2 of cross and dot gives the signed angle between the two directions, without any
    // wrapping at half a turn.
    const float angle = std::abs(std::atan2(want.cross(u), want.dot(u)));
    if (angle < best_angle) {
      best = e;
      best_angle = angle;
    }
  }
  return best;
}

// The offset from the muzzle point to where the barrel is drawn. Taking off dir * MUZZLE cancels
// the muzzle's own offset, so muzzle + gun_lift(dir) is measured from the mech's centre. In this
// code it places flashes, not hits.
Vec2 Pilot::gun_lift(Vec2 dir) const {
  const Vec2 side{-dir.y, dir.x};  // a quarter turn clockwise on screen
  Vec2 g = (dir * 0.95f + side * 0.6f) * 41.0f;
  g = Vec2{g.x, g.y * 0.72f};
  return g + Vec2{0.0f, -BARREL_HEIGHT} - dir * MUZZLE;
}

// Hand aim wins over auto aim, and without either the mech turns toward its movement. Among the
// hand inputs, touch replaces the stick and a held fire button on the mouse replaces both.
void Pilot::_aim_and_fire(float dt) {
  Input& in = Input::current();
  bool has_hand = false;
  bool hand_fires = false;
  Vec2 hand;
  if (net_role == ROLE_REMOTE) {
    if (net_manual && !net_aim.is_zero_approx()) {
      hand = net_aim.normalized();
      has_hand = hand_fires = true;
    }
  } else if (!bot) {
    Vec2 stick = in.get_vector("aim_left", "aim_right", "aim_up", "aim_down");
    if (touch_aim.length() > TOUCH_AIM_MIN) stick = touch_aim;
    if (stick.length() > STICK_AIM_MIN) {
      hand = stick.normalized();
      has_hand = hand_fires = true;
    }
    const std::optional<Vec2> mouse = in.has_touchscreen() ? std::nullopt : world->pointer();
    if (mouse) {
      if (!_mouse_noted || mouse->distance_to(_mouse_last) > MOUSE_MOVE_MIN) {
        // The first sighting only notes the pointer, so a mouse that has not moved since the start
        // does not take over the aim.
        if (_mouse_noted) _mouse_aim_t = MOUSE_AIM_TIME;
        _mouse_noted = true;
        _mouse_last = *mouse;
      }
      _mouse_aim_t = count_down(_mouse_aim_t, dt);
      const Vec2 to = *mouse - position;
      if (!to.is_zero_approx()) {
        if (in.is_action_pressed("fire")) {
          hand = to.normalized();
          // The branch after this one aims without firing: it needs auto aim off, a recently moved
          // mouse and no stick input.
          has_hand = hand_fires = true;
        } else if (!auto_aim_on() && _mouse_aim_t > 0.0f && !has_hand) {
          hand = to.normalized();
          has_hand = true;
        }
      }
    }
  }
  _net_manual_now = has_hand && hand_fires;

  // Chosen even under hand aim, since heat, rockets and the arc use it too. A cloaked mech gets no
  // target and so does not open fire by itself.
  target = (auto_aim_on() && !cloaked()) ? _auto_target() : nullptr;

  if (has_hand) {
    aim_dir = hand;
    firing = hand_fires;
    // Bends the hand's direction onto an enemy within SNAP_ANGLE, so a near miss of the stick
    // still hits.
    if (EnemyBody* snap = _pick_target_near(hand)) aim_dir = ShotRules::away(position, snap->position);
  } else if (EnemyBody* t = target.get()) {
    aim_dir = ShotRules::away(position, t->position);
    firing = true;
  } else {
    firing = false;
    if (velocity.length() > TURN_MIN_SPEED && _dash_t <= 0.0f) {
      const Vec2 to = velocity.normalized();
      const float turn = std::atan2(aim_dir.cross(to), aim_dir.dot(to));
      // Turns by a share of the remaining angle; the cap of 1 keeps a long step from turning past
      // the goal.
      aim_dir = aim_dir.rotated(turn * std::min(1.0f, TURN_RATE * dt)).normalized();
    }
  }
  // Only the firing is dropped; the aim worked out above stays.
  if (world->has_mod("blades")) firing = false;
  // A hair of slack so rounding never costs a whole step at rates that divide the step rate.
  if (firing && _fire_cd <= FIRE_SLACK) {
    _fire_cd = fire_interval(_heat);
    _fire();
  }
}

void Pilot::_fire() {
  play_act("recoil");
  // A client's own mech leaves the shot to the host's copy.
  if (net_role == ROLE_OWN) return;
  const Vec2 muzzle = position + aim_dir * MUZZLE;
  const Color color = _gun_color();
  // The actor layer owns the bolt. The returned pointer is there so the rocket branch can fill in
  // its blast and homing.
  auto spawn = [&](float offset) -> Bolt* {
    auto b = std::make_unique<Bolt>();
    b->position = muzzle;
    b->setup_from_pilot(*this, aim_dir.rotated(offset), color);
    return world->actor_layer().add_child(std::move(b));
  };
  const int n = std::max(1, gun.pellets);
  const auto spread = static_cast<float>(gun.spread);
  if (gun.kind == "bolt") {
    for (int i = 0; i < n; ++i) spawn(fan_offset(i, n, spread) + world->rng.randf_range(-PELLET_JITTER, PELLET_JITTER));
  } else if (gun.kind == "rocket") {
    const int count = gun.pellets + static_cast<int>(kv("hive"));
    EnemyBody* home = target.get();
    // Under hand aim or with auto aim off, the rockets home on whatever lies nearest the aim line.
    if (!home) home = _pick_target_near(aim_dir);
    for (int i = 0; i < count; ++i) {
      Bolt* b = spawn(fan_offset(i, count, spread));
      b->is_rocket = true;
      b->blast = static_cast<float>(gun.blast);
      b->blast_damage = static_cast<float>(gun.blast_damage);
      b->homing = home;
    }
  } else if (gun.kind == "rail") {
    _rail_shot(aim_dir, 1.0f);
    if (kc("echo") > 0) {
      _echo_t = ECHO_DELAY;
      _echo_dir = aim_dir;
    }
  } else if (gun.kind == "arc") {
    _arc(muzzle, color);
  } else if (gun.kind == "flame") {
    _flame(muzzle, color);
  }
  world->play("shot_" + gun_id);
  world->anim("muzzle", muzzle + gun_lift(aim_dir), 2.0f, color, aim_dir.angle());
}

float Pilot::fan_offset(int i, int count, float spread) {
  // A lone shot flies straight down the aim; several share the spread evenly.
  if (count <= 1) return 0.0f;
  // Three shots over a spread of 0.4 leave at -0.2, 0 and 0.2.
  return -spread / 2.0f + spread * static_cast<float>(i) / static_cast<float>(count - 1);
}

// Hits every enemy touching the line from the muzzle to the first wall or the end of the range, so
// it passes through them all. A power below 1 is the echo, with less damage, a paler line and a
// weaker shake.
void Pilot::_rail_shot(Vec2 d, float power) {
  const Vec2 muzzle = position + d * MUZZLE;
  Color color = _gun_color();
  if (power < 1.0f) color = color.lightened(0.35f);
  const Vec2 end = _ray_end(muzzle, muzzle + d * gun_range());
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (geo::distance_to_segment(e->position, muzzle, end) <= e->radius + RAIL_MARGIN)
      deal(e, gun_damage() * power, d * static_cast<float>(gun.knockback), gun_ap());
  }
  world->line_flash(muzzle + gun_lift(d), end + Vec2{0.0f, -22.0f}, color, power >= 1.0f ? 5.0f : 3.5f);
  world->shake(4.0f * power);
}

void Pilot::_arc(Vec2 muzzle, Color color) {
  EnemyBody* cur = target.get();
  if (!cur || cur->dead) cur = _pick_target_near(aim_dir);
  if (!cur) {
    // With nobody to hit, the arc still shows a short flash that ends at a wall, and deals
    // nothing.
    world->line_flash(muzzle, _ray_end(muzzle, muzzle + aim_dir * (ARC_BLIND_REACH * gun_range())), color, 2.0f, true);
    return;
  }
  // Counts the leaps after the first hit: 3 jumps can strike 4 enemies. A gun without its own
  // number uses ARC_CHAINS.
  const int jumps = (gun.chains > 0 ? gun.chains : ARC_CHAINS) + (has_chip("ricochet") ? 1 : 0) +
                    static_cast<int>(kv("fork"));
  const float reach = gun.chain_range > 0.0 ? static_cast<float>(gun.chain_range) : ARC_CHAIN_RANGE;
  std::vector<EnemyBody*> hit;
  Vec2 from = muzzle + gun_lift(aim_dir);
  for (int i = 0; i <= jumps && cur; ++i) {
    world->line_flash(from, cur->position, color, 3.0f, true);
    hit.push_back(cur);
    // Taken before the damage, so the next leap starts where this flash ended.
    const Vec2 at = cur->position;
    // The first enemy takes full damage, since the power of 0 is 1, and each leap multiplies by
    // ARC_FALLOFF once more.
    deal(cur, gun_damage() * std::pow(ARC_FALLOFF, static_cast<float>(i)), {}, gun_ap());
    from = at;
    EnemyBody* next = nullptr;
    float best = reach;
    for (EnemyBody* e : ShotRules::living_enemies(*world)) {
      // An enemy is struck once per shot, so two close together cannot pass the arc back and
      // forth.
      if (std::find(hit.begin(), hit.end(), e) != hit.end()) continue;
      const float d = e->position.distance_to(at);
      if (d < best) {
        best = d;
        next = e;
      }
    }
    cur = next;
  }
}

void Pilot::_flame(Vec2 muzzle, Color color) {
  const float reach = gun_range();
  const float half = static_cast<float>(gun.spread) / 2.0f;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    const Vec2 to = e->position - position;
    // The edge counts, not the centre: an enemy of radius 30 at 220 is inside a reach of 200. The
    // angle below is tested on the centre.
    if (to.length() - e->radius > reach) continue;
    const Vec2 u = to.is_zero_approx() ? aim_dir : to.normalized();
    if (std::abs(std::atan2(aim_dir.cross(u), aim_dir.dot(u))) > half || !_sees(e->position)) continue;
    deal(e, gun_damage(), aim_dir * static_cast<float>(gun.knockback), gun_ap());
    if (!e->dead) e->burn(static_cast<float>(gun.burn), this);
  }
  world->flame_fx(muzzle, aim_dir, reach, half, kc("blueflame") > 0 ? Color::hex(BLUE_FLAME) : color);
}

// --- hits and the special ---

void Pilot::deal(EnemyBody* e, float amount, Vec2 push, int ap) {
  // Callers loop over lists made before their first hit, so an enemy may have died by the time its
  // turn comes.
  if (!e || e->dead || e->is_queued_for_deletion() || !world) return;
  if (world->has_mod("glass")) amount *= GLASS_DEAL;
  const float applied = e->hurt(amount, push, this, ap);
  // Enemies killed by the chain's own blast come back through here, and the flag keeps them from
  // setting off blasts of their own.
  if (e->dead && has_chip("chain") && !chaining) _kill_chain(*e);
  if (has_chip("shock")) e->slow(SHOCK_SLOW);
  // The special does not recharge while it runs. Charge follows the damage that hurt() reports,
  // not the amount asked for; the charge chip at level 2 gives 1 + 0.4 + 0.2 = 1.6 times as much.
  if (zorvation_left <= 0.0f) {
    const float gain = applied / CHARGE_PER * (1.0f + up("charge", 0.4f, 0.2f));
    zorvation_charge = std::min(MAX_CHARGE, zorvation_charge + gain);
  }
}

void Pilot::_kill_chain(EnemyBody& dead_one) {
  chaining = true;
  const Vec2 at = dead_one.position;
  world->anim("explosion", at, 1.6f, Color{1.0f, 0.8f, 0.6f});
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (e->position.distance_to(at) <= CHAIN_RADIUS + e->radius)
      deal(e, CHAIN_DAMAGE, ShotRules::away(at, e->position) * CHAIN_PUSH, EnemyBody::FULL_AP);
  }
  chaining = false;
}

void Pilot::_use_zorvation() {
  if (!world || zorvation_charge < MAX_CHARGE || zorvation_left > 0.0f) return;
  // A client's own mech asks the host, whose copy starts it; the snapshot brings the state back.
  if (net_role == ROLE_OWN) {
    _send_act({{"act", "od"}});
    return;
  }
  zorvation_charge = 0.0f;
  // Set before the effects below, so while this is above zero the EMP's own hits add no charge.
  zorvation_left = overdrive_time();
  world->play("zorvation");
  world->shake(8.0f);
  world->burst(position, Palette::PINK, 24, 260.0f, 5.0f);
  if (zorvation_id == "overclock") {
    play_act("overclock");
    world->say("Overclock! Everything we've got, for eight seconds.");
  } else if (zorvation_id == "repair") {
    shield = max_shield();
    world->say("Patching us up. Hang on.");
  } else if (zorvation_id == "cloak") {
    world->say("Cloaked. They can't see us. Go for takedowns!");
    // Attacks being wound up are called off, except those of bosses and sentries.
    for (EnemyBody* e : ShotRules::living_enemies(*world))
      if (!e->is_boss() && e->kind != "sentry") e->_windup = 0.0f;
  } else if (zorvation_id == "emp") {
    world->say("EMP!");
    _emp_blast();
  }
}

void Pilot::_emp_blast() {
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (e->position.distance_to(position) > EMP_RADIUS + e->radius) continue;
    // Electronic enemies take their own damage amount, and bosses below get their own stun time.
    deal(e, e->is_electronic() ? EMP_MACHINE : EMP_OTHER, ShotRules::away(position, e->position) * EMP_PUSH,
         EnemyBody::FULL_AP);
    if (!e->dead) e->stun_at_least(e->is_boss() ? EMP_BOSS_STUN : EMP_STUN);
  }
  if (tree()) {
    // Bolts are compared in global coordinates and by their centre alone, whereas enemies above
    // also count their radius.
    const Vec2 at = get_global_position();
    for (Node* n : tree()->get_nodes_in_group("enemy_bolts")) {
      auto* b = dynamic_cast<CanvasItem*>(n);
      if (b && !b->is_queued_for_deletion() && b->get_global_position().distance_to(at) <= EMP_RADIUS) b->queue_free();
    }
  }
  world->emp_fx(position, EMP_RADIUS);
  world->shake(12.0f);
  world->hitstop(0.06f);
}

}  // namespace zorvat

// --- co-op ---

namespace zorvat {

namespace {
// Limits handed to get_vector() for each reported vector; whether a position is believable is
// judged later, in _believe_remote().
constexpr float NET_POS_MAX = 1.0e6f;
constexpr float NET_VEL_MAX = 1.0e5f;
constexpr float NET_AIM_MAX = 2.0f;
}  // namespace

NetValue Pilot::net_input_state() const {
  // Reads the setting itself, which the host's copy then returns from auto_aim_on() as net_auto.
  const bool own_auto = !world || !world->game || world->game->data.get_bool("auto_aim", true);
  NetValue in = NetValue::record();
  in.set("pos", NetValue(position));
  in.set("vel", NetValue(velocity));
  in.set("aim", NetValue(aim_dir));
  in.set("manual", NetValue(_net_manual_now));
  in.set("auto", NetValue(own_auto));
  return in;
}

bool Pilot::net_apply_input(const NetValue& input) {
  const auto pos = input.field("pos").get_vector(NET_POS_MAX);
  const auto vel = input.field("vel").get_vector(NET_VEL_MAX);
  const auto aim = input.field("aim").get_vector(NET_AIM_MAX);
  const auto manual = input.field("manual").get_bool();
  const auto automatic = input.field("auto").get_bool();
  // Nothing is stored until all five fields have been read, so a bad record leaves the last good
  // input in force.
  if (!pos || !vel || !aim || !manual || !automatic) return false;
  net_pos = *pos;
  net_vel = *vel;
  net_aim = *aim;
  net_manual = *manual;
  net_auto = *automatic;
  return true;
}

void Pilot::net_visual() {
  // _step() returns early for puppets and downed mechs, so their pose is advanced here by a fixed
  // step.
  if (net_role == ROLE_PUPPET || dead) pose(NET_POSE_STEP);
  queue_redraw();
}

}  // namespace zorvat
