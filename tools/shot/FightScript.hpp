#pragma once
#include "engine/core/Handle.hpp"
#include "engine/core/Node.hpp"

namespace zorvat {

class World;

// A scripted busy fight for pictures and benchmarks: mechs in several poses and paints, six
// enemy kinds, kills with their splats, and every kind of effect on show at SHOW seconds.
class FightScript : public Node {
 public:
  static constexpr double KILLS_AT = 0.2;
  static constexpr double SHOW_AT = 0.9;

  FightScript() : Node("FightScript") {}
  Handle<World> world;
  // Runs the script up to `t` seconds; each stage runs once.
  void run_to(double t);
  // Every kind of effect at once around the player's mech, and the poses; again and again
  // for a benchmark that keeps the fight busy.
  void show_effects();
  // The World under a node, searched depth first; null when there is none.
  static World* find_world(Node* from);

 protected:
  void process(double dt) override { run_to(_t + dt); }

 private:
  void _stage_cast();
  void _stage_kills();
  double _t = 0.0;
  int _stage = 0;
};

}  // namespace zorvat
