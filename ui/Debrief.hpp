#pragma once
#include "ui/PlaceholderScreen.hpp"

namespace zorvat {

class Debrief : public PlaceholderScreen {
 public:
  Debrief() : PlaceholderScreen("Debrief", "DEBRIEF") {}
};

}  // namespace zorvat
