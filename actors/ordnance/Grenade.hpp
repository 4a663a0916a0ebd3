#pragma once
#include <string>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/gear/GadgetDef.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// A thrown grenade of one of the six gadget kinds: it flies in a fixed arc time, lands, does its
// kind's work, then lingers for its effect.
class Grenade : public CanvasItem {
 public:
  static constexpr float FLIGHT = 0.5f;
  static constexpr float TIME_SLACK = 1e-4f;
  static constexpr float FIRE_POOL = 5.0f;
  static constexpr float FIRE_TICK = 0.3f;
  static constexpr float FIRE_BURN = 2.0f;
  static constexpr float ARC_HEIGHT = 90.0f;
  static constexpr float WALL_PULLBACK = 20.0f;
  static constexpr float FRAG_PUSH = 520.0f;
  static constexpr float SHOCK_ELECTRONIC = 4.0f;
  static constexpr float SHOCK_STUN = 2.5f;
  static constexpr float SHOCK_STUN_BOSS = 0.4f;
  static constexpr float CRYO_STUN = 1.5f;
  static constexpr float CRYO_STUN_BOSS = 0.3f;
  static constexpr float CRYO_SLOW = 5.5f;

  Grenade() : CanvasItem("Grenade") {}

  std::string kind = "frag";
  Handle<Pilot> by;
  Handle<ActorWorld> world;
  const GadgetDef* def = nullptr;
  float radius = 0.0f;
  Vec2 _from;
  Vec2 _to;
  float _t = 0.0f;
  bool _landed = false;
  float _left = 0.0f;

  // Thrown by `p` at map point `to`; lands short of the first wall on the way.
  void setup(Pilot& p, const std::string& id, Vec2 to);

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _land();
  void _frag();
  void _shock();
  void _cryo();
  void _fire_tick();
  void _draw_landed(Canvas& canvas, Color c) const;
  Color _color() const;

  float _tick = 0.0f;
  float _age = 0.0f;
};

}  // namespace zorvat
