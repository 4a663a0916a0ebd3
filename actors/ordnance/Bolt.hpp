#pragma once
#include <string>
#include <vector>

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/pilot/Pilot.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// A straight shot: the pilots' gun bolts and rockets, the swarm drones' bolts and the enemies'
// shots. It sweeps its whole step, so no speed carries it through a wall or past an enemy.
class Bolt : public CanvasItem {
 public:
  static constexpr float HOMING_RATE = 5.0f;
  static constexpr float SMOKE_GAP = 0.04f;
  static constexpr float SMOKE_BEHIND = 10.0f;
  static constexpr float BOUNCE_RANGE = 300.0f;
  static constexpr float BOUNCE_LIFE = 0.4f;
  static constexpr float PILOT_FROM_BACK = 20.0f;
  static constexpr float SPLASH_PUSH = 120.0f;
  static constexpr float LIFT_SETTLE = 260.0f;
  static constexpr float LIFT_HEIGHT = 22.0f;
  static inline const Color SMOKE{0.6f, 0.6f, 0.65f};
  static inline const Color ROCKET_BODY = Color::hex("#C9D2DA");

  Bolt() : CanvasItem("Bolt") {}

  Handle<ActorWorld> world;
  Vec2 velocity;
  float damage = 10.0f;
  float radius = 5.0f;
  Color color;
  float life = 1.0f;
  bool from_pilot = true;
  Handle<Pilot> shooter;
  float knockback = 0.0f;
  int pierce = 0;
  int bounces = 0;
  float burn = 0.0f;
  int ap = 0;
  std::string source = "?";
  Handle<EnemyBody> homing;
  float blast = 0.0f;
  float blast_damage = 0.0f;
  bool is_rocket = false;
  Vec2 lift;

  // A gun bolt or rocket of pilot `p` leaving its muzzle (this node's position) along `dir`.
  void setup_from_pilot(Pilot& p, Vec2 dir, Color colour);
  // An enemy shot; the enemy sets `source` after.
  void setup_enemy(ActorWorld& w, Vec2 dir, float speed, float dmg, float size, Color colour, float reach);

  float distance_flown() const { return _flown; }
  bool gone() const { return _gone; }

 protected:
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _steer(float dt);
  void _hit_enemies(Vec2 from, Vec2 to);
  void _hit_as_enemy(Vec2 at);
  void _splash(EnemyBody* direct);
  void _remove();
  bool _was_hit(const EnemyBody* e) const;

  std::vector<Handle<EnemyBody>> _hit;
  Vec2 _prev;
  bool _prev_set = false;
  float _flown = 0.0f;
  float _smoke_t = 0.0f;
  bool _gone = false;
};

}  // namespace zorvat
