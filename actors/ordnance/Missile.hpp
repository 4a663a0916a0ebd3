#pragma once
#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "actors/pilot/Pilot.hpp"
#include "data/gear/MissileDef.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

// One missile of a salvo. The node stays where it was fired; the missile flies a bent, raised
// curve toward its end point, which follows a living target, and always lands.
class Missile : public CanvasItem {
 public:
  static constexpr float DIRECT_REACH = 40.0f;
  static constexpr float DIRECT_PUSH = 120.0f;
  static constexpr float SPLASH_PUSH = 160.0f;
  static constexpr float NO_DIRECT_SHARE = 0.6f;
  static constexpr float BEND = 55.0f;
  static constexpr float START_RAISE = 70.0f;

  Missile() : CanvasItem("Missile") {}

  Handle<ActorWorld> world;
  Handle<Pilot> shooter;
  Handle<EnemyBody> target;
  Vec2 _from;
  float _dur = 1.0f;
  Vec2 _bend;
  float _lift = 0.0f;
  bool big = false;
  Color color;
  float blast = 0.0f;
  float _t = 0.0f;
  Vec2 _to;
  float damage = 0.0f;
  int ap = 0;
  float blast_damage = 0.0f;

  // Missile `i` of a salvo of `n` from `p` toward `aim` (or none) at point `at`.
  void setup(Pilot& p, EnemyBody* aim, Vec2 at, const MissileDef& def, int i, int n);
  // The drawn point at flight share k: on the curve, raised by the arc.
  Vec2 path_point(float k) const;
  bool landed() const { return _landed; }

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _land();
  bool _landed = false;
};

}  // namespace zorvat
