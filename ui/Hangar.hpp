/*
 * A placeholder screen that only hands its two strings to the base.
 */
#pragma once
#include "ui/PlaceholderScreen.hpp"

namespace zorvat {

class Hangar : public PlaceholderScreen {
 public:
  Hangar() : PlaceholderScreen("Hangar", "HANGAR") {}
};

}  // namespace zorvat
