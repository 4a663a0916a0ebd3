#pragma once
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Canvas;
class CanvasItem;
class Enemy;
class EnemyGround;
class EnemyOverlay;
class Sprite;

// How an enemy is drawn: its sheet sprites with their flash twins, and under them the ground
// ring, the sight cone and the attack telegraphs. Everything is read from the enemy's fields,
// so a co-op puppet draws the same way. Sheets that are missing are left out.
class EnemyLook {
 public:
  static constexpr float DRONE_HOVER = 22.0f;
  static constexpr float ROTOR_FPS = 24.0f;
  static constexpr float WALK_MIN = 0.2f;
  static constexpr float WALK_JUMP = 60.0f;
  static constexpr float SLIVER = 4.0f;
  static constexpr Color STUN_TINT{0.8f, 0.8f, 1.3f};
  static constexpr Color QUEEN_TINT{1.25f, 1.25f, 1.15f};

  // One kind's sheets: the head (or body) sheet, an optional base, the scale and the height of
  // the sprite's centre above the body (a share of the radius, plus a fixed lift).
  struct Sheet {
    std::string_view kind;
    std::string_view head;
    std::string_view base;
    float scale;
    float lift_r;
    float lift_px;
  };
  static const Sheet* sheet_of(std::string_view kind, bool armored);

  // Builds the sprites on the enemy, which must be set up (kind and radius known).
  explicit EnemyLook(Enemy& enemy);

  // The sprite update of each step.
  void update(float dt);
  // The enemy's own drawing, under its sprites.
  void draw_under(Canvas& canvas) const;

  Sprite* head() const;
  Sprite* head_flash() const;
  Sprite* base() const;
  EnemyOverlay* overlay() const;
  float walked() const { return _walked; }

  // A fan of `rays` rays across +-half around the facing, each cut at the first wall within
  // `reach`, filled from the tip colour at the enemy to clear at the ray ends.
  static void draw_cone(Canvas& canvas, const Enemy& e, int rays, float half, float reach, Color tip);
  // A flat disc or ring in the ground frame: `down` px below, squashed to `squash` of its height.
  static void ground_disc(Canvas& canvas, float r, Color color, float down, float squash);
  static void ground_ring(Canvas& canvas, float r, Color color, float width, float down, float squash);

 private:
  void _walk_update();
  void _machine_update();
  void _telegraph(Canvas& canvas) const;
  Handle<Sprite> _add_sprite(std::string_view name, int columns, float scale);

  Handle<Enemy> _enemy;
  const Sheet* _sheet = nullptr;
  Handle<Sprite> _head;
  Handle<Sprite> _head_flash;
  Handle<Sprite> _base;
  Handle<Sprite> _base_flash;
  Handle<EnemyOverlay> _overlay;
  Handle<EnemyGround> _ground;
  Vec2 _last;
  float _walked = 0.0f;
};

}  // namespace zorvat
