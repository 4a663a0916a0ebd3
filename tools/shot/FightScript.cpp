/*
 * Stages one busy fight in a World, in three steps driven by script time: a cast of mechs and
 * robots, then a few kills, then a burst of poses and effects. process() adds each frame's time
 * and hands the sum to run_to(), which a caller may also call directly with a time of its own. The
 * stage counter keeps the steps in order and from repeating, while show_effects() stands outside
 * it and can be called as often as wanted. Positions are offsets from the local pilot, so the
 * stages need one in the World and do nothing without it.
 */
#include "tools/shot/FightScript.hpp"

#include <array>

#include "actors/enemies/Enemy.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
// Only looks and melee weapon vary; gun and missile are the same for each mate.
Json gear(const char* paint, const char* melee, const char* shoulders, const char* antenna, const char* visor) {
  Json g = Json::object();
  g["gun"] = "pulse";
  g["paint"] = paint;
  g["melee"] = melee;
  g["missile"] = "swarm";
  g["parts"] = Json{{"shoulders", shoulders}, {"antenna", antenna}, {"visor", visor}};
  return g;
}
}  // namespace

World* FightScript::find_world(Node* from) {
  if (!from) return nullptr;
  if (auto* w = dynamic_cast<World*>(from)) return w;
  for (const auto& c : from->children())
    if (World* w = find_world(c.get())) return w;
  return nullptr;
}

// Without a world it returns before the clock moves. The checks are separate ifs, not a chain, so
// one long jump still runs the stages in order: a first call with 1.0 casts, kills and shows the
// effects in that single call.
void FightScript::run_to(double t) {
  if (!world) return;
  if (_stage == 0) {
    _stage_cast();
    _stage = 1;
  }
  _t = t;
  if (_stage == 1 && _t >= KILLS_AT) {
    _stage_kills();
    _stage = 2;
  }
  if (_stage == 2 && _t >= SHOW_AT) {
    show_effects();
    _stage = 3;
  }
}

void FightScript::_stage_cast() {
  World& w = *world;
  Pilot* me = w.local_pilot();
  if (!me) return;
  const Vec2 c = me->position;
  // Three more mechs in other paints and parts, around the player's.
  struct Mate {
    Vec2 off;
    Json gear;
  };
  const std::array<Mate, 3> mates = {{{{-170, -60}, gear("crimson", "saber", "sh_heavy", "an_dish", "vi_amber")},
                                      {{170, -40}, gear("cobalt", "hammer", "sh_titan", "an_twin", "vi_green")},
                                      {{0, 150}, gear("neon", "baton", "sh_blade", "an_none", "vi_red")}}};
  std::vector<Pilot*> crew;
  // A mate that could not be spawned is left out of crew, so the aiming lines below check the size
  // before each index.
  for (const Mate& m : mates) {
    Pilot* p = w.spawn_pilot(w._open_spot(c + m.off), m.gear);
    if (!p) continue;
    p->bot = true;
    crew.push_back(p);
  }
  const std::array<const char*, 6> kinds = {"skitter", "spitter", "brute", "jugg", "drone", "sniper"};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // The six stand on an arc 330 from the player, from -0.4 to 2.1 radians. The victims of
    // _stage_kills continue it from 2.2 to 4.0 at 240, so the two groups don't share a direction.
    const Vec2 off = Vec2::from_angle(-0.4f + 0.5f * static_cast<float>(i)) * 330.0f;
    w.spawn_enemy(kinds[i], w._open_spot(c + off), false);
  }
  me->aim_dir = Vec2{1.0f, 0.3f}.normalized();
  if (crew.size() > 0) crew[0]->aim_dir = Vec2{-1.0f, 0.2f}.normalized();
  if (crew.size() > 1) crew[1]->aim_dir = Vec2{0.2f, 1.0f}.normalized();
  if (crew.size() > 2) crew[2]->aim_dir = Vec2{-0.3f, -1.0f}.normalized();
}

void FightScript::_stage_kills() {
  World& w = *world;
  Pilot* me = w.local_pilot();
  if (!me) return;
  // A few kills for splats, gibs and the payouts, next to the fight.
  const std::array<const char*, 4> dead = {"skitter", "skitter", "brute", "spitter"};
  for (std::size_t i = 0; i < dead.size(); ++i) {
    const Vec2 at = w._open_spot(me->position + Vec2::from_angle(2.2f + 0.6f * static_cast<float>(i)) * 240.0f);
    if (Enemy* e = w.spawn_enemy(dead[i], at, false)) e->hurt(9999.0f, {}, nullptr, 9);
  }
}

void FightScript::show_effects() {
  World& w = *world;
  Pilot* me = w.local_pilot();
  if (!me) return;
  const Vec2 c = me->position;
  // This is the World's own pilot list, not the mates' list of _stage_cast, so the same index may
  // mean another mech. Index 3 needs four pilots: the player and three mates.
  std::vector<Pilot*> crew = w.pilots();
  // Poses: a strike, a down mech, an overclock and a dash.
  me->play_act("melee");
  if (crew.size() > 1) crew[1]->play_act("throw");
  if (crew.size() > 2) {
    // The fields are set directly to get the pose, without dealing damage.
    crew[2]->hp = 0.0f;
    crew[2]->dead = true;
    crew[2]->down_t = 1.5f;
  }
  if (crew.size() > 3) {
    crew[3]->_dash_t = Pilot::DASH_TIME;
    crew[3]->_dash_dir = Vec2{1.0f, -0.4f}.normalized();
  }
  if (crew.size() > 1) {
    crew[1]->zorvation_id = "overclock";
    crew[1]->zorvation_left = 5.0f;
    crew[1]->play_act("overclock");
  }
  w.punch_fx(c + Vec2{10, -10}, Vec2{1.0f, 0.3f}.normalized(), 130.0f, "slam", Palette::CYAN);
  // Same offset and direction as the first mate's place and aim in _stage_cast, so the slash
  // appears to be that mech's.
  w.punch_fx(c + Vec2{-170, -60}, Vec2{-1.0f, 0.2f}.normalized(), 120.0f, "slash", Palette::AMBER);
  w.anim("explosion", c + Vec2{260, 90}, 2.2f);
  w.anim("explosion", c + Vec2{-240, 200}, 1.6f);
  w.burst(c + Vec2{220, -120}, Palette::AMBER, 24, 260.0f, 5.0f);
  w.gibs(c + Vec2{-120, 240}, Palette::RED, 1.4f, true);
  w.line_flash(c, c + Vec2{330, -140}, Palette::CYAN, 4.0f, true);
  w.emp_fx(c + Vec2{120, 260}, 200.0f);
  w.float_text(c + Vec2{0, -120}, "TRIPLE KILL!", Palette::AMBER);
  w.flame_fx(c + Vec2{40, 20}, Vec2{1.0f, 0.3f}.normalized(), 220.0f, 0.35f, Palette::AMBER);
  w.add_flyby("orbital", c + Vec2{200, 0}, 0.55, {1.0f, 0.0f}, Palette::RED);
}

}  // namespace zorvat
