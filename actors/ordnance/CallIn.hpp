#pragma once
#include <string>

#include "core/EnemyTarget.hpp"
#include "data/gear/CallInDef.hpp"
#include "engine/core/Handle.hpp"

namespace zorvat {

class ActorWorld;
class Pilot;

// One strike or device called down from the ship: it shows its marker for the row's delay,
// lands, works for its time and ends. A landed decoy is a bite target; a landed shield a dome.
class CallIn : public EnemyTarget {
 public:
  static constexpr float DECOY_RADIUS = 24.0f;
  static constexpr float DECOY_HP = 220.0f;
  static constexpr float BLAST_PUSH = 500.0f;
  static constexpr float ORBITAL_RING = 0.6f;
  static constexpr float DRONE_TIME = 1.2f;
  static constexpr int DRONE_MISSILES = 4;
  static constexpr float DRONE_GAP = 0.16f;
  static constexpr float DRONE_SCATTER = 80.0f;
  static constexpr float SWARM_TIME = 0.5f;
  static constexpr int SWARM_COUNT = 6;
  static constexpr float EMP_RING = 0.7f;
  static constexpr float FIRE_TICK = 0.25f;
  static constexpr float FIRE_BURN = 3.0f;
  static constexpr float FIRE_DAMAGE = 6.0f;
  static constexpr float FIRE_FROM = 10.0f;
  static constexpr float DECOY_TICK = 0.8f;
  static constexpr float DECOY_WAKE = 420.0f;
  static constexpr float TURRET_IDLE = 0.1f;
  static constexpr float TURRET_FLASH = 0.06f;
  static constexpr float TURRET_MUZZLE = 30.0f;
  static constexpr float TURRET_PUSH = 60.0f;
  static constexpr float DOME_PUSH = 300.0f;
  static constexpr float HIT_FLASH = 0.08f;

  CallIn() : EnemyTarget("CallIn") {}

  std::string kind = "orbital";
  Handle<Pilot> by;
  Handle<ActorWorld> world;
  Vec2 dir{1.0f, 0.0f};
  const CallInDef* def = nullptr;
  float _t = 0.0f;
  bool _landed = false;
  float _left = 0.0f;
  Vec2 _aim{1.0f, 0.0f};
  float _flash = 0.0f;
  float _hp = DECOY_HP;
  int _missiles = 0;
  float _missile_t = 0.0f;
  float _tick = 0.0f;

  // Only a live decoy takes hits; at 0 health it ends on the next step.
  void hurt(float amount, Vec2 from, const std::string& by_what) override;
  Color color() const;
  // One fixed step of the rules.
  void step(float dt);

 protected:
  void enter_tree() override;
  void physics_process(double dt) override { step(static_cast<float>(dt)); }
  void process(double) override { queue_redraw(); }
  void draw(Canvas& canvas) override;

 private:
  void _land();
  void _finish();
  void _blast(Vec2 at, float r, float damage, bool pilots_hurt);
  void _drone_tick(float dt);
  void _fire_tick(float dt);
  void _decoy_tick(float dt);
  void _turret_tick(float dt);
  void _shield_tick(float dt);
  void _release_swarm();
  void _draw_incoming(Canvas& canvas, Color c, float clock);
  void _draw_landed(Canvas& canvas, Color c, float clock);
  void _timer_arc(Canvas& canvas, float r, Color c) const;
};

}  // namespace zorvat
