#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec2.hpp"

namespace zorvat {

class ActorWorld;
class EnemyBody;
class EnemyTarget;
class Pilot;

// The lookups every shot and blast shares.
struct ShotRules {
  // The living enemies of the group "enemies", in the group's order.
  static std::vector<EnemyBody*> living_enemies(const ActorWorld& world);
  // The living pilots of the game's list.
  static std::vector<EnemyTarget*> living_pilots(const ActorWorld& world);
  // A hit on the pilots' behalf: the pilot's `deal` while it exists, else the enemy's own
  // `hurt` with no attacker and full piercing.
  static void hit(ActorWorld& world, Pilot* by, EnemyBody& enemy, float amount, Vec2 push, int ap);
  // Away from a blast point; a blast right on a centre pushes along +x.
  static Vec2 away(Vec2 from, Vec2 to);
};

}  // namespace zorvat
