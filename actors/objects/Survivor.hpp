#pragma once
#include <vector>

#include "actors/objects/MissionTask.hpp"

namespace zorvat {

// A survivor in a pod: cut it open, then lead them to the safe zone. While following they can
// be hurt and lost.
class Survivor : public MissionTask {
 public:
  static constexpr float RADIUS = 110.0f;
  static constexpr float CUT_TIME = 8.0f;
  static constexpr float MAX_HP = 100.0f;
  static constexpr float FOLLOW_GAP = 75.0f;
  static constexpr float SPEED = 245.0f;
  static constexpr float HURRY_FROM = 260.0f;
  static constexpr float HURRY = 1.25f;
  static constexpr float PUSH_REACH = 40.0f;
  static constexpr float PUSH = 120.0f;
  static constexpr float PATH_TIME = 0.5f;
  static constexpr float PATH_NEAR = 30.0f;
  static constexpr float FLASH = 0.12f;
  static constexpr float EVAC_RADIUS = 150.0f;

  Survivor();

  float hp = MAX_HP;
  float max_hp = MAX_HP;
  Vec2 _vel;
  float flash = 0.0f;
  std::vector<Vec2> path;
  float path_t = 0.0f;
  Signal<MissionTask&> lost;

  float work_radius() const override { return RADIUS; }
  std::string label() const override;
  void hurt(float amount, Vec2 from, const std::string& by) override;
  // Moves by `delta` without entering a wall cell or cutting a wall corner: the whole step,
  // else its horizontal part, else its vertical part.
  void _slide(Vec2 delta);

 protected:
  void enter_tree() override;
  void physics_process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _follow(float dt);
  bool _open_step(Vec2 from, Vec2 to) const;
};

}  // namespace zorvat
