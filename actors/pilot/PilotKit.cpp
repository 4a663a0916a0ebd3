// The pilot's close and heavy weapons: melee strikes and takedowns, grenades, missile salvos and
// the aiming of call-ins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/ordnance/CallIn.hpp"
#include "actors/ordnance/Grenade.hpp"
#include "actors/ordnance/Missile.hpp"
#include "actors/ordnance/ShotRules.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/physics/PhysicsSpace.hpp"

namespace zorvat {

namespace {
// Rows leave out what they share with the fist.
float or_default(double v, float fallback) { return v > 0.0 ? static_cast<float>(v) : fallback; }
// Zero and negative both count as missing, so a row cannot ask for a true zero through these
// helpers.
int or_default(int v, int fallback) { return v > 0 ? v : fallback; }

// Unsigned angle in radians, from 0 to pi. A zero vector gives 0, so an enemy standing exactly on
// the pilot counts as straight ahead and passes the arc and aim tests.
float angle_between(Vec2 a, Vec2 b) {
  if (a.is_zero_approx() || b.is_zero_approx()) return 0.0f;
  return std::abs(std::atan2(a.cross(b), a.dot(b)));
}

bool alive(const EnemyBody* e) { return e && !e->dead && !e->is_queued_for_deletion(); }

// Keeps the direction and shortens only the distance. A point already within reach comes back
// unchanged.
Vec2 pull_in(Vec2 from, Vec2 at, float reach) {
  const Vec2 to = at - from;
  return to.length() > reach ? from + to.normalized() * reach : at;
}

// Written as [x, y], the two-number shape that map_point and unit_dir accept when take_act reads
// an act.
Json point_json(Vec2 p) { return Json::array({p.x, p.y}); }

}  // namespace

void Pilot::_send_act(Json act) {
  if (act_out) act_out(act);
}

// The health changes before the world check, so a pilot without a world still heals and only the
// floating number is lost.
void Pilot::heal(float amount) {
  hp = std::min(MAX_HP, hp + amount);
  if (!world) return;
  char text[16];
  std::snprintf(text, sizeof text, "+%d", static_cast<int>(amount));
  world->float_text(position + Vec2{0.0f, -60.0f}, text, Palette::GREEN);
}

// --- melee ---

void Pilot::start_strike() {
  // This only picks the target, direction and duration. The damage comes later, when _melee_step
  // ends the lunge and calls _land_strike.
  if (!world) return;
  play_act("melee");
  strike_cd = strike_cooldown();
  _strike_boost = _since_dash <= DASH_STRIKE_WINDOW;
  const bool lunges = melee.jumps || _strike_boost;
  // A lunge searches as far as it can travel, a standing strike only as far as the arm plus some
  // slack. With no values in the row that is 270, times DASH_LUNGE after a dash, against 135 +
  // REACH_SLACK.
  const float reach = lunges ? or_default(melee.lunge, 270.0f) * (_strike_boost ? DASH_LUNGE : 1.0f)
                             : or_default(melee.reach, 135.0f) + REACH_SLACK;
  EnemyBody* best = nullptr;
  float best_score = 0.0f;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    // Measured to the edge of the body, so a large enemy is in reach sooner than a small one at
    // the same centre distance.
    const float d = position.distance_to(e->position) - e->radius;
    if (d > reach || !world->has_los(position, e->position)) continue;
    // The lowest score wins. Being off aim adds a cost instead of ruling an enemy out, so one
    // behind the pilot is still picked when nothing better is near.
    const float score = d + (angle_between(aim_dir, e->position - position) >= OFF_AIM ? OFF_AIM_COST : 0.0f);
    if (!best || score < best_score) {
      best = e;
      best_score = score;
    }
  }
  // Stored even when null, so a miss cannot chase the target of an earlier strike.
  _lunge_target = best;
  if (best) {
    _punch_dir = ShotRules::away(position, best->position);
  } else {
    _punch_dir = aim_dir;
    // Replaces the full cooldown set above, since nothing was found to strike.
    strike_cd = MISS_COOLDOWN;
  }
  _lunge_t = lunges ? LUNGE_TIME : (best ? STRIKE_TIME : MISS_TIME);
  world->play("dash");
}

void Pilot::_melee_step(float dt) {
  strike_cd -= dt;
  _punch_t = std::max(0.0f, _punch_t - dt);
  // With no lunge under way only the two timers run, so _land_strike is not reached from here.
  if (_lunge_t <= 0.0f) return;
  _lunge_t -= dt;
  bool stopped = false;
  // The target is looked up again each step because it may die or be removed during the lunge. In
  // that case the last _punch_dir stays and the lunge runs out its time.
  if (EnemyBody* t = _lunge_target.get(); alive(t)) {
    _punch_dir = ShotRules::away(position, t->position);
    stopped = position.distance_to(t->position) <= RADIUS + t->radius + LUNGE_STOP;
  }
  if (!stopped) _move(_punch_dir * LUNGE_SPEED, dt);
  // Touching the target and running out of time both land the strike. Zeroing _lunge_t is what
  // limits a lunge to one landing.
  if (stopped || _lunge_t <= 0.0f) {
    _lunge_t = 0.0f;
    _land_strike();
  }
}

// Resolves the strike at the pilot's current position and returns whether it touched an enemy. The
// ROLE_OWN branch deals no damage and returns false; it sends the act that take_act resolves on
// another copy.
bool Pilot::_land_strike() {
  if (!world) return false;
  _punch_t = PUNCH_SHOW;
  const float reach = or_default(melee.reach, 135.0f);
  const std::string style = melee.style.empty() ? std::string("punch") : std::string(melee.style);
  const Color color = Color::hex(melee.color.empty() ? std::string_view("#4FE3F0") : melee.color);
  EnemyBody* main = _lunge_target.get();
  if (!alive(main)) main = nullptr;

  if (net_role == ROLE_OWN) {
    world->punch_fx(position, _punch_dir, reach, style, color);
    // A target of 0 is what take_act reads as no enemy named, so the receiving copy finds whom it
    // hits from the position, direction and arc.
    _send_act({{"act", "land"},
               {"dir", point_json(_punch_dir)},
               {"target", 0},
               {"boost", _strike_boost},
               {"at", point_json(position)}});
    if (_strike_boost) ++dash_strikes;
    return false;
  }

  const bool slam = style == "slam";
  const bool jab = style == "jab";
  // The arc is the half-angle to each side of _punch_dir: the default 1.05 is about 60 degrees
  // left and right. A value of pi or more skips the angle test below and strikes all round.
  const float arc = or_default(melee.arc, 1.05f);
  const float stagger = or_default(melee.stagger, 0.8f);
  const float damage =
      or_default(static_cast<double>(melee.damage), 120.0f) * (_strike_boost ? 2.0f : 1.0f) * (1.0f + up("heavyhands", 0.35f, 0.15f));
  bool hit = false;
  std::vector<EnemyBody*> struck;
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    if (!alive(e)) continue;
    const Vec2 to = e->position - position;
    if (to.length() - e->radius > reach) continue;
    if (arc < geo::PI && angle_between(_punch_dir, to) > arc) continue;
    // No strike reaches round a corner or through a wall.
    if (!world->has_los(position, e->position)) continue;
    hit = true;
    // An unaware enemy, or any enemy while the pilot is cloaked, is taken down outright unless it
    // is a brute, boss or heavy. The continue skips damage and stagger and keeps it out of struck,
    // so a jab cannot zap from it.
    if ((!e->alerted || cloaked()) && e->kind != "brute" && !e->is_boss() && !e->is_heavy()) {
      ++takedowns;
      if (kc("ghoststep") > 0) ghost_t = kv("ghoststep");
      if (has_chip("ghost")) zorvation_charge = std::min(MAX_CHARGE, zorvation_charge + GHOST_CHARGE);
      if (has_chip("vampire")) heal(VAMPIRE_HEAL);
      world->float_text(e->position + Vec2{0.0f, -(e->radius + 24.0f)}, "TAKEDOWN", Palette::CYAN);
      e->takedown();
      continue;
    }
    // Without a living lunge target, every enemy in the arc counts as main and takes the full
    // share.
    const bool is_main = main ? e == main : true;
    // From a base of 120, a side enemy takes 72 from a slam and 42 from any other style.
    float share = is_main ? 1.0f : (slam ? 0.6f : 0.35f);
    // Unaware enemies of ordinary kinds were already taken down above, so this bonus can only
    // reach brutes, bosses and heavies.
    const bool sneak = !e->alerted && !e->searching;
    if (sneak) share *= SNEAK_FACTOR;
    if (is_main) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", static_cast<int>(damage * share));
      world->float_text(e->position + Vec2{0.0f, -(e->radius + 24.0f)}, text,
                        _strike_boost || sneak ? Palette::AMBER : Palette::INK);
      if (sneak) world->float_text(e->position + Vec2{0.0f, -(e->radius + 52.0f)}, "SNEAK ATTACK!", Palette::CYAN);
    }
    const float knock = (is_main ? MAIN_KNOCK : SIDE_KNOCK) * (slam ? SLAM_KNOCK : 1.0f);
    deal(e, damage * share, ShotRules::away(position, e->position) * knock, EnemyBody::FULL_AP);
    // Checked after deal, since the blow may have killed. The dead are neither staggered nor added
    // to struck.
    if (e->dead) {
      if (has_chip("vampire")) heal(VAMPIRE_HEAL);
      continue;
    }
    struck.push_back(e);
    // A jab staggers everyone it hits for the full time; other styles shorten it for side enemies.
    e->stagger(is_main || jab ? stagger : SIDE_STAGGER * stagger);
  }

  // The zaps all start from the first enemy that survived the blow, not from one victim to the
  // next, and the range is measured from that enemy instead of the pilot.
  if (jab && !struck.empty()) {
    EnemyBody* first = struck.front();
    int left = or_default(melee.zap_count, 2);
    const float range = or_default(melee.zap_range, 240.0f);
    const float zap = or_default(static_cast<double>(melee.zap_damage), 30.0f);
    for (EnemyBody* e : ShotRules::living_enemies(*world)) {
      // Each zap deals damage, so the source is checked again before every jump, along with the
      // number left.
      if (left <= 0 || !alive(first)) break;
      // Enemies the fist already hit are passed over, so the zap only reaches new ones.
      if (!alive(e) || std::find(struck.begin(), struck.end(), e) != struck.end()) continue;
      if (e->position.distance_to(first->position) > range) continue;
      world->line_flash(first->position, e->position, color, 3.0f, true);
      deal(e, zap, {});
      if (!e->dead) e->stagger(ZAP_STAGGER);
      --left;
    }
  }

  world->punch_fx(position, _punch_dir, reach, style, color);
  world->shake(hit ? (slam ? 12.0f : 7.0f) : 2.0f);
  if (hit) world->hitstop(slam || _strike_boost ? 0.08f : 0.045f);
  if (_strike_boost && hit) {
    ++dash_strikes;
    world->float_text(position + Vec2{0.0f, -70.0f}, "DASH STRIKE", Palette::AMBER);
  }
  world->play("melee");
  return hit;
}

// --- aiming grenades and call-ins ---

Vec2 Pilot::auto_call_spot(float reach) const {
  // The fallback when no alerted enemy is in reach: straight ahead, at most 70% of the reach. A
  // reach of 400 puts it no further than 280 away.
  Vec2 spot = position + aim_dir * std::min(SPOT_AHEAD, 0.7f * reach);
  if (!world) return spot;
  const std::vector<EnemyBody*> living = ShotRules::living_enemies(*world);
  int best = 0;
  for (EnemyBody* e : living) {
    if (!e->alerted || e->position.distance_to(position) > reach) continue;
    // The count includes the enemy itself, so any candidate scores at least 1 and beats the
    // fallback. Neighbours count even when they stand beyond the pilot's own reach.
    const auto count = static_cast<int>(std::count_if(living.begin(), living.end(), [&](const EnemyBody* o) {
      return o->alerted && o->position.distance_to(e->position) <= SPOT_CLUSTER;
    }));
    // Strictly greater, so the first of equally crowded enemies keeps the spot.
    if (count > best) {
      best = count;
      spot = e->position;
    }
  }
  return spot;
}

// The sources are tried in order: a touch drag that belongs to this slot, then the stick, then the
// pointer when there is no touchscreen, then the automatic spot. Whichever wins is pulled into
// reach at the end.
Vec2 Pilot::aim_point(int slot, float reach) const {
  Input& in = Input::current();
  Vec2 stick = in.get_vector("aim_left", "aim_right", "aim_up", "aim_down");
  if (touch_aim.length() > TOUCH_AIM_MIN) stick = touch_aim;
  Vec2 at;
  if (touch_call_slot == slot && touch_call.length() > DRAG_MIN) {
    at = position + touch_call * (slot == GRENADE_SLOT ? NADE_DRAG : CALL_DRAG);
  } else if (stick.length() > STICK_AIM_MIN) {
    at = position + stick * reach * STICK_REACH;
  } else if (std::optional<Vec2> mouse = (!in.has_touchscreen() && world) ? world->pointer() : std::nullopt) {
    at = *mouse;
  } else {
    at = auto_call_spot(reach);
  }
  return pull_in(position, at, reach);
}

// Pressing opens the aim, holding refreshes nade_target every step, and releasing throws at the
// last target.
void Pilot::_grenade_input(float dt) {
  if (bot) return;
  Input& in = Input::current();
  if (in.is_action_just_pressed("gadget") && grenades > 0) {
    aiming_nade = true;
    _nade_held = 0.0f;
    _nade_dragged = false;
    // A drag that already belongs to the grenade is kept; one left over from a call-in slot would
    // send the throw astray.
    if (touch_call_slot != GRENADE_SLOT) touch_call = {};
  }
  if (!aiming_nade) return;
  _nade_held += dt;
  Vec2 stick = in.get_vector("aim_left", "aim_right", "aim_up", "aim_down");
  if (touch_aim.length() > TOUCH_AIM_MIN) stick = touch_aim;
  // Once set, this stays set until the next press, so letting the stick return to the centre does
  // not bring back the automatic spot.
  if ((touch_call_slot == GRENADE_SLOT && touch_call.length() > DRAG_MIN) || stick.length() > STICK_AIM_MIN)
    _nade_dragged = true;
  // A short press without dragging uses the spot smart_nade_spot picks. Holding past NADE_TAP or
  // dragging hands the aim to the player.
  nade_target = !_nade_dragged && _nade_held < NADE_TAP ? smart_nade_spot() : nade_landing(aim_point(GRENADE_SLOT, NADE_RANGE));
  if (in.is_action_pressed("gadget")) return;
  aiming_nade = false;
  touch_call_slot = -1;
  touch_call = {};
  // The count is tested again because it was last checked at the press, and the button may have
  // been held for a while since.
  if (grenades > 0) throw_grenade(nade_target);
}

void Pilot::_call_input() {
  if (bot) return;
  Input& in = Input::current();
  static constexpr std::array<const char*, 3> ACTIONS = {"call1", "call2", "call3"};
  for (int i = 0; i < static_cast<int>(ACTIONS.size()); ++i) {
    if (!in.is_action_just_pressed(ACTIONS[static_cast<std::size_t>(i)])) continue;
    // A slot that is absent or still recharging cannot open the aim. If several buttons go down in
    // the same step, the last usable one wins.
    if (i >= static_cast<int>(call_cd.size()) || call_cd[static_cast<std::size_t>(i)] > 0.0f) continue;
    aiming_call = i;
    if (touch_call_slot != i) touch_call = {};
  }
  if (aiming_call < 0) return;
  call_target = aim_point(aiming_call, static_cast<float>(CallIns::RANGE));
  // The clamp keeps the index inside the three actions.
  if (in.is_action_pressed(ACTIONS[static_cast<std::size_t>(std::min(aiming_call, 2))])) return;
  // The slot is copied first because the aiming state is cleared before the call is made.
  const int slot = aiming_call;
  aiming_call = -1;
  touch_call_slot = -1;
  touch_call = {};
  call_in(slot, call_target);
}

// --- grenades ---

Vec2 Pilot::nade_landing(Vec2 at) const {
  // Gives the spot a throw really reaches: cut to range, then stopped short of the first wall on
  // the way. The smart spot is scored on this result, not on the point wished for.
  at = pull_in(position, at, NADE_RANGE);
  if (!world) return at;
  const std::optional<RayHit> hit = world->space().intersect_ray(position, at);
  // A hit within one unit of the goal counts as having arrived.
  if (!hit || hit->point.distance_to(at) <= 1.0f) return at;
  const float d = position.distance_to(hit->point);
  // This close to the wall, stepping back from it would put the landing behind the pilot, so it
  // drops at the pilot's feet.
  if (d <= NADE_WALL_BACK) return position;
  return hit->point - ShotRules::away(position, at) * NADE_WALL_BACK;
}

// Tries two candidates per foe, the centre of its nearby group and the foe itself, and keeps the
// landing with the highest score. Without foes the result is the point NADE_AHEAD along the aim.
Vec2 Pilot::smart_nade_spot() const {
  Vec2 best = nade_landing(position + aim_dir * NADE_AHEAD);
  if (!world) return best;
  const float r = static_cast<float>(Kit::get_gadget(gadget_id).radius) * (1.0f + up("bigboom", 0.3f, 0.15f));
  std::vector<EnemyBody*> foes;
  for (EnemyBody* e : ShotRules::living_enemies(*world))
    if (e->position.distance_to(position) <= NADE_RANGE + r) foes.push_back(e);
  float best_score = 0.0f;
  auto score_at = [&](Vec2 land) {
    float s = 0.0f;
    for (const EnemyBody* f : foes) {
      // Half of the body radius is added, so a large foe counts when only part of it lies inside
      // the blast.
      if (f->position.distance_to(land) > r + f->radius * 0.5f) continue;
      // An alerted foe with 150 max health scores 1.5, and 3.5 if its armor also holds the pilot's
      // gun below ARMOR_HALF. Armored foes thus outweigh several plain ones.
      s += f->alerted ? 1.0f : 0.6f;
      if (f->max_hp >= 120.0f) s += 0.5f;
      if (f->armor_k(gun_ap(), {}, this) < ARMOR_HALF) s += 2.0f;
    }
    return s;
  };
  for (const EnemyBody* f : foes) {
    Vec2 sum;
    int n = 0;
    for (const EnemyBody* o : foes) {
      if (o->position.distance_to(f->position) > 1.2f * r) continue;
      sum += o->position;
      ++n;
    }
    for (Vec2 c : {sum / static_cast<float>(std::max(1, n)), f->position}) {
      const Vec2 land = nade_landing(c);
      const float s = score_at(land);
      // The small margin keeps the earlier spot on a near tie, and a score of zero never replaces
      // the point ahead.
      if (s > best_score + 0.01f) {
        best_score = s;
        best = land;
      }
    }
  }
  return best;
}

Grenade* Pilot::throw_grenade(Vec2 at) {
  if (grenades <= 0 || !world) return nullptr;
  play_act("throw");
  // This copy spends a grenade and reports the throw but creates none, so null here does not mean
  // the throw failed.
  if (net_role == ROLE_OWN) {
    --grenades;
    _send_act({{"act", "nade"}, {"at", point_json(at)}});
    world->play("gadget");
    return nullptr;
  }
  if (free_nades > 0) {
    --free_nades;
    world->float_text(position + Vec2{0.0f, -80.0f}, "FREE GRENADE", Palette::AMBER);
  } else {
    // The recharge starts only when leaving a full stock. Throwing again while it runs does not
    // restart it.
    if (grenades >= max_grenades()) gadget_cd = gadget_cooldown();
    --grenades;
  }
  auto g = std::make_unique<Grenade>();
  g->setup(*this, gadget_id, pull_in(position, at, NADE_RANGE));
  // The actor layer takes ownership; the returned pointer only refers to the grenade.
  Grenade* out = world->actor_layer().add_child(std::move(g));
  world->play("gadget");
  return out;
}

// --- missiles ---

Vec2 Pilot::pod_lift(Vec2 d) const {
  // Offsets forward and to one side of the aim, flattens the height and lifts the result by 72.
  // For an aim of (1, 0) that gives about (12.3, -89.7).
  const Vec2 s = d.rotated(-geo::PI / 2.0f);
  Vec2 g = (d * 0.3f + s * 0.6f) * 41.0f;
  g.y *= 0.72f;
  return g + Vec2{0.0f, -72.0f};
}

// Ranks the enemies in range and deals them out to the salvo according to the row's spread. The
// order matters, since fire_missiles gives missile i the target at index i.
std::vector<EnemyBody*> Pilot::missile_targets() const {
  std::vector<EnemyBody*> out;
  if (!world) return out;
  struct Scored {
    EnemyBody* e;
    float score;
  };
  std::vector<Scored> list;
  const bool hidden = cloaked();
  for (EnemyBody* e : ShotRules::living_enemies(*world)) {
    const float d = e->position.distance_to(position);
    if (d > static_cast<float>(Kit::MISSILE_RANGE)) continue;
    // Unalerted beacons are left alone, and a cloaked pilot skips every unalerted enemy.
    if (!e->alerted && (e->kind == "beacon" || hidden)) continue;
    // Armor and size weigh more than distance. An alerted heavy with armor level 2 and 800 health
    // at distance 400 scores 600 + 400 + 180 - 100 = 1080.
    const float score = 300.0f * static_cast<float>(std::clamp(e->armor_level(), 0, 2)) +
                        (e->is_heavy() || e->is_boss() ? 400.0f : 0.0f) + 0.3f * std::min(e->hp, 600.0f) - 0.25f * d -
                        (e->alerted ? 0.0f : 250.0f);
    list.push_back({e, score});
  }
  if (list.empty()) return out;
  std::stable_sort(list.begin(), list.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  const MissileDef& row = Kit::get_missile(missile_id);
  const int n = std::max(1, row.salvo);
  if (row.spread == "biggest") {
    // Only one entry is returned; missiles with a higher index than the list holds fly without a
    // target in fire_missiles.
    out.push_back(list.front().e);
  } else if (row.spread == "many") {
    // The list wraps round when the salvo is larger: five missiles on two enemies go 0, 1, 0, 1,
    // 0.
    for (int i = 0; i < n; ++i) out.push_back(list[static_cast<std::size_t>(i) % list.size()].e);
  } else {
    std::size_t at = 0;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
      EnemyBody* e = list[at].e;
      out.push_back(e);
      // Missiles stack on one enemy until their expected damage covers its health. At 100 damage,
      // an armor factor of 0.5 and 120 health, the sums 50, 100, 150 put three on it before moving
      // on. The last enemy takes whatever remains.
      sum += static_cast<float>(row.damage) * e->armor_k(row.ap, {}, nullptr);
      if (sum >= e->hp && at + 1 < list.size()) {
        ++at;
        sum = 0.0f;
      }
    }
  }
  return out;
}

bool Pilot::fire_missiles() {
  if (!world || missiles <= 0 || dead || rooted) return false;
  if (net_role == ROLE_OWN) {
    --missiles;
    // A recharge already running is left alone, as on the host path below, which starts one only
    // from a full stock.
    if (missile_cd <= 0.0f) missile_cd = missile_cooldown();
    _send_act({{"act", "missile"}});
    play_act("throw");
    return true;
  }
  if (missiles >= max_missiles()) missile_cd = missile_cooldown();
  --missiles;
  const MissileDef& row = Kit::get_missile(missile_id);
  const std::vector<EnemyBody*> targets = missile_targets();
  const int n = std::max(1, row.salvo);
  for (int i = 0; i < n; ++i) {
    EnemyBody* t = i < static_cast<int>(targets.size()) ? targets[static_cast<std::size_t>(i)] : nullptr;
    // Without a target the missile heads along the aim to where the ray ends, up to SALVO_BLIND
    // away.
    const Vec2 end = t ? t->position : world->ray_end(position, position + aim_dir * SALVO_BLIND);
    auto m = std::make_unique<Missile>();
    m->setup(*this, t, end, row, i, n);
    world->actor_layer().add_child(std::move(m));
  }
  world->play("shot_rocket");
  world->burst(position + pod_lift(aim_dir), Color::hex(row.color), 10, 160.0f, 4.0f);
  play_act("recoil");
  return true;
}

// --- call-ins ---

CallIn* Pilot::call_in(int slot, Vec2 at) {
  if (!world || slot < 0 || slot >= static_cast<int>(call_ids.size()) ||
      slot >= static_cast<int>(call_cd.size()))
    return nullptr;
  // A reference, so the assignment below starts the recharge in call_cd itself.
  auto& cd = call_cd[static_cast<std::size_t>(slot)];
  if (cd > 0.0f) return nullptr;
  play_act("callin");
  cd = call_recharge(slot);
  if (net_role == ROLE_OWN) {
    _send_act({{"act", "call"}, {"slot", slot}, {"at", point_json(at)}});
    return nullptr;
  }
  at = pull_in(position, at, static_cast<float>(CallIns::RANGE));
  // Only a target inside a wall cell is moved. A wall merely standing between the pilot and an
  // open cell changes nothing.
  if (world->is_wall(world->cell_of(at))) {
    if (const std::optional<RayHit> hit = world->space().intersect_ray(position, at)) {
      // Pulled back toward the pilot, but never past it.
      const float d = std::max(0.0f, position.distance_to(hit->point) - CALL_WALL_BACK);
      at = position + ShotRules::away(position, at) * d;
    }
  }
  const std::string& id = call_ids[static_cast<std::size_t>(slot)];
  auto c = std::make_unique<CallIn>();
  c->kind = id;
  c->by = this;
  c->world = world;
  // Too close to the pilot the offset gives no usable direction, so the aim stands in.
  c->dir = at.distance_to(position) > 1.0f ? (at - position).normalized() : aim_dir;
  c->position = at;
  CallIn* out = world->actor_layer().add_child(std::move(c));
  world->say(std::string(CallIns::get_call(id).name) + " on the way.");
  return out;
}

// --- a client's acts on the host ---

namespace {
// A finite map point inside the space, or none.
std::optional<Vec2> map_point(const ActorWorld& w, const Json& act, const char* key) {
  const Json* v = json::find(act, key);
  if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) return std::nullopt;
  const Vec2 p{(*v)[0].get<float>(), (*v)[1].get<float>()};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  const PhysicsSpace& s = w.space();
  // The far edges are excluded: with 100 cells of size 64, x = 6399 passes and x = 6400 is
  // refused.
  if (p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(s.width()) * s.cell_size() ||
      p.y >= static_cast<float>(s.height()) * s.cell_size())
    return std::nullopt;
  return p;
}

// A direction of about unit length, made exactly unit; none otherwise.
std::optional<Vec2> unit_dir(const ActorWorld& w, const Json& act, const char* key) {
  const Json* v = json::find(act, key);
  if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) return std::nullopt;
  const Vec2 d{(*v)[0].get<float>(), (*v)[1].get<float>()};
  (void)w;
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return std::nullopt;
  const float len = d.length();
  // The band allows for rounding and keeps the division away from zero: (0.6, 0.8) passes, (0.3,
  // 0.3) at about 0.42 does not.
  if (len < 0.5f || len > 1.5f) return std::nullopt;
  return d / len;
}
}  // namespace

// Returns true only when the act was accepted. Each act is checked against this copy's own
// cooldowns, position and stock, so a refused one leaves the matching action undone.
bool Pilot::take_act(const Json& act) {
  if (net_role != ROLE_REMOTE || !world || world->finished || !act.is_object()) return false;
  const Json* kind_v = json::find(act, "act");
  if (!kind_v || !kind_v->is_string()) return false;
  const std::string kind = kind_v->get<std::string>();
  // A downed player can still finish an upgrade pick, and its shield follows the pick.
  if (kind == "chip") {
    const Json* id = json::find(act, "id");
    return id && id->is_string() && pick_offered(id->get<std::string>());
  }
  if (kind == "chips") return _take_all(json::find(act, "ids"));
  if (kind == "picking") {
    const Json* on = json::find(act, "on");
    if (!on || !on->is_boolean()) return false;
    immune = on->get<bool>();
    return true;
  }
  if (dead) return false;
  if (kind == "od") {
    if (zorvation_charge < MAX_CHARGE || zorvation_left > 0.0f) return false;
    _use_zorvation();
    return true;
  }
  if (kind == "dash") {
    const std::optional<Vec2> d = unit_dir(*world, act, "dir");
    // ACT_SLACK lets a dash through slightly before this copy's cooldown ends, as the two copies'
    // timers need not agree exactly.
    if (!d || rooted || _dash_cd > ACT_SLACK) return false;
    _dash_dir = *d;
    _dash_hit.clear();
    _since_dash = 0.0f;
    _dash_t = DASH_TIME;
    _dash_cd = dash_cooldown();
    // The cut stops just above zero, so the recharge is not finished at this point.
    if (has_chip("dashgad") && gadget_cd > 0.0f) gadget_cd = std::max(0.01f, gadget_cd - DASHGAD_CUT);
    return true;
  }
  if (kind == "land") {
    const std::optional<Vec2> d = unit_dir(*world, act, "dir");
    const std::optional<Vec2> at = map_point(*world, act, "at");
    const Json* boost = json::find(act, "boost");
    if (!d || !at || (boost && !boost->is_boolean()) || rooted || strike_cd > 0.0f) return false;
    // The longest honest travel is a boosted lunge plus slack; a landing further from this copy's
    // position is refused.
    const float reach = or_default(melee.lunge, 270.0f) * DASH_LUNGE + REACH_SLACK;
    if (at->distance_to(position) > reach) return false;
    // The struck enemy, when named, must still stand within a strike's reach of where it landed.
    EnemyBody* aimed = nullptr;
    // A missing target or an integer 0 names nobody, and the strike goes by its arc alone. Any
    // other value must resolve to a living enemy or the act is refused.
    if (const Json* t = json::find(act, "target"); t && !(t->is_number_integer() && t->get<std::int64_t>() == 0)) {
      aimed = target_of ? target_of(*t) : nullptr;
      const float strike_reach = or_default(melee.reach, 135.0f) + REACH_SLACK;
      if (!alive(aimed) || aimed->position.distance_to(*at) - aimed->radius > strike_reach) return false;
    }
    // The copy goes there along the walls, never through one.
    if (at->distance_to(position) > 0.0f) {
      // The whole offset is passed as a speed for one second, which covers the distance in a
      // single move. The real velocity is put back afterwards so that this speed does not linger.
      const Vec2 keep = velocity;
      _move(*at - position, 1.0f);
      velocity = keep;
    }
    _punch_dir = *d;
    _lunge_target = aimed;
    // A dash strike only counts after a dash this copy saw.
    _strike_boost = boost && boost->get<bool>() && _since_dash <= DASH_STRIKE_WINDOW + ACT_SLACK;
    // The strike has to land first, because its result decides between the full cooldown and the
    // shorter miss one.
    const bool hit = _land_strike();
    strike_cd = (hit ? strike_cooldown() : MISS_COOLDOWN) - ACT_SLACK;
    return true;
  }
  if (kind == "nade") {
    // The throw comes down where one of this copy's own would: within range and short of a wall.
    const std::optional<Vec2> at = map_point(*world, act, "at");
    return at && throw_grenade(nade_landing(*at)) != nullptr;
  }
  if (kind == "missile") return fire_missiles();
  if (kind == "call") {
    const Json* slot = json::find(act, "slot");
    const std::optional<Vec2> at = map_point(*world, act, "at");
    if (!slot || !slot->is_number_integer() || !at) return false;
    const std::int64_t i = slot->get<std::int64_t>();
    // Checked while still 64 bits wide, since a huge number cut down to int could pass as a valid
    // slot.
    if (i < 0 || i >= static_cast<std::int64_t>(call_ids.size())) return false;
    return call_in(static_cast<int>(i), *at) != nullptr;
  }
  return false;
}

bool Pilot::_take_all(const Json* ids) {
  // Every id once, and only from the offer this pilot was given.
  if (!ids || !ids->is_array() || ids->empty() || ids->size() > offered.size()) return false;
  // The whole list is checked before anything changes, so one bad or repeated id leaves the offer
  // as it was.
  std::vector<std::string> take;
  for (const Json& id : *ids) {
    if (!id.is_string()) return false;
    const std::string s = id.get<std::string>();
    if (std::find(offered.begin(), offered.end(), s) == offered.end()) return false;
    if (std::find(take.begin(), take.end(), s) != take.end()) return false;
    take.push_back(s);
  }
  // Cleared before the chips are added, so the same offer cannot be taken a second time.
  offered.clear();
  for (const std::string& id : take) add_chip(id);
  return true;
}

}  // namespace zorvat
