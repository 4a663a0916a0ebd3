#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Enemy;

// What lies under an enemy's sprites: its ground disc and ring, its vision cone and its attack
// warnings. Below every enemy's sprites rather than only its own, so that a crowd's shapes go
// to the screen together instead of one run between each pair of sprites.
class EnemyGround : public CanvasItem {
 public:
  static constexpr int Z = -1;

  explicit EnemyGround(Enemy& enemy);

 protected:
  // Cones, warnings and rings follow the enemy's state from frame to frame.
  void process(double) override { queue_redraw(); }
  void draw(Canvas& canvas) override;

 private:
  Handle<Enemy> _enemy;
};

}  // namespace zorvat
