#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/render/CanvasItem.hpp"
#include "world/TutorialStep.hpp"

namespace zorvat {

class Enemy;
class Pilot;
class World;

// The scripted training: seven lessons in order, each placing its robots, saying its line and
// testing every frame whether the player did what it asked.
class Tutorial : public Node {
 public:
  static constexpr float CELL = 80.0f;
  static constexpr float TRAIN_JUGG_HP = 600.0f;
  static constexpr float HP_FLOOR = 30.0f;
  static constexpr float MOVE_NEAR = 130.0f;
  static constexpr double SNOOZE = 999.0;
  static constexpr double GRENADE_GRACE = 6.0;
  static constexpr double DASH_NAG = 25.0;
  static constexpr int ARMOR_CLINKS = 14;
  static constexpr double ARMOR_PHASE_T = 9.0;
  static constexpr float ARMOR_PHASE_HP = 0.6f;
  static constexpr double ARMOR_NADE_T = 8.0;
  static constexpr double ORBITAL_READY_AFTER = 6.0;
  static constexpr double SWARM_WAKES = 25.0;

  static const std::array<TutorialStep, 7> STEPS;

  Tutorial() : Node("Tutorial") {}

  Handle<World> world;
  int step = -1;
  Vec2 target{};
  std::vector<Handle<Enemy>> spawned;
  double step_t = 0.0;
  int hold = 0;
  int phase = 0;
  Handle<CanvasItem> marker;

  // A lesson was put up: the title line and the step, for the panel to show in its own words.
  Signal<const std::string&> lesson_shown;

  // Builds the marker; the first step starts one deferred call later.
  void setup(World& world);
  Pilot* pilot() const;
  // The running step, or an empty row when none runs.
  TutorialStep current() const;
  std::string highlight() const;
  // "STEP n OF 7 · TITLE" for the running step.
  std::string title_line() const;
  // The running step's lesson for touch or for keys, in its second phase's words when it has them.
  std::string lesson(bool touch) const;
  void next_step();
  // One frame of the running step: the health floor, its rules and its test.
  void tick(double dt);

 protected:
  void process(double dt) override { tick(dt); }

 private:
  bool _all_gone() const;
  Enemy* _first_alive() const;
  bool _done(Pilot& p);
  void _set_up(Pilot& p);
  // Whether the running step has placed its robots and said its line.
  bool _ready = false;
  int _takedowns_at = 0;
  int _dash_strikes_at = 0;
};

// The pulsing ring on the training target.
class TutorialMarker : public CanvasItem {
 public:
  TutorialMarker() : CanvasItem("TutorialMarker") {}

 protected:
  void draw(Canvas& canvas) override;
  void process(double) override { queue_redraw(); }
};

}  // namespace zorvat
