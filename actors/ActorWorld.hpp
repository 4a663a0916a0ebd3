#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/nav/GridCell.hpp"
#include "engine/physics/PhysicsSpace.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorDirector;
class Enemy;
class EnemyBody;
class EnemyTarget;
class MechPart;
class MissionStats;
class Pilot;
class Shell;
class Canvas;

// What an actor sees of the mission it runs in. The mission world implements it; actors are
// built before the world and reach it only through this face.
class ActorWorld : public CanvasItem {
 public:
  static constexpr int SOLO = 0;
  static constexpr int NET_HOST = 1;
  static constexpr int NET_CLIENT = 2;

  // Team tables by player count; 0 and 1 both mean one pilot, counts past the end read the last.
  static constexpr std::array<double, 5> TEAM_HP = {1.0, 1.0, 1.3, 1.55, 1.75};
  static constexpr std::array<double, 5> TEAM_WAVE = {1.0, 1.0, 1.5, 1.9, 2.2};
  static constexpr std::array<int, 5> TEAM_CAP = {0, 0, 8, 14, 18};
  static constexpr std::array<double, 5> TEAM_WORK = {1.0, 1.0, 1.5, 1.8, 2.0};

  using CanvasItem::CanvasItem;

  // The daily modifier ids of this mission.
  std::vector<std::string> mods;
  int net_mode = SOLO;
  int threat = 1;
  // Every actor stops once this is set.
  bool finished = false;
  // Mission seconds, counted in fixed steps.
  double elapsed = 0.0;
  // Every gameplay draw of a solo or host machine, and the effects.
  Rng rng;
  // The second objective, the secret, the head-start upgrades and the salvage dice.
  Rng extra_rng;
  // The alarm and the waves; unset in worlds without them.
  Handle<ActorDirector> director;
  // The run's services: the pilot list, the profile, the sounds and the radio.
  Handle<Game> game;

  bool has_mod(std::string_view id) const { return std::find(mods.begin(), mods.end(), id) != mods.end(); }
  virtual int player_count() const { return 1; }
  // A pilot's colour in co-op: its name tag.
  virtual Color team_color(const Pilot* pilot) const {
    (void)pilot;
    return Palette::CYAN;
  }
  // A pilot's player name in co-op, over its mech; "FRIEND" when the lobby gave none.
  virtual std::string player_name(const Pilot* pilot) const {
    (void)pilot;
    return "FRIEND";
  }
  template <class T, std::size_t N>
  T team(const std::array<T, N>& table) const {
    return table[std::min(static_cast<std::size_t>(player_count()), N - 1)];
  }
  // The running tallies; none in worlds that keep no score.
  virtual MissionStats* mission_stats() { return nullptr; }
  // Adds to a whole-number tally, or raises a flag, of the mission's figures.
  virtual void book(std::string_view key, int amount = 1) { (void)key, (void)amount; }
  virtual void book_flag(std::string_view key) { (void)key; }
  // A big callout across the screen.
  virtual void shout(const std::string& text, Color color) { (void)text, (void)color; }
  // While hosting: an event for one client alone (name, arguments, peer).
  std::function<void(const std::string&, const Json&, int)> event_out;

  // Grid queries. These defaults read the physics space; the mission answers from its map.
  virtual bool has_los(Vec2 a, Vec2 b) const { return !space().intersect_ray(a, b); }
  // Where the segment first enters a wall, or its end.
  virtual Vec2 ray_end(Vec2 a, Vec2 b) const;
  // Cell centres from `from` to `to`; empty when unreachable. Without a path grid, empty.
  virtual std::vector<Vec2> find_path(Vec2 from, Vec2 to) {
    (void)from, (void)to;
    return {};
  }
  // A cell outside the map reads as a wall.
  virtual bool is_wall(GridCell cell) const;
  virtual GridCell cell_of(Vec2 point) const;

  // The living pilot nearest a point that can be seen (not cloaked, arriving or ghosting, and
  // not lunging when `lunge_hides`); the first in list order on a tie. A hidden pilot never
  // hides a teammate.
  Pilot* nearest_seen_pilot(Vec2 from, bool lunge_hides = true) const;
  // The living pilot nearest a point, seen or not.
  Pilot* nearest_living_pilot(Vec2 from) const;
  // What an alerted enemy at a point chases: the nearest pilot that is not unseen, or a
  // following survivor whose distance times SURVIVOR_PULL is smaller.
  virtual EnemyTarget* nearest_target(Vec2 from) const;
  static constexpr float SURVIVOR_PULL = 1.6f;
  // The living enemies, in the group's order: a copy, so hits inside a loop over it are safe.
  // Kept between calls until a step passes or an enemy arrives or leaves.
  std::vector<Enemy*> living_enemies() const;
  void enemies_changed() const { _living_tree = nullptr; }

  // Where new actors go: the actor layer of a mission, the world itself elsewhere.
  virtual Node& actor_layer() { return *this; }
  // A new enemy of one of the thirteen kinds at a point. A brute or sentry rolls its armour on
  // `rng` first; asked alerted, it is alerted quietly. An unknown kind places nothing (reported
  // once per kind) and gives null.
  Enemy* spawn_enemy(std::string_view kind, Vec2 at, bool alerted = false);
  // A mortar shell flying from one point to another.
  Shell* lob_shell(Vec2 from, Vec2 to);

  // Combat hooks an enemy calls; a world without a score ignores them.
  virtual void on_enemy_killed(Enemy& enemy) { (void)enemy; }
  virtual void on_boss_killed(Enemy& enemy) { (void)enemy; }
  virtual void on_armor_clink(Enemy& enemy) { (void)enemy; }
  virtual void on_roller_dazed(Enemy& enemy) { (void)enemy; }

  // What bodies move and rays run against.
  virtual const PhysicsSpace& space() const = 0;
  // Whether an alerted enemy that is not searching stands within the radius of a point.
  virtual bool alert_enemy_near(Vec2 at, float radius) const = 0;
  // A pilot just went down.
  virtual void on_pilot_down(Pilot& pilot) = 0;

  // The effect calls actors make. The world draws them; a world without effects ignores them.
  virtual void burst(Vec2 at, Color color, int count = 8, float spread = 140.0f, float size = 4.0f) {
    (void)at, (void)color, (void)count, (void)spread, (void)size;
  }
  virtual void float_text(Vec2 at, const std::string& text, Color color) { (void)at, (void)text, (void)color; }
  virtual void anim(const std::string& name, Vec2 at, float scale_by = 1.0f, Color tint = Color{}, float rot = 0.0f,
                    bool additive = true) {
    (void)name, (void)at, (void)scale_by, (void)tint, (void)rot, (void)additive;
  }
  virtual void line_flash(Vec2 a, Vec2 b, Color color, float width = 4.0f, bool jagged = false) {
    (void)a, (void)b, (void)color, (void)width, (void)jagged;
  }
  virtual void shake(float amount) { (void)amount; }
  virtual void flame_fx(Vec2 at, Vec2 dir, float reach, float half_angle, Color color) {
    (void)at, (void)dir, (void)reach, (void)half_angle, (void)color;
  }
  virtual void emp_fx(Vec2 at, float radius) { (void)at, (void)radius; }
  // The ship passing over a call-in's target on its way in.
  virtual void add_flyby(const std::string& kind, Vec2 target, double delay, Vec2 fire_dir, Color color) {
    (void)kind, (void)target, (void)delay, (void)fire_dir, (void)color;
  }
  // A short global slow-down on a heavy hit (solo play only).
  virtual void hitstop(float seconds) { (void)seconds; }
  // The picture of a landed melee strike, turned along `dir`.
  virtual void punch_fx(Vec2 at, Vec2 dir, float reach, const std::string& style = "punch",
                        Color color = Palette::CYAN) {
    (void)at, (void)dir, (void)reach, (void)style, (void)color;
  }
  // A dash after-image of these mech parts, on the effect layer; not mirrored.
  virtual void add_ghost(const std::vector<const MechPart*>& parts, Color tint) { (void)parts, (void)tint; }
  // The mouse pointer on the map; none where no camera places it.
  virtual std::optional<Vec2> pointer() const { return std::nullopt; }
  virtual void splat(Vec2 at, Color color, float size = 1.0f) { (void)at, (void)color, (void)size; }
  // Debris of a destroyed body: machine parts, or the queen's organic scraps.
  virtual void gibs(Vec2 at, Color color, float size, bool machine) { (void)at, (void)color, (void)size, (void)machine; }

  // Combat calls the shots make. Until the pilot's gun code and the enemies exist these do nothing.
  // A hit on an enemy on a pilot's behalf: the pilot's `deal`.
  virtual void pilot_deal(Pilot& by, EnemyBody& enemy, float amount, Vec2 push, int ap) {
    (void)by, (void)enemy, (void)amount, (void)push, (void)ap;
  }
  // Where a pilot's gun barrel sits above the muzzle point on its picture.
  virtual Vec2 pilot_gun_lift(const Pilot& pilot, Vec2 dir) const {
    (void)pilot, (void)dir;
    return {};
  }
  // The share of a friendly hit that a pilot's shield takes.
  static constexpr float FRIENDLY_SHARE = 0.4f;
  // A blast of the pilots' own weapons also reaching the pilots.
  virtual void friendly_blast(Vec2 at, float radius, float damage, const std::string& source) {
    (void)at, (void)radius, (void)damage, (void)source;
  }
  // Stuns the machines in a circle; the number stunned.
  virtual int emp_pulse(Vec2 at, float radius, float seconds) {
    (void)at, (void)radius, (void)seconds;
    return 0;
  }
  // Rescued survivors that follow the pilots and can be shot.
  virtual std::vector<EnemyTarget*> following_survivors() const { return {}; }

  // Mission objects. The work speed of the pilots within a radius of a point (0 with none),
  // and its line drawn on a task when two or more stand there.
  virtual double team_work(Vec2 at, float radius) const;
  virtual void draw_team_boost(Canvas& canvas, Vec2 at, float radius, float y) {
    (void)canvas, (void)at, (void)radius, (void)y;
  }
  // The extraction zone's centre, when the mission has one.
  virtual std::optional<Vec2> evac_point() const { return std::nullopt; }
  // Every living pilot held the open zone: send the ship.
  virtual void call_dropship() {}

  void play(const std::string& sound) {
    if (game) game->play(sound);
  }
  void say(const std::string& line) {
    if (game) game->say.emit(line);
  }

 private:
  mutable std::vector<Enemy*> _living;
  mutable std::uint64_t _living_frame = ~std::uint64_t{0};
  mutable const void* _living_tree = nullptr;
};

}  // namespace zorvat
