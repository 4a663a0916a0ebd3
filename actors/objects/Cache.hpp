#pragma once
#include "actors/objects/Stash.hpp"

namespace zorvat {

class Pilot;

// A supply cache: the first living pilot to touch it opens it and is offered run upgrades.
// A supply crate from a kill is the same thing.
class Cache : public Stash {
 public:
  static constexpr float RADIUS = 56.0f;
  static constexpr int PACKRAT_CREDITS = 40;
  static constexpr int EMPTY_CREDITS = 50;

  Cache() : Stash("Cache") {}

  bool opened = false;

  void step(float dt) override;

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _open(Pilot& p);
};

}  // namespace zorvat
