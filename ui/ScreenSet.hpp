#pragma once
#include "core/Main.hpp"

namespace zorvat {

// The game's screen classes as the router makes them.
class ScreenSet {
 public:
  static Main::Screens make();
};

}  // namespace zorvat
