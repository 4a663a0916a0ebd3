#pragma once
#include "ui/PlaceholderScreen.hpp"

namespace zorvat {

class Coop : public PlaceholderScreen {
 public:
  Coop() : PlaceholderScreen("Coop", "CO-OP") {}
};

}  // namespace zorvat
