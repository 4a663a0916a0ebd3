/*
 * A placeholder screen that only hands its two strings to the base.
 */
#pragma once
#include "ui/PlaceholderScreen.hpp"

namespace zorvat {

class Settings : public PlaceholderScreen {
 public:
  Settings() : PlaceholderScreen("Settings", "SETTINGS") {}
};

}  // namespace zorvat
