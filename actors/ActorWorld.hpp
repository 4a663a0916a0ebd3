#pragma once
#include <algorithm>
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
  // Whether an alerted enemy that is not searching stands within the radius of a point.
  virtual bool alert_enemy_near(Vec2 at, float radius) const = 0;
  // A pilot just went down.
  virtual void on_pilot_down(Pilot& pilot) = 0;

  // The effect calls actors make. The world draws them; a world without effects ignores them.
  virtual void burst(Vec2 at, Color color, int count = 8, float spread = 140.0f, float size = 4.0f) {
    (void)at, (void)color, (void)count, (void)spread, (void)size;
  }
  virtual void float_text(Vec2 at, const std::string& text, Color color) { (void)at, (void)text, (void)color; }

  void play(const std::string& sound) {
    if (game) game->play(sound);
  }
  void say(const std::string& line) {
    if (game) game->say.emit(line);
  }
};

}  // namespace zorvat
