#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.hpp"
#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Rng.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/physics/PhysicsSpace.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class EnemyBody;
class EnemyTarget;
class Pilot;

// What an actor sees of the mission it runs in. The mission world implements it; actors are
// built before the world and reach it only through this face.
class ActorWorld : public CanvasItem {
 public:
  static constexpr int SOLO = 0;
  static constexpr int NET_HOST = 1;
  static constexpr int NET_CLIENT = 2;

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
  // The run's services: the pilot list, the profile, the sounds and the radio.
  Handle<Game> game;

  bool has_mod(std::string_view id) const { return std::find(mods.begin(), mods.end(), id) != mods.end(); }

  // What bodies move and rays run against.
  virtual const PhysicsSpace& space() const = 0;
  // Where shots and ordnance are added: a mission's actor layer, so they draw with the actors.
  virtual Node& shot_parent() { return *this; }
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
  virtual void hit_stop(float seconds) { (void)seconds; }
  // The mouse pointer on the map; none where no camera places it.
  virtual std::optional<Vec2> pointer() const { return std::nullopt; }
  virtual void splat(Vec2 at, Color color, float size = 1.0f) { (void)at, (void)color, (void)size; }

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

  void play(const std::string& sound) {
    if (game) game->play(sound);
  }
  void say(const std::string& line) {
    if (game) game->say.emit(line);
  }
};

}  // namespace zorvat
