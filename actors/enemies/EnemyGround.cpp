/*
 * Draws an enemy's ground layer through its look, and nothing when the enemy or its look is gone.
 */
#include "actors/enemies/EnemyGround.hpp"

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyLook.hpp"

namespace zorvat {

EnemyGround::EnemyGround(Enemy& enemy) : CanvasItem("Ground"), _enemy(&enemy) { z_index = Z; }

void EnemyGround::draw(Canvas& canvas) {
  if (const Enemy* e = _enemy.get(); e && e->look()) e->look()->draw_under(canvas);
}

}  // namespace zorvat
