/*
 * Turns the scene's enemy group and the game's pilot list into plain vectors of living targets,
 * and routes a hit through the pilot or straight to the enemy. Each vector is a snapshot of raw
 * pointers: a caller may deal damage while looping over it, but an enemy that dies on the way
 * stays in it.
 */
#include "actors/ordnance/ShotRules.hpp"

#include "actors/ActorWorld.hpp"
#include "actors/enemies/EnemyBody.hpp"
#include "engine/core/SceneTree.hpp"

namespace zorvat {

std::vector<EnemyBody*> ShotRules::living_enemies(const ActorWorld& world) {
  std::vector<EnemyBody*> out;
  if (!world.tree()) return out;
  for (Node* n : world.tree()->get_nodes_in_group("enemies")) {
    auto* e = dynamic_cast<EnemyBody*>(n);
    if (e && !e->dead && !e->is_queued_for_deletion()) out.push_back(e);
  }
  return out;
}

std::vector<EnemyTarget*> ShotRules::living_pilots(const ActorWorld& world) {
  std::vector<EnemyTarget*> out;
  if (!world.game) return out;
  for (const Handle<EnemyTarget>& h : world.game->pilots)
    if (EnemyTarget* p = h.get(); p && !p->dead) out.push_back(p);
  return out;
}

void ShotRules::hit(ActorWorld& world, Pilot* by, EnemyBody& enemy, float amount, Vec2 push, int ap) {
  if (by) {
    world.pilot_deal(*by, enemy, amount, push, ap);
  } else {
    enemy.hurt(amount, push, nullptr, EnemyBody::FULL_AP);
  }
}

Vec2 ShotRules::away(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  return d.is_zero_approx() ? Vec2{1.0f, 0.0f} : d.normalized();
}

}  // namespace zorvat
