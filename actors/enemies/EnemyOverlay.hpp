#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Enemy;

// What lies above an enemy's sprites: the health bar, the armour badge, the Iron Roller's
// open core and the searchlight's lamp.
class EnemyOverlay : public CanvasItem {
 public:
  static constexpr int Z = 3;

  explicit EnemyOverlay(Enemy& enemy);

  // Whether the health bar shows now.
  bool shows_bar() const;
  // The armour level the badge shows, or -1 for no badge.
  int badge_level() const;

 protected:
  void draw(Canvas& canvas) override;

 private:
  void _draw_bar(Canvas& canvas, const Enemy& e) const;
  void _draw_badge(Canvas& canvas, Vec2 at, int level) const;
  void _draw_core(Canvas& canvas, const Enemy& e) const;
  void _draw_lamp(Canvas& canvas, const Enemy& e) const;

  Handle<Enemy> _enemy;
};

}  // namespace zorvat
