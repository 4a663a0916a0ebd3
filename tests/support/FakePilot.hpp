#pragma once
#include <string>

#include "core/EnemyTarget.hpp"

namespace zorvat::test {

// A pilot that only stands somewhere, up or down.
class FakePilot : public EnemyTarget {
 public:
  FakePilot(Vec2 at, bool down) : EnemyTarget("pilot") {
    position = at;
    dead = down;
  }
  void hurt(float, Vec2, const std::string&) override {}
};

}  // namespace zorvat::test
